#include "world/BackgroundPictures.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/PictureLibrary.h"

using engine::Canvas;
using engine::Color;
using engine::PictureLibrary;
using engine::ShapeStyle;
using engine::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2.f * kPi;

ShapeStyle Soft(float alpha, float softness) {
    return engine::Solid(Color(1, 1, 1, alpha), softness);
}

// A sum of sines with whole periods over `period`, so the outline meets itself when stacked.
float Wavy(float y, float period, float phase) {
    const float t = y / period * kTau;
    return 0.55f * std::sin(t + phase) + 0.3f * std::sin(3.f * t + 1.3f * phase + 1.f) +
           0.15f * std::sin(7.f * t + 2.f * phase + 2.f);
}

// A reef cliff: solid at the outer (left) side, its inner face ragged. Width 256, height 512.
void PaintCliff(Canvas& c) {
    const float h = static_cast<float>(c.Height());
    std::vector<Vec2> pts{{-4, -4}};
    const int n = 64;
    for (int i = 0; i <= n; ++i) {
        const float y = h * static_cast<float>(i) / n;
        pts.push_back({150.f + 70.f * Wavy(y, h, 0.4f), y + (i == 0 ? -4.f : i == n ? 4.f : 0.f)});
    }
    pts.push_back({-4, h + 4});
    c.Polygon(pts, Soft(0.9f, 3.f));
    // Ledges catching a little more light along the face.
    for (int i = 0; i < 5; ++i) {
        const float y = 50.f + static_cast<float>(i) * 100.f;
        const float x = 150.f + 70.f * Wavy(y, h, 0.4f);
        c.Ellipse({x - 30.f, y}, {34.f, 9.f}, Soft(0.25f, 6.f));
    }
}

// Points along an arc around m from angle a0 to a1, radius roughened by a seed.
void Arc(std::vector<Vec2>& pts, Vec2 m, float r, float a0, float a1, int n, float rough,
         int seed) {
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        const float rr = r * (1.f + rough * std::sin(a * 7.f + static_cast<float>(seed)) +
                              rough * 0.5f * std::sin(a * 13.f + 2.f * static_cast<float>(seed)));
        pts.push_back(m + Vec2{std::cos(a), std::sin(a)} * rr);
    }
}

// A natural rock arch on two legs. 384 x 384.
void PaintArch(Canvas& c) {
    const Vec2 m{192, 170};
    std::vector<Vec2> pts{{4, 0}, {10, 60}, {2, 120}};
    Arc(pts, m, 186.f, kPi, 0.f, 48, 0.06f, 3);
    pts.insert(pts.end(), {Vec2{380, 120}, {372, 60}, {382, 0}, {282, 0}, {290, 50}, {276, 100}});
    Arc(pts, m, 92.f, 0.f, kPi, 30, 0.09f, 5);
    pts.insert(pts.end(), {Vec2{104, 100}, {94, 50}, {102, 0}});
    c.Polygon(pts, Soft(0.85f, 2.5f));
    // Boulders heaped at its feet.
    c.Ellipse({60, 10}, {70, 26}, Soft(0.85f, 2.5f));
    c.Ellipse({330, 14}, {64, 30}, Soft(0.85f, 2.5f));
}

// A sea stack: a column of rock, wider at its broken top. 256 x 448.
void PaintStack(Canvas& c) {
    std::vector<Vec2> pts;
    const int n = 24;
    for (int i = 0; i <= n; ++i) {  // the left face, bottom to top
        const float y = 448.f * static_cast<float>(i) / n;
        const float w = 58.f + 30.f * (y / 448.f) * (y / 448.f) + 10.f * std::sin(y * 0.05f);
        pts.push_back({128.f - w, y});
    }
    pts.insert(pts.end(), {Vec2{96, 440}, {120, 428}, {146, 444}, {172, 432}});
    for (int i = n; i >= 0; --i) {  // the right face, top to bottom
        const float y = 448.f * static_cast<float>(i) / n;
        const float w = 52.f + 34.f * (y / 448.f) * (y / 448.f) + 9.f * std::sin(y * 0.043f + 1.f);
        pts.push_back({128.f + w, y});
    }
    c.Polygon(pts, Soft(0.85f, 2.5f));
}

