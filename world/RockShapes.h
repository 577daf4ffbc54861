#pragma once
#include <span>

#include "engine/math/Vec2.h"

// The outlines of the game's rocks, within a box of 1 x 1 around the origin: the irregular
// outline a rock picture is painted from and the convex hull (at most 8 corners) its collider
// is made of. A rock of width w and height h scales both by (w, h).
class RockShapes {
public:
    static constexpr int kCount = 8;

    // The painted outline of shape i (0 to kCount - 1).
    static std::span<const engine::Vec2> Outline(int i);
    // The collider's outline of shape i: convex, counter-clockwise, at most 8 corners.
    static std::span<const engine::Vec2> Hull(int i);
    // The picture's name of shape i ("world.rock3").
    static const char* PictureName(int i);
};
