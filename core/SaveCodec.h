#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/GameData.h"
#include "core/GameOptions.h"
#include "nrbf/Result.h"

// Converts the two saved records to and from MS-NRBF bytes.
//
// Written the way the game's .NET original lays them out: library "Assembly-CSharp", classes named
// after the records, auto-property member names ("<TotalScore>k__BackingField") in the records'
// order, enumerations as .NET value types, lists as System.Collections.Generic.List`1.
// Read leniently: any library and class names, member names with or without the decoration, in
// any order, extra members ignored, enumerations as value types or plain integers.
class SaveCodec {
public:
    // The bytes of a progress record.
    static nrbf::Result<std::vector<std::uint8_t>> EncodeGameData(const GameData& data);
    // The progress record held in `bytes`, or why it cannot be read as one.
    static nrbf::Result<GameData> DecodeGameData(std::span<const std::uint8_t> bytes);

    // The bytes of an options record.
    static nrbf::Result<std::vector<std::uint8_t>> EncodeGameOptions(const GameOptions& options);
    // The options record held in `bytes`, or why it cannot be read as one.
    static nrbf::Result<GameOptions> DecodeGameOptions(std::span<const std::uint8_t> bytes);
};
