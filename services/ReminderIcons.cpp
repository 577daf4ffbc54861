/*
 * Draws two square icons pixel by pixel and saves them as PNG files. Paint hands each pixel centre
 * to a lambda, which measures distances in pixels, turns them into coverage with Disc or Glow and
 * lays colours down with Blend. Later layers go over earlier ones, so the order of the calls is
 * part of the picture.
 */
#include "services/ReminderIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "engine/render/Screenshot.h"

namespace {

struct Rgba {
    float r, g, b, a;
};

// Lays a colour over a pixel with its coverage.
void Blend(uint8_t* px, Rgba c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.f, 1.f);
    const float base = px[3] / 255.f;
    // Colours are weighted by alpha and divided by the resulting alpha, so half-covered white over
    // an empty pixel stays white (255) with alpha 128. When both are empty the division is
    // skipped.
    const float out = a + base * (1 - a);
    auto mix = [&](int i, float v) {
        const float under = px[i] / 255.f * base * (1 - a);
        px[i] = static_cast<uint8_t>(
            std::lround(std::clamp(out > 0 ? (v * a + under) / out : 0.f, 0.f, 1.f) * 255));
    };
    mix(0, c.r);
    mix(1, c.g);
    mix(2, c.b);
    px[3] = static_cast<uint8_t>(std::lround(out * 255));
}

// Coverage of a disc of radius r at distance d, smoothed over one pixel.
float Disc(float d, float r) {
    // Half covered exactly at the edge: for r = 10, d = 9.5 gives 1, 10 gives 0.5 and 10.5 gives
    // 0.
    return std::clamp(r - d + 0.5f, 0.f, 1.f);
}

float Glow(float d, float r) {
    // A bell curve: 1 at the centre, about 0.61 at d = r, fading on beyond that with no hard edge.
    return std::exp(-(d * d) / (2 * r * r));
}

// Paints with fn(x, y, pixel) at pixel centres, in units of the icon's size (0..1).
template <class Fn>
void Paint(engine::Image& img, Fn fn) {
    // The width scales both axes, so images must be square; n is passed on to turn distances back
    // into pixels, the unit Disc smooths in.
    const float n = static_cast<float>(img.width);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            fn((static_cast<float>(x) + 0.5f) / n, (static_cast<float>(y) + 0.5f) / n, img.At(x, y),
               n);
}

}  // namespace

engine::Image ReminderIcons::DrawSmall() {
    engine::Image img;
    img.Resize(kSmallSize, kSmallSize, 4);
    // Blend reads what lies under it, so the canvas must start transparent.
    std::fill(img.pixels.begin(), img.pixels.end(), uint8_t{0});
    Paint(img, [](float u, float v, uint8_t* px, float n) {
        const float d = std::hypot(u - 0.5f, v - 0.5f) * n;
        Blend(px, {1, 1, 1, 0.55f}, Glow(d, n * 0.2f));
        Blend(px, {1, 1, 1, 1}, Disc(d, n * 0.2f));
        // Two small bubbles above (rows go up from the bottom).
        Blend(px, {1, 1, 1, 0.9f}, Disc(std::hypot(u - 0.74f, v - 0.8f) * n, n * 0.06f));
        Blend(px, {1, 1, 1, 0.9f}, Disc(std::hypot(u - 0.84f, v - 0.92f) * n, n * 0.04f));
    });
    return img;
}

engine::Image ReminderIcons::DrawLarge() {
    engine::Image img;
    img.Resize(kLargeSize, kLargeSize, 4);
    std::fill(img.pixels.begin(), img.pixels.end(), uint8_t{0});
    const Rgba deep{0.01f, 0.05f, 0.13f, 1}, shallow{0.11f, 0.5f, 0.65f, 1};
    const Rgba glow{0.37f, 0.89f, 0.91f, 1};
    Paint(img, [&](float u, float v, uint8_t* px, float n) {
        const float d = std::hypot(u - 0.5f, v - 0.5f) * n;
        // A round window of water, lighter towards the surface (rows go up from the bottom).
        const float t = std::clamp(v, 0.f, 1.f);
        const Rgba water{deep.r + (shallow.r - deep.r) * t, deep.g + (shallow.g - deep.g) * t,
                         deep.b + (shallow.b - deep.b) * t, 1};
        Blend(px, water, Disc(d, n * 0.48f));
        const float pd = std::hypot(u - 0.5f, v - 0.42f) * n;
        // The window's coverage is a factor here because the glow has no edge of its own and would
        // spill past the circle.
        Blend(px, glow, 0.8f * Glow(pd, n * 0.13f) * Disc(d, n * 0.48f));
        Blend(px, {1, 1, 1, 1}, Disc(pd, n * 0.075f));
        const struct {
            float x, y, r;
        } bubbles[] = {{0.66f, 0.66f, 0.035f}, {0.72f, 0.78f, 0.025f}, {0.35f, 0.72f, 0.02f}};
        for (const auto& b : bubbles) {
            const float bd = std::hypot(u - b.x, v - b.y) * n;
            // The difference of two discs leaves a ring 2.5 pixels wide; the first bubble's outer
            // radius is 8.96 pixels (0.035 * 256).
            Blend(px, {0.8f, 0.95f, 1, 0.85f}, Disc(bd, b.r * n) - Disc(bd, b.r * n - 2.5f));
        }
    });
    return img;
}

std::string ReminderIcons::FileOf(const std::string& folder, const std::string& icon) {
    return folder + "/" + icon + ".png";
}

bool ReminderIcons::Write(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        error = folder + ": cannot make the folder";
        return false;
    }
    // These names must match the icon names NotificationManager puts in its reminders. The large
    // icon is drawn only if the small one was written.
    return engine::Screenshot::WritePng(DrawSmall(), FileOf(folder, "icon_0"), error) &&
           engine::Screenshot::WritePng(DrawLarge(), FileOf(folder, "icon_1"), error);
}
