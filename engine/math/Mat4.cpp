/*
 * Builds and applies 4x4 transforms for column vectors, so in a product the right-hand matrix acts
 * first. The builders start from the identity that a default Mat4 holds and write just the entries
 * that differ. Translation sits in column 3, and the bottom row stays 0, 0, 0, 1 except in a
 * perspective matrix, where it yields the w that MultiplyPointProjective divides by.
 */
#include "engine/math/Mat4.h"

#include <cmath>
#include <numbers>

namespace engine {

Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// Rotates in the plane of the two axes that follow `axis` cyclically, which gives the three
// rotations the same handedness. For axis 2, i = 0 and j = 1, so 90 degrees takes (1, 0, 0) to (0,
// 1, 0).
static Mat4 RotAxis(int axis, float degrees) {
    float a = degrees * std::numbers::pi_v<float> / 180.f;
    float c = std::cos(a), s = std::sin(a);
    Mat4 r;
    int i = (axis + 1) % 3, j = (axis + 2) % 3;
    r.m[i][i] = c;
    r.m[i][j] = s;
    r.m[j][i] = -s;
    r.m[j][j] = c;
    return r;
}

// With x and y both zero the other two factors would be identities, so a plain z rotation skips
// two matrix products.
Mat4 Mat4::RotationEuler(Vec3 d) {
    // Rotate about z first, then x, then y: R = Ry * Rx * Rz.
    if (d.x == 0 && d.y == 0) return RotAxis(2, d.z);
    return RotAxis(1, d.y) * RotAxis(0, d.x) * RotAxis(2, d.z);
}

Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s) {
    Mat4 r = RotationEuler(e);
    for (int c = 0; c < 3; ++c) {
        // Scaling column c by the scale's component c equals multiplying by Scale(s) on the right,
        // so the scale acts along the unrotated axes. The translation is written afterwards and is
        // not scaled.
        float k = c == 0 ? s.x : (c == 1 ? s.y : s.z);
        for (int row = 0; row < 3; ++row) r.m[c][row] *= k;
    }
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

// Maps the box to -1..1 on each axis for a view looking down -z: z = -n goes to -1 and z = -f to
// 1. With l = 0 and rt = 800, x = 800 becomes 800 * 0.0025 - 1 = 1. Opposite sides must differ, or
// the divisions are by zero.
Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0][0] = 2.f / (rt - l);
    r.m[1][1] = 2.f / (t - b);
    r.m[2][2] = -2.f / (f - n);
    r.m[3][0] = -(rt + l) / (rt - l);
    r.m[3][1] = -(t + b) / (t - b);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
    // Dividing by 360 converts to radians and halves the angle at once: fovY = 90 gives 1 / tan(45
    // degrees) = 1.
    float t = 1.f / std::tan(fovY * std::numbers::pi_v<float> / 360.f);
    Mat4 r;
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    r.m[2][2] = (f + n) / (n - f);
    // Makes w equal to -z, the distance in front of the viewer, so the later divide shrinks far
    // things. After it, z = -n lands on -1 and z = -f on 1.
    r.m[2][3] = -1;
    r.m[3][2] = 2 * f * n / (n - f);
    // Clears the identity's 1, which would otherwise be added to w.
    r.m[3][3] = 0;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Column c of the result is this matrix applied to column c of o.
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

// Takes w as 1 and ignores the bottom row, which is exact for translations, rotations, scales and
// Ortho, but not for Perspective.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vec3 Mat4::MultiplyPointProjective(Vec3 p) const {
    Vec3 r = MultiplyPoint(p);
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    // A point with w near zero has no finite projection, so it comes back undivided.
    if (std::fabs(w) < 1e-12f) return r;
    return r / w;
}

// Leaves out column 3, so directions and offsets are rotated and scaled but not moved.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

// Reads the matrix as 16 floats, a[column * 4 + row], fills inv with the transposed cofactors and
// divides them by the determinant.
Mat4 Mat4::Inverse() const {
    // General 4x4 inverse by cofactors.
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands the determinant from cofactors already computed, pairing a[0..3] with inv[0],
    // inv[4], inv[8] and inv[12].
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A singular matrix yields the identity instead of infinities. The threshold is absolute: a
    // zero scale on one axis gives 0, and a uniform scale of 1e-7 gives about 1e-21, so both end
    // here.
    if (std::fabs(det) < 1e-20f) return r;
    float* o = &r.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] / det;
    return r;
}

}  // namespace engine
