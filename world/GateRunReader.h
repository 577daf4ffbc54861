#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "world/GateRunDesign.h"

// Reads and checks the gate run's design. Errors read "FILE:LINE: field: what is wrong".
class GateRunReader {
public:
    // The painted kinds a piece may name.
    static const std::vector<std::string>& PieceKinds();
    static bool Parse(std::string_view text, const std::string& file, GateRunDesign& out,
                      std::string& error);
    static bool Load(const std::string& path, const std::string& file, GateRunDesign& out,
                     std::string& error);
};
