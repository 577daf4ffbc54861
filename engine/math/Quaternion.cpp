#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kRad = std::numbers::pi_v<float> / 180.f;
Quaternion Axis(float ax, float ay, float az, float degrees) {
    float h = degrees * kRad * 0.5f, s = std::sin(h);
    return {ax * s, ay * s, az * s, std::cos(h)};
}
}  // namespace

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quaternion Quaternion::FromEuler(Vec3 d) {
    // R = Ry * Rx * Rz
    return Axis(0, 1, 0, d.y) * Axis(1, 0, 0, d.x) * Axis(0, 0, 1, d.z);
}

Quaternion Quaternion::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return {};
    return {x / l, y / l, z / l, w / l};
}

Vec3 Quaternion::ToEuler() const {
    // R = Ry * Rx * Rz gives R12 = -sin x, (R02, R22) ~ (sin y, cos y), (R10, R11) ~ (sin z, cos
    // z).
    Quaternion q = Normalized();
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    float r02 = 2 * (q.x * q.z + q.w * q.y);
    float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float r10 = 2 * (q.x * q.y + q.w * q.z);
    float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float ex = std::asin(std::clamp(-r12, -1.f, 1.f));
    return {ex / kRad, std::atan2(r02, r22) / kRad, std::atan2(r10, r11) / kRad};
}

}  // namespace engine
