#pragma once
#include <cmath>
#include <numbers>

namespace engine {

// A 2D vector in world units (or pixels, where a function says so).
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // Unit vector in the same direction, or (0, 0) for a vector of length 0.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // Reflects a direction off a surface with the given unit normal.
    static constexpr Vec2 Reflect(Vec2 d, Vec2 n) { return d - n * (2.f * Dot(d, n)); }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

// The signed angle in degrees from straight up to a direction (counter-clockwise positive):
// the z rotation that turns something drawn pointing up to point that way.
inline float AngleFromUp(Vec2 d) {
    return std::atan2(-d.x, d.y) * 180.f / std::numbers::pi_v<float>;
}

}  // namespace engine