// Three kelp stalks running the whole height, with leaves. 160 x 320; repeats upward.
void PaintKelp(Canvas& c) {
    const float h = static_cast<float>(c.Height());
    struct Stalk {
        float x, sway, phase, width, alpha;
    };
    const Stalk stalks[] = {
        {40, 12, 0.f, 5.f, 0.8f}, {92, 9, 2.1f, 4.f, 0.65f}, {128, 14, 4.f, 4.5f, 0.75f}};
    for (const Stalk& s : stalks) {
        auto x = [&](float y) { return s.x + s.sway * std::sin(y / h * kTau + s.phase); };
        std::vector<Vec2> pts;
        const int n = 40;
        for (int i = 0; i <= n; ++i) {
            const float y = h * static_cast<float>(i) / n;
            pts.push_back({x(y) - s.width, i == 0 ? -3.f : i == n ? h + 3.f : y});
        }
        for (int i = n; i >= 0; --i) {
            const float y = h * static_cast<float>(i) / n;
            pts.push_back({x(y) + s.width, i == 0 ? -3.f : i == n ? h + 3.f : y});
        }
        c.Polygon(pts, Soft(s.alpha, 1.5f));
        // Leaves hanging off alternate sides, kept clear of the seams.
        for (int k = 0; k < 4; ++k) {
            const float y = 40.f + static_cast<float>(k) * 70.f + s.phase * 6.f;
            const float side = k % 2 == 0 ? 1.f : -1.f;
            const Vec2 base{x(y), y};
            std::vector<Vec2> leaf;
            for (int i = 0; i <= 12; ++i) {
                const float a = static_cast<float>(i) / 12.f * kTau;
                const float along = (1.f - std::cos(a)) * 0.5f;  // 0..1..0
                const float across = std::sin(a) * 6.f * std::sin(along * kPi) + along * 8.f;
                leaf.push_back(base + Vec2{side * along * 26.f, across});
            }
            c.Polygon(leaf, Soft(s.alpha * 0.9f, 1.5f));
        }
    }
}

// A branching fan coral growing from the left edge. 320 x 320.
void Branch(Canvas& c, Vec2 from, float angle, float length, float width, int depth) {
    const Vec2 to = from + Vec2{std::cos(angle), std::sin(angle)} * length;
    c.Capsule(from, to, width, Soft(0.55f, 2.f));
    if (depth == 0) {
        c.Circle(to, width * 1.4f, Soft(0.6f, 2.f));
        return;
    }
    const float spread = 0.42f + 0.05f * static_cast<float>(depth);
    Branch(c, to, angle + spread, length * 0.72f, width * 0.72f, depth - 1);
    Branch(c, to, angle - spread * 0.8f, length * 0.68f, width * 0.72f, depth - 1);
}

void PaintCoralFan(Canvas& c) {
    Branch(c, {0, 40}, 0.75f, 90.f, 9.f, 4);
    Branch(c, {0, 150}, 0.35f, 70.f, 7.f, 3);
}

// A round brain coral with its grooves, on the left edge. 256 x 224.
void PaintCoralBrain(Canvas& c) {
    const Vec2 m{70, 80};
    c.Ellipse(m, {120, 78}, Soft(0.5f, 3.f));
    c.SetMode(engine::PaintMode::Erase);
    for (int i = 0; i < 5; ++i) {
        std::vector<Vec2> groove;
        const float y0 = 30.f + static_cast<float>(i) * 26.f;
        for (int k = 0; k <= 16; ++k) {
            const float x = -40.f + static_cast<float>(k) * 14.f;
            groove.push_back({x, y0 + 6.f * std::sin(x * 0.08f + static_cast<float>(i))});
        }
        for (size_t k = 0; k + 1 < groove.size(); ++k)
            c.Capsule(groove[k], groove[k + 1], 2.f, Soft(0.35f, 1.5f));
    }
    c.SetMode(engine::PaintMode::Over);
    // A small branching coral beside it.
    Branch(c, {150, 10}, 1.2f, 60.f, 6.f, 3);
}

}  // namespace

void BackgroundPictures::Define() {
    if (PictureLibrary::Has(kCoralBrain)) return;
    PictureLibrary::Define(kCliff, 256, 512, PaintCliff);
    PictureLibrary::Define(kArch, 384, 384, PaintArch);
    PictureLibrary::Define(kStack, 256, 448, PaintStack);
    PictureLibrary::Define(kKelp, 160, 320, PaintKelp);
    PictureLibrary::Define(kCoralFan, 320, 320, PaintCoralFan);
    PictureLibrary::Define(kCoralBrain, 256, 224, PaintCoralBrain);
}
