#pragma once
#include "engine/math/Vec3.h"

namespace engine {

// A column-major 4x4 matrix (m[column][row]), as OpenGL expects it.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Scale(Vec3 s);
    // Rotation by Euler angles in degrees, applied about z, then x, then y.
    static Mat4 RotationEuler(Vec3 degrees);
    // Translation * rotation * scale.
    static Mat4 TRS(Vec3 t, Vec3 eulerDegrees, Vec3 s);
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    // Perspective projection; fovY in degrees.
    static Mat4 Perspective(float fovY, float aspect, float nearZ, float farZ);

    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    // Full projective transform (divides by w).
    Vec3 MultiplyPointProjective(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
};

}  // namespace engine
