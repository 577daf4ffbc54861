/*
 * Draws the gate's square, glow and beam and five kinds of background piece, and registers them by
 * name in the picture library. Define links each name to its painter, and PieceName builds the
 * names of the pieces, so code that places a piece must go through it too. The painters use white
 * and pale tones. Those of the background work in pixels of a 208 by 272 canvas with y pointing
 * up, and keep their shapes mostly to the sides so that the middle stays open.
 */
#include "world/GatePictures.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Sdf.h"
#include "world/GateRunReader.h"

using engine::Canvas;
using engine::Color;
using engine::Gradient;
using engine::PictureLibrary;
using engine::Rect;
using engine::ShapeStyle;
using engine::Solid;
using engine::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Background pieces are drawn at this many pixels per world unit across 26 x 34 units.
constexpr int kPieceW = 208, kPieceH = 272;

// A square of light: a dark rim (it reads on pale water), a white body (the gate's colour
// multiplies it) and a hot centre.
void PaintSquare(Canvas& c) {
    const Vec2 m = c.Center();
    // On the 96 pixel canvas this is 42, which leaves a 6 pixel margin for the soft edge.
    const float h = c.Size().x * 0.5f - 6.f;
    c.RoundedRect({m - Vec2{h, h}, m + Vec2{h, h}}, 12.f,
                  Solid(Color(0.03f, 0.04f, 0.08f, 0.9f), 2.f));
    ShapeStyle body;
    body.gradientFill = true;
    body.radialGradient = true;
    body.gradient = Gradient{
        {Color(1, 1, 1), 0.f}, {Color(0.92f, 0.92f, 0.92f), 0.6f}, {Color(0.7f, 0.7f, 0.72f), 1.f}};
    body.gradientFrom = m;
    // The gradient ends at the rim's corner, beyond the body, so the body's own corners stop short
    // of the darkest tone.
    body.gradientTo = m + Vec2{h, h};
    body.softness = 1.5f;
    // The body is 7 pixels smaller on each side, 35 against 42, and what stays uncovered is the
    // dark rim.
    const float b = h - 7.f;
    c.RoundedRect({m - Vec2{b, b}, m + Vec2{b, b}}, 8.f, body);
    // A cut-out diamond in the middle, so the spin is seen.
    std::vector<Vec2> diamond{m + Vec2{0, b * 0.45f}, m + Vec2{b * 0.45f, 0},
                              m + Vec2{0, -b * 0.45f}, m + Vec2{-b * 0.45f, 0}};
    c.Polygon(diamond, Solid(Color(0.45f, 0.45f, 0.5f, 0.9f), 1.5f));
    c.Circle(m, b * 0.16f, Solid(Color(1, 1, 1), 1.5f));
}

void PaintGlow(Canvas& c) {
    // The radius is half the picture, so the light ends at the border instead of being cut off
    // square.
    c.Glow(c.Center(), c.Size().x * 0.5f, Color(1, 1, 1, 0.85f), 2.2f);
}

// The light between the squares: a white core line in a soft band, fading at both ends.
void PaintBeam(Canvas& c) {
    const Vec2 s = c.Size();
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            // v is the distance from the middle row, 0 at the centre and near 1 at the top and
            // bottom; the half pixel samples pixel centres. With 32 rows, rows 15 and 16 both give
            // 0.031, so the beam is symmetric.
            const float v = std::abs((static_cast<float>(y) + 0.5f) / s.y * 2.f - 1.f);
            const float u = (static_cast<float>(x) + 0.5f) / s.x;
            // The light rises from 0 to full over the first and last tenth of the length, 12.8 of
            // 128 pixels.
            const float ends = std::min(1.f, std::min(u, 1.f - u) * 10.f);
            const float core = std::exp(-v * v * 60.f);
            const float band = std::exp(-v * v * 5.f) * 0.45f;
            // The sum needs the cap: at rows 15 and 16 the core gives 0.94 and the band 0.45,
            // together 1.39. Halfway out, at v 0.5, the core is gone and the band leaves 0.13.
            const float a = std::min(1.f, (core + band) * ends);
            // The colour channels fade together with the alpha, so the faint parts add little
            // light.
            c.Blend(x, y, Color(a, a, a, a));
        }
}

// --- Background pieces (208 x 272 pixels for 26 x 34 units) ---------------------------------

