#pragma once
#include <string>
#include <string_view>

#include "world/BlockDesign.h"

// Reads the level block files (assets/blocks/*.block, one design each) and the file of the
// three template lists (assets/blocks/lists.txt). Only the form is checked here; whether a
// design holds together is BlockValidator's part.
//
// A block file, one statement a line, '#' to the end of the line is a comment:
//
//   design 13                       the design number (first statement)
//   title "The Overhang"            a name for people
//   height 30                       optional; blocks are 30 units tall
//   revive y=-6                     the "RevivePoint" line across the block
//   trigger y=0 h=30                the root's trigger: middle height and height
//   [scenery]                       always there
//   [rockfall]                      falling rocks and their dust
//   [set 1] ... [set 5]             the five obstacle sets; "[set 3 from 2]" starts as a
//                                   copy of set 2, "drop NAME" then leaves a named item out
//   KIND field=value ...            one item; x runs -7..7 (the screen shows about -5..5),
//                                   y -15 (bottom)..15 (top); rot in degrees
//
// Kinds and fields (* required):
//   rock     x* y* w* h* rot shape     sponge   x* y* r*           weed     x* y* h* rot
//   starfish x* y* rot scale           imprint  x* y* rot scale    egg      type* x* y* rot scale
//   mushroom x* y* rot scale           toxic    x* y* r rot        turtle   x* y*
//   floating x* y* dir* r left right top bottom max     (dir: left right up down, a diagonal
//            such as upleft, or "dx,dy")
//   predator y* zone*                  (y: where it lurks; zone: "lo..hi", the block heights
//            whose entry starts its charge)
//   falling  x* y* w* h* rot shape     dust     x* y* w layers     (rockfall only)
// Every item takes name=WORD. Messages name the file, the design, the line and the field.
class BlockReader {
public:
    // Largest block file accepted.
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    // Parses a design; fileName is used in messages only.
    static bool Parse(std::string_view text, const std::string& fileName, BlockDesign& out,
                      std::string& error);
    // Parses the lists file: lines "superEasy N...", "easy N...", "full N...".
    static bool ParseLists(std::string_view text, const std::string& fileName, BlockLibrary& out,
                           std::string& error);
    // Reads every .block file of a folder (in name order) and its lists.txt. Each failure
    // adds one line to error; false when any failed.
    static bool LoadFolder(const std::string& folder, const std::string& shownFolder,
                           BlockLibrary& out, std::string& error);
};
