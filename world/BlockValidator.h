#pragma once
#include <string>

#include "world/BlockDesign.h"

// Checks that the level block designs hold together before the game starts: each design on
// its own (size, triggers, the five sets, positions, the rock fall its design number needs)
// and the library as a whole (unique numbers, the three lists). Messages name the file, the
// design, the line and the field.
class BlockValidator {
public:
    // Block heights and the part of the width items may use.
    static constexpr float kHeight = 30.f;
    static constexpr float kHalfHeight = kHeight / 2;
    static constexpr float kHalfWidth = 7.f;
    // Falling rocks start at least this high, so the view never passes them before they fall.
    static constexpr float kLowestFallingRock = -5.f;
    // Open water kept around the revive spot (x 0 on the revive line), beyond each item.
    static constexpr float kReviveClearance = 1.f;
    // Templates the easy and super-easy lists need at least (the tutorial takes two, then draws).
    static constexpr int kMinFirstBatch = 3;

    // Checks one design; false with one message.
    static bool Check(const BlockDesign& design, std::string& error);
    // Checks the library: every design, unique numbers, the lists. Each failure adds one line.
    static bool CheckLibrary(const BlockLibrary& library, std::string& error);
    // Whether a design number's rock fall has a timing of its own (13 to 19 and 21), and so
    // must have falling rocks.
    static bool NeedsRockFall(int number);
};