// Kelp from both sides, swaying, with leaf blades.
void PaintKelp(Canvas& c) {
    auto strand = [&](float x, float phase, float width, float height, float alpha) {
        std::vector<Vec2> left, right;
        const int n = 24;
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / n;
            const float cx = x + std::sin(t * 4.f + phase) * 10.f;
            // The strand narrows to 30% of its width at the top: 5 becomes 1.5.
            const float w = width * (1.f - t * 0.7f);
            left.push_back({cx - w, t * height});
            right.push_back({cx + w, t * height});
            // Leaves grow at i = 2, 6, 10, 14, 18 and 22, and i / 4 counts them so that they
            // alternate right and left. Each leaf's inner end reaches one pixel into the strand,
            // which is painted over it afterwards.
            if (i % 4 == 2) {
                const float side = (i / 4) % 2 == 0 ? 1.f : -1.f;
                c.Ellipse({cx + side * (w + 9.f), t * height + 4.f}, {10.f, 4.f},
                          Solid(Color(0.9f, 0.95f, 0.9f, alpha * 0.8f), 2.f));
            }
        }
        std::vector<Vec2> pts(left);
        // The right edge is added from the top down, so the outline runs once around the strand
        // and does not cross itself.
        for (int i = n; i >= 0; --i) pts.push_back(right[static_cast<size_t>(i)]);
        c.Polygon(pts, Solid(Color(0.92f, 0.97f, 0.92f, alpha), 2.f));
    };
    strand(12, 0.f, 5.f, 262.f, 0.55f);
    strand(30, 1.3f, 4.f, 200.f, 0.4f);
    strand(48, 2.2f, 3.f, 140.f, 0.3f);
    strand(196, 0.7f, 5.f, 250.f, 0.55f);
    strand(176, 2.9f, 4.f, 170.f, 0.4f);
    strand(160, 1.9f, 3.f, 110.f, 0.3f);
}

// Rock arches leaning in from the sides, with a few pebbles.
void PaintArches(Canvas& c) {
    ShapeStyle rock = Solid(Color(0.85f, 0.87f, 0.9f, 0.5f), 2.5f);
    rock.outlineWidth = 3.f;
    rock.outlineColor = Color(1, 1, 1, 0.35f);
    auto arch = [&](Vec2 centre, float r, float thick, float from, float to) {
        std::vector<Vec2> pts;
        const int n = 20;
        for (int i = 0; i <= n; ++i) {
            const float a = from + (to - from) * static_cast<float>(i) / n;
            // The outer curve is followed forwards and the inner one backwards, which closes the
            // band. The first arch has radii 56 and 40, and since its centre lies on the left edge
            // it reaches in to x 56.
            pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * (r + thick));
        }
        for (int i = n; i >= 0; --i) {
            const float a = from + (to - from) * static_cast<float>(i) / n;
            pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
        }
        c.Polygon(pts, rock);
    };
    arch({0, 70}, 40, 16, -0.2f, kPi / 2.f);
    arch({208, 190}, 44, 14, kPi / 2.f, kPi + 0.25f);
    c.Polygon(Canvas::IrregularOutline({8, 20}, {26, 22}, 9, 0.25f, 0.3f, 11), rock);
    c.Polygon(Canvas::IrregularOutline({202, 120}, {22, 30}, 9, 0.25f, 0.3f, 17), rock);
    c.Polygon(Canvas::IrregularOutline({6, 240}, {18, 26}, 8, 0.25f, 0.3f, 23), rock);
}

// Branching coral on both sides.
void PaintCoral(Canvas& c) {
    const ShapeStyle st = Solid(Color(1, 0.95f, 0.93f, 0.5f), 2.f);
    struct Branch {
        Vec2 from;
        float angle, length, width;
        int depth;
    };
    std::vector<Branch> todo{{{14, 0}, 0.35f, 70, 7, 4},
                             {{196, 0}, -0.3f, 64, 7, 4},
                             {{4, 150}, 0.9f, 46, 5, 3},
                             {{204, 120}, -1.0f, 50, 5, 3},
                             {{0, 232}, 1.2f, 36, 4, 3}};
    while (!todo.empty()) {
        // The branch is copied before pop_back, because the pushes below may move the vector's
        // storage.
        Branch b = todo.back();
        todo.pop_back();
        // Angles count from straight up, positive to the right. The first branch, 70 long at 0.35,
        // goes from (14, 0) to about (38, 66).
        const Vec2 to = b.from + Vec2{std::sin(b.angle), std::cos(b.angle)} * b.length;
        c.Capsule(b.from, to, b.width, st);
        if (b.depth == 0) {
            c.Circle(to, b.width * 1.3f, Solid(Color(1, 1, 1, 0.45f), 1.5f));
            continue;
        }
        // Every child has one level less, so the loop ends. A start of depth 4 grows into 1 + 2 +
        // 4 + 8 + 16 = 31 segments, the last 16 of them with round tips. Its 70 pixel stem carries
        // branches of 49 and 45.5.
        todo.push_back({to, b.angle - 0.45f, b.length * 0.7f, b.width * 0.75f, b.depth - 1});
        todo.push_back({to, b.angle + 0.4f, b.length * 0.65f, b.width * 0.75f, b.depth - 1});
    }
}

