#pragma once
#include "engine/math/Vec3.h"

namespace engine {

// A rotation as a unit quaternion (x, y, z, w). Euler angles are in degrees, applied about z,
// then x, then y (the transform's order).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static Quaternion FromEuler(Vec3 degrees);
    Vec3 ToEuler() const;
    Quaternion Normalized() const;
    Quaternion operator*(const Quaternion& o) const;
};

}  // namespace engine