// Sunken columns, one broken, with a fallen drum.
void PaintRuins(Canvas& c) {
    ShapeStyle stone = Solid(Color(0.9f, 0.9f, 0.86f, 0.5f), 2.f);
    stone.outlineWidth = 2.f;
    stone.outlineColor = Color(1, 1, 1, 0.4f);
    auto column = [&](float x, float y0, float y1, float w) {
        c.RoundedRect({{x - w - 5, y0}, {x + w + 5, y0 + 10}}, 3, stone);
        c.RoundedRect({{x - w, y0 + 10}, {x + w, y1}}, 2, stone);
        // Grooves stand 8 pixels apart and keep clear of the shaft's right edge. The left column
        // (x 20, w 13) gets them at 13, 21 and 29, the narrower right one only at 184 and 192.
        for (float fx = x - w + 6; fx < x + w - 3; fx += 8)
            c.Capsule({fx, y0 + 16}, {fx, y1 - 6}, 1.2f, Solid(Color(0.6f, 0.6f, 0.6f, 0.25f), 1));
        // The cap adds 9 pixels above y1, so the right column ends at 129, below the shard that
        // begins at 140.
        c.RoundedRect({{x - w - 6, y1}, {x + w + 6, y1 + 9}}, 3, stone);
    };
    column(20, 0, 230, 13);
    column(190, 0, 120, 12);
    // The broken top of the right column lies tilted above it.
    std::vector<Vec2> shard{{172, 150}, {206, 140}, {208, 168}, {176, 176}};
    c.Polygon(shard, stone);
    c.Ellipse({190, 236}, {14, 9}, stone);
}

// Jellyfish drifting at the sides, bells and trailing threads.
void PaintJellies(Canvas& c) {
    auto jelly = [&](Vec2 at, float r, float alpha) {
        ShapeStyle bell;
        bell.gradientFill = true;
        bell.gradient = Gradient{{Color(1, 1, 1, alpha * 0.4f), 0.f}, {Color(1, 1, 1, alpha), 1.f}};
        bell.gradientFrom = at;
        bell.gradientTo = at + Vec2{0, r};
        bell.softness = 2.f;
        // The box limits the area to draw and leaves 3 pixels around the bell for its softness of
        // 2. Inside it, the ellipse is cut by the line y = at.y, which keeps only the upper half.
        c.Shape(
            {at - Vec2{r + 3, 3}, at + Vec2{r + 3, r + 3}},
            [&](Vec2 p) {
                return engine::sdf::Intersect(engine::sdf::Ellipse(p, at, {r, r * 0.85f}),
                                              at.y - p.y);
            },
            bell);
        for (int i = 0; i < 5; ++i) {
            // Five threads spread evenly from -0.7 r to 0.7 r. For the first jelly (x 30, r 20)
            // they hang at 16, 23, 30, 37 and 44.
            const float x = at.x - r * 0.7f + static_cast<float>(i) * r * 0.35f;
            Vec2 last{x, at.y};
            // Eight steps of 0.22 r make a thread 1.76 r long, about 35 pixels for r 20. Adding i
            // to the phase makes each thread sway differently.
            for (int k = 1; k <= 8; ++k) {
                const Vec2 p{
                    x + std::sin(static_cast<float>(k) * 0.9f + static_cast<float>(i)) * 3.f,
                    at.y - static_cast<float>(k) * r * 0.22f};
                c.Capsule(last, p, 1.1f, Solid(Color(1, 1, 1, alpha * 0.6f), 1.f));
                last = p;
            }
        }
    };
    jelly({30, 210}, 20, 0.55f);
    jelly({182, 150}, 16, 0.45f);
    jelly({22, 90}, 12, 0.35f);
    jelly({192, 40}, 10, 0.3f);
}

}  // namespace

std::string GatePictures::PieceName(const std::string& kind) {
    return "gate.back." + kind;
}

void GatePictures::Define() {
    // The square stands for the whole set, since one call defines all the pictures.
    if (PictureLibrary::Has(kSquare)) return;
    PictureLibrary::Define(kSquare, 96, 96, PaintSquare);
    PictureLibrary::Define(kGlow, 128, 128, PaintGlow);
    PictureLibrary::Define(kBeam, 128, 32, PaintBeam);
    struct Kind {
        const char* name;
        void (*paint)(Canvas&);
    };
    // A new kind of piece needs a painter and a row here; its name is the kind that a design
    // gives.
    static constexpr Kind kinds[] = {{"kelp", PaintKelp},
                                     {"arches", PaintArches},
                                     {"coral", PaintCoral},
                                     {"ruins", PaintRuins},
                                     {"jellies", PaintJellies}};
    for (const Kind& k : kinds)
        PictureLibrary::Define(PieceName(k.name), kPieceW, kPieceH, k.paint);
}
