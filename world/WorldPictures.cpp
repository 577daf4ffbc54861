/*
 * Paints the pictures of the game's world in code and registers them by name with the picture
 * library. Define ties each name to a pixel size and a painter, which layers shapes on the canvas
 * from back to front, so the order of the calls within a painter decides what covers what. Larger
 * figures are signed distance functions, negative inside, joined into one shape so that a single
 * fill and outline fits the whole. Painters use pixel positions with y pointing up, mostly fixed
 * numbers that suit the size given in Define. The egg table supplies names, sizes and painters to
 * both Define and the lookup functions.
 */
#include "world/WorldPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Sdf.h"
#include "world/RockShapes.h"

using engine::Canvas;
using engine::Color;
using engine::Gradient;
using engine::PictureLibrary;
using engine::Rect;
using engine::ShapeStyle;
using engine::Solid;
using engine::Vec2;
namespace sdf = engine::sdf;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Starts from Solid, so the fill keeps its own alpha next to a rim of another colour. A fully
// clear fill, as for the turtle's plates, leaves only the line.
ShapeStyle Outlined(Color fill, Color outline, float width, float softness = 1.5f) {
    ShapeStyle s = Solid(fill, softness);
    s.outlineWidth = width;
    s.outlineColor = outline;
    return s;
}

// A vertical gradient fill from bottom (y0) to top (y1).
ShapeStyle Vertical(Color bottom, Color top, float y0, float y1, float x = 0) {
    // Both ends share one x, so the colour changes with y alone. The softness is left at the
    // style's default, and callers that want another edge set it afterwards.
    ShapeStyle s;
    s.gradientFill = true;
    s.gradient = Gradient::Between(bottom, top);
    s.gradientFrom = {x, y0};
    s.gradientTo = {x, y1};
    return s;
}

// The first pair is the lower left corner, the second the upper right.
Rect Box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y1}};
}

// --- Rocks -----------------------------------------------------------------------------------

std::vector<Vec2> RockOutline(const Canvas& c, int shape) {
    // The unit outline spans one picture less a margin on both sides. A point at x = 0.5 lands
    // half a span right of the centre, exactly one margin from the edge, which leaves room for the
    // soft, outlined rim.
    const float span =
        static_cast<float>(WorldPictures::kRockPixels - 2 * WorldPictures::kRockMargin);
    std::vector<Vec2> pts;
    for (Vec2 p : RockShapes::Outline(shape)) pts.push_back(c.Center() + p * span);
    return pts;
}

// Neutral greys, lit from the top left, so the scheme's main colour gives the rock its hue.
void PaintRock(Canvas& c, int shape, bool loose) {
    // Taken from the same table as the collider's hull, so the painted rock and its collider agree
    // for the same shape number.
    const std::vector<Vec2> outline = RockOutline(c, shape);
    const Vec2 m = c.Center();
    const float r = c.Size().x * 0.47f;
    ShapeStyle body;
    body.gradientFill = true;
    body.gradient = Gradient{{Color(0.55f, 0.57f, 0.62f), 0.f},
                             {Color(0.8f, 0.82f, 0.86f), 0.55f},
                             {Color(1, 1, 1), 1.f}};
    // The gradient runs from the lower right, dark, to the upper left, white. The facet, the shade
    // and the pits' highlights below follow this light direction.
    body.gradientFrom = {m.x + r * 0.4f, m.y - r};
    body.gradientTo = {m.x - r * 0.3f, m.y + r};
    body.softness = 1.5f;
    body.outlineWidth = 4.f;
    body.outlineColor = Color(0.42f, 0.44f, 0.5f);
    c.Polygon(outline, body);
    // A lit facet and a shaded one give it volume.
    const uint32_t seed = static_cast<uint32_t>(7 + shape * 13);
    auto facet = Canvas::IrregularOutline(m + Vec2{-r * 0.22f, r * 0.28f}, {r * 0.42f, r * 0.3f}, 7,
                                          0.3f, 0.3f, seed);
    c.Polygon(facet, Solid(Color(1, 1, 1, 0.2f), 10.f));
    auto shade = Canvas::IrregularOutline(m + Vec2{r * 0.25f, -r * 0.35f}, {r * 0.45f, r * 0.25f},
                                          7, 0.3f, 0.3f, seed + 5);
    c.Polygon(shade, Solid(Color(0.3f, 0.32f, 0.38f, 0.22f), 12.f));
    // Pits.
    for (int i = 0; i < 5; ++i) {
        // Neighbouring pits lie 3 x 1.3 = 3.9 radians apart, which scatters them around an ellipse
        // about halfway out. Shape 0 has seed 7 and starts at 7 x 1.3 = 9.1 radians.
        const float a = static_cast<float>(seed % 11 + static_cast<uint32_t>(i) * 3) * 1.3f;
        const Vec2 p = m + Vec2{std::cos(a) * r * 0.5f, std::sin(a) * r * 0.45f};
        // Sizes run from 4 to 9. For shape 0 the five pits get 5, 6, 7, 8 and 9, because adding 7
        // moves the remainder of 6 on by one.
        const float s = 4.f + static_cast<float>((seed + static_cast<uint32_t>(i) * 7) % 6);
        c.Ellipse(p, {s * 1.4f, s}, Solid(Color(0.36f, 0.38f, 0.44f, 0.35f), 3.f));
        // A faint light spot, shifted up and left within the pit.
        c.Ellipse(p + Vec2{-1.5f, 2.f}, {s * 0.8f, s * 0.5f}, Solid(Color(1, 1, 1, 0.15f), 2.f));
    }
    if (!loose) return;
    // A loose rock shows dark cracks running through it and a dusty rim.
    const Vec2 cracks[][4] = {{{-0.35f, 0.3f}, {-0.1f, 0.08f}, {0.05f, 0.14f}, {0.32f, -0.12f}},
                              {{-0.1f, 0.08f}, {-0.18f, -0.2f}, {-0.05f, -0.34f}, {0.02f, -0.42f}},
                              {{0.05f, 0.14f}, {0.12f, 0.32f}, {0.2f, 0.38f}, {0.24f, 0.44f}}};
    const float span =
        static_cast<float>(WorldPictures::kRockPixels - 2 * WorldPictures::kRockMargin);
    for (const auto& crack : cracks)
        for (int i = 0; i < 3; ++i) {
            const Vec2 a = m + crack[i] * span, b = m + crack[i + 1] * span;
            // Each crack thins as it runs on: 3, 2.4, then 1.8.
            c.Capsule(a, b, 3.f - static_cast<float>(i) * 0.6f,
                      Solid(Color(0.18f, 0.19f, 0.23f, 0.9f), 1.5f));
            // A thin light line on the lower right side of the crack, the side that faces the
            // light, makes it look cut in.
            c.Capsule(a + Vec2{2, -2}, b + Vec2{2, -2}, 1.2f, Solid(Color(1, 1, 1, 0.25f), 1.f));
        }
}

// A round, porous sponge: soft and very bouncy.
void PaintSponge(Canvas& c) {
    const Vec2 m = c.Center();
    // The gradient's ends match the body: a radius of 56 around the centre at 64 reaches from 8 to
    // 120.
    ShapeStyle body = Vertical(Color(0.7f, 0.72f, 0.76f), Color(1, 1, 1), 8, 120);
    body.softness = 2.f;
    body.outlineWidth = 4.f;
    body.outlineColor = Color(0.5f, 0.52f, 0.58f);
    auto outline = Canvas::IrregularOutline(m, {56, 56}, 16, 0.06f, 0.2f, 41);
    c.Polygon(outline, body);
    const Vec2 pores[] = {{-26, 20},  {4, 30},   {28, 12},  {-10, -2}, {18, -18},
                          {-30, -16}, {-4, -32}, {32, -34}, {-36, 2},  {10, 8}};
    int k = 0;
    for (Vec2 p : pores) {
        // Three sizes take turns, 5, 7.5 and 10, so that neighbours in the list differ.
        const float s = 5.f + static_cast<float>(k++ % 3) * 2.5f;
        c.Ellipse(m + p, {s, s * 0.8f}, Solid(Color(0.38f, 0.4f, 0.46f, 0.75f), 2.f));
        // A smaller, darker spot set slightly up gives the pore its depth.
        c.Ellipse(m + p + Vec2{-1, 2}, {s * 0.6f, s * 0.35f},
                  Solid(Color(0.2f, 0.22f, 0.28f, 0.5f), 1.5f));
    }
}

// Two strands of seaweed swaying, in a pale green that the scheme's colour darkens.
void PaintWeed(Canvas& c) {
    auto strand = [&](float x, float phase, float width, float height, Color col) {
        std::vector<Vec2> pts;
        const int n = 18;
        // Up the left edge first, then down the right edge in the loop below. This order makes one
        // closed ribbon; running both loops upward would make the polygon cross itself.
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / n;
            // Both edges use the same sine, so the strand bends without changing its thickness
            // there. The half width shrinks from the full value at the root to a fifth at the tip,
            // 8 to 1.6 for the first strand.
            pts.push_back(
                {x + std::sin(t * 5.5f + phase) * 9.f - width * (1 - t * 0.8f), 2 + t * height});
        }
        for (int i = n; i >= 0; --i) {
            const float t = static_cast<float>(i) / n;
            pts.push_back(
                {x + std::sin(t * 5.5f + phase) * 9.f + width * (1 - t * 0.8f), 2 + t * height});
        }
        c.Polygon(pts, Solid(col));
    };
    // The tall strand ends at y = 2 + 250 = 252, just under the picture's height of 256. The
    // shorter one is painted over it, and its other phase keeps the two from swaying in step.
    strand(30, 0.f, 8.f, 250.f, Color(0.72f, 1.f, 0.78f, 0.85f));
    strand(46, 1.7f, 6.f, 190.f, Color(0.62f, 0.92f, 0.7f, 0.75f));
}

// Ten corners, 36 degrees apart and counter-clockwise, switch between the outer and the inner
// radius. With turn 0 the first arm points straight up; a positive turn, in radians, tips the star
// to the left.
std::vector<Vec2> Star(Vec2 m, float outer, float inner, float turn) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = turn + kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back(m + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return pts;
}

// A starfish, light so that the scheme's starfish colour shows; dots along its arms.
void PaintStarfish(Canvas& c) {
    const Vec2 m = c.Center();
    const auto star = Star(m, 58, 24, 0.1f);
    // Subtracting 4 from the distance moves the edge outward by 4 pixels and rounds the points of
    // the arms. The tips then reach about 58 + 4 = 62 of the 64 pixels there are from the centre
    // to the edge.
    c.Shape(
        Box(0, 0, 128, 128), [&](Vec2 p) { return sdf::Polygon(p, star) - 4.f; },
        Outlined(Color(1, 1, 1), Color(0.7f, 0.7f, 0.72f), 3.f), engine::DistanceKind::Exact);
    for (int i = 0; i < 5; ++i) {
        // The same angle as the outer corners of Star, including the turn of 0.1, so the dots run
        // along the middle of the arms. Changing the turn in one place means changing it in both.
        const float a = 0.1f + kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
        const Vec2 d{std::cos(a), std::sin(a)};
        // Dots at 12, 24 and 36 pixels from the centre shrink outward: 2.9, 2.3 and 1.7.
        for (int k = 1; k <= 3; ++k)
            c.Circle(m + d * (12.f * static_cast<float>(k)), 3.5f - static_cast<float>(k) * 0.6f,
                     Solid(Color(0.75f, 0.72f, 0.72f), 1.2f));
    }
}

// A fossil snail shell pressed into the rock: a smooth spiral with faint ribs, no spikes.
void PaintImprint(Canvas& c) {
    // The shell sits a little right of and below the middle; everything after is placed from this
    // point.
    const Vec2 m = c.Center() + Vec2{4, -2};
    c.Circle(m, 50, Outlined(Color(1, 1, 1, 0.22f), Color(1, 1, 1, 0.75f), 5.f, 2.f));
    // The spiral: a thick line winding in three turns.
    Vec2 last{};
    for (int i = 0; i <= 90; ++i) {
        const float t = static_cast<float>(i) / 90.f;
        // Three turns in 90 steps are 12 degrees a step, short enough for the straight pieces to
        // look like a curve.
        const float a = t * 3.f * 2.f * kPi;
        // Each full turn shrinks the radius to 0.55 of what it was: 46, 25.3, 13.9 and 7.7 pixels
        // at the end.
        const float r = 46.f * std::pow(0.55f, t * 3.f);
        const Vec2 p = m + Vec2{std::cos(a), std::sin(a)} * r;
        // The first point has no predecessor, so drawing starts with the second. The line thins
        // from about 3.2 to 1.6 towards the middle.
        if (i > 0) c.Capsule(last, p, 3.2f - 1.6f * t, Solid(Color(1, 1, 1, 0.85f), 1.5f));
        last = p;
    }
    // Ribs across the outer whorl.
    for (int i = 0; i < 14; ++i) {
        const float a = static_cast<float>(i) * 2.f * kPi / 14.f;
        const Vec2 d{std::cos(a), std::sin(a)};
        // The ribs span radius 30 to 46, which lies within the first turn's range of 25.3 to 46.
        c.Capsule(m + d * 30.f, m + d * 46.f, 1.2f, Solid(Color(1, 1, 1, 0.35f), 1.2f));
    }
}

// A mushroom standing on its foot (pivot at the bottom): stalk, a domed cap with spots.
void PaintMushroom(Canvas& c) {
    ShapeStyle stalk = Vertical(Color(0.82f, 0.82f, 0.8f), Color(1, 1, 0.96f), 0, 70, 75);
    stalk.softness = 1.5f;
    // The stalk goes up to y = 74, past the cap's lower edge at 62. The cap is painted later and
    // hides the overlap, so no gap can show between them.
    c.RoundedRect(Box(58, 2, 92, 74), 12.f, stalk);
    ShapeStyle cap = Vertical(Color(0.7f, 0.72f, 0.7f), Color(1, 1, 1), 60, 126, 75);
    cap.softness = 1.5f;
    cap.outlineWidth = 3.f;
    cap.outlineColor = Color(0.5f, 0.52f, 0.5f);
    c.Shape(
        Box(0, 50, 150, 130),
        [](Vec2 p) {
            const float dome = sdf::Ellipse(p, {75, 66}, {72, 58});
            // The second term is negative above y = 62, so the intersection keeps the upper part
            // of the ellipse and gives the cap a flat underside.
            return sdf::Intersect(dome, 62.f - p.y);
        },
        cap);
    // Gills under the cap.
    for (int i = -4; i <= 4; ++i) {
        // The lower ends are 14 pixels apart, from x = 19 to 131, the upper ends just 6 apart,
        // from 51 to 99. The lines therefore lean in towards the stalk.
        const float x = 75 + static_cast<float>(i) * 14.f;
        c.Capsule({x, 64}, {75 + static_cast<float>(i) * 6.f, 70}, 1.2f,
                  Solid(Color(0.55f, 0.56f, 0.55f, 0.6f)));
    }
    const Vec2 spots[] = {{40, 96}, {75, 110}, {108, 94}, {60, 80}, {95, 76}};
    int k = 0;
    for (Vec2 s : spots) {
        // Radii of 9 and 6 take turns through the list.
        const float r = 9.f - static_cast<float>(k++ % 2) * 3.f;
        c.Ellipse(s, {r * 1.2f, r}, Solid(Color(1, 1, 1, 0.95f), 2.f));
    }
    // A soft highlight on the upper left of the cap.
    c.Ellipse({50, 112}, {16, 6}, Solid(Color(1, 1, 1, 0.35f), 5.f));
}

// A leaking barrel of glowing green waste with the hazard sign.
void PaintToxic(Canvas& c) {
    const Color green(0.48f, 1.f, 0.2f);
    ShapeStyle barrel =
        Vertical(Color(0.16f, 0.24f, 0.12f), Color(0.34f, 0.46f, 0.26f), 14, 112, 64);
    barrel.softness = 1.5f;
    barrel.glowRadius = 16.f;
    barrel.glowColor = Color(0.48f, 1.f, 0.2f, 0.55f);
    barrel.outlineWidth = 3.f;
    barrel.outlineColor = Color(0.1f, 0.16f, 0.08f);
    // The body comes first; hoops, sign and goo are laid on top of it.
    c.RoundedRect(Box(30, 14, 98, 112), 12.f, barrel);
    // The hoops stand out 2 pixels beyond the barrel on both sides, 28 to 100 against 30 to 98.
    for (float y : {34.f, 92.f})
        c.RoundedRect(Box(28, y - 4, 100, y + 4), 4.f, Solid(Color(0.12f, 0.18f, 0.1f)));
    // The hazard sign: three blades around a dot.
    const Vec2 m{64, 63};
    c.Circle(m, 19, Solid(Color(1.f, 0.86f, 0.1f)));
    for (int i = 0; i < 3; ++i) {
        // Middle directions of the blades: 90, 210 and 330 degrees.
        const float a = kPi / 2 + static_cast<float>(i) * 2 * kPi / 3;
        c.Shape(
            Box(40, 40, 88, 88),
            [m, a](Vec2 p) {
                const Vec2 d = p - m;
                const float ang = std::atan2(d.y, d.x) - a;
                // The difference of two angles can leave the range of half a turn either way, so
                // it is wrapped first. For the blade at 330 degrees, a point at -30 degrees gives
                // -360, which wraps to 0, the blade's middle.
                const float wrapped = std::fabs(std::remainder(ang, 2 * kPi));
                // Half a blade is 0.5 radians wide. Multiplying by the distance from the centre
                // turns the angle left over into an arc length in pixels, so the soft edge is
                // about equally wide along the blade.
                const float sector = (wrapped - 0.5f) * d.Length();
                // Negative between radius 5 and 16. The larger of this and the sector is their
                // intersection, and at the very centre it is 5, so the blades stay clear of the
                // dot.
                const float ring = std::max(d.Length() - 16.f, 5.f - d.Length());
                return std::max(sector, ring);
            },
            Solid(Color(0.1f, 0.1f, 0.08f), 1.2f));
    }
    c.Circle(m, 3.5f, Solid(Color(0.1f, 0.1f, 0.08f)));
    // Goo over the lid, dripping down the sides.
    ShapeStyle goo = Solid(green, 1.5f);
    goo.glowRadius = 10.f;
    goo.glowColor = Color(0.6f, 1.f, 0.3f, 0.6f);
    c.Ellipse({64, 112}, {36, 9}, goo);
    c.Capsule({40, 110}, {38, 88}, 5.f, goo);
    // The right drip is longer and ends in a round drop just below it; the left one stops at y =
    // 88.
    c.Capsule({86, 110}, {88, 78}, 4.f, goo);
    c.Circle({88, 74}, 5.f, goo);
    c.Ellipse({56, 114}, {12, 3}, Solid(Color(0.9f, 1.f, 0.8f, 0.8f), 2.f));
}

// --- Creatures -------------------------------------------------------------------------------

// A baby turtle seen from above, head up: shell with plates, head with eyes.
void PaintTurtleBody(Canvas& c) {
    const Color edge(0.5f, 0.55f, 0.5f);
    // The head is painted before the shell, whose upper edge at y = 90 then covers the neck. The
    // eyes at 96 stay visible above it.
    c.Circle({48, 92}, 15.f, Outlined(Color(0.92f, 0.95f, 0.9f), edge, 2.f));
    c.Circle({42, 96}, 3.f, Solid(Color(0.08f, 0.08f, 0.1f), 1.f));
    c.Circle({54, 96}, 3.f, Solid(Color(0.08f, 0.08f, 0.1f), 1.f));
    c.Circle({43, 97}, 1.f, Solid(Color(1, 1, 1), 0.8f));
    c.Circle({55, 97}, 1.f, Solid(Color(1, 1, 1), 0.8f));
    ShapeStyle shell;
    shell.gradientFill = true;
    shell.radialGradient = true;
    shell.gradient = Gradient{{Color(1, 1, 1), 0.f}, {Color(0.72f, 0.76f, 0.7f), 1.f}};
    // The light spot lies up and left of the shell's centre at (48, 48), and the colour darkens
    // over 44 pixels from there.
    shell.gradientFrom = {42, 56};
    shell.gradientTo = {42 + 44, 56};
    shell.softness = 1.5f;
    shell.outlineWidth = 3.f;
    shell.outlineColor = edge;
    c.Ellipse({48, 48}, {40, 42}, shell);
    // A clear fill lets the shell's shading show through, so the plates are outlines only.
    ShapeStyle plate = Outlined(Color(0, 0, 0, 0), Color(0.45f, 0.5f, 0.45f, 0.85f), 2.f, 1.2f);
    auto hexAt = [](Vec2 centre, float r) {
        std::vector<Vec2> v;
        for (int k = 0; k < 6; ++k) {
            const float a = static_cast<float>(k) * kPi / 3.f;
            v.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
        }
        return v;
    };
    c.Polygon(hexAt({48, 50}, 12.f), plate);
    for (int i = 0; i < 6; ++i) {
        // The outer plates sit at 30, 90, 150 degrees and so on, opposite the flat sides of the
        // middle plate, whose corners are at multiples of 60. At 22 to 23 pixels out, a narrow gap
        // stays between them.
        const float a = static_cast<float>(i) * kPi / 3.f + kPi / 6.f;
        c.Polygon(hexAt({48 + std::cos(a) * 22.f, 50 + std::sin(a) * 23.f}, 9.f), plate);
    }
}

// A flipper, its root at the bottom (the limb's pivot).
void PaintFlipper(Canvas& c, float w, float h) {
    // The ellipse spans from 0.1 to 1.0 of the height, so its lower end meets the pivot at 0.1
    // that Define sets. For the 30 x 50 arm both lie at y = 5, and the limb turns about its root.
    // The w and h passed in must equal the picture's size.
    c.Ellipse({w / 2, h * 0.55f}, {w * 0.42f, h * 0.45f},
              Outlined(Color(0.9f, 0.93f, 0.88f), Color(0.5f, 0.55f, 0.5f), 2.f));
}

// The tutorial's banner over a turtle: a speech bubble with a heart.
void PaintBanner(Canvas& c) {
    ShapeStyle bubble = Outlined(Color(1, 1, 1, 0.95f), Color(0.2f, 0.35f, 0.5f), 3.f);
    c.Shape(
        Box(0, 0, 160, 80),
        [](Vec2 p) {
            const float body = sdf::RoundedBox(p, {80, 48}, {70, 28}, 18.f);
            // The tail's base at y = 24 lies inside the bubble, whose lower edge is at 20, so the
            // union has no seam.
            const float tail = sdf::Triangle(p, {70, 24}, {90, 24}, {80, 4});
            return sdf::Union(body, tail);
        },
        bubble);
    const Color red(0.95f, 0.25f, 0.35f);
    c.Shape(
        Box(40, 20, 120, 76),
        [](Vec2 p) {
            // Two circles 20 pixels apart with radius 11 overlap slightly and form the heart's
            // lobes. The triangle adds the point at y = 28, and the smooth union rounds the places
            // where they meet.
            const float l = sdf::Circle(p, {70, 54}, 11.f), r = sdf::Circle(p, {90, 54}, 11.f);
            const float v = sdf::Triangle(p, {60.5f, 49}, {99.5f, 49}, {80, 28});
            return sdf::SmoothUnion(sdf::Union(l, r), v, 4.f);
        },
        Solid(red));
    c.Ellipse({70, 58}, {4, 2.5f}, Solid(Color(1, 1, 1, 0.7f), 1.5f));
    // Two arrows pointing at the turtle below.
    for (float x : {30.f, 130.f})
        c.Shape(
            Box(x - 14, 26, x + 14, 60),
            [x](Vec2 p) {
                return sdf::Triangle(p, {x - 10, 54}, {x + 10, 54}, {x, 34});
            },
            Solid(Color(0.25f, 0.6f, 0.85f)));
}

// The predator: a dark angler-like fish facing left, jaw full of teeth, a big eye white (the
// pupil is its own picture so that it can follow the plankton).
void PaintFish(Canvas& c) {
    auto body = [](Vec2 p) {
        const float trunk = sdf::Ellipse(p, {176, 100}, {122, 70});
        const float tail = sdf::Triangle(p, {270, 100}, {336, 168}, {330, 30});
        const float fin = sdf::Triangle(p, {150, 160}, {232, 150}, {210, 196});
        const float belly = sdf::Triangle(p, {170, 42}, {230, 40}, {214, 6});
        // Larger blends make softer joints: 18 for the tail, 10 for both fins.
        float d = sdf::SmoothUnion(trunk, tail, 18.f);
        d = sdf::SmoothUnion(d, fin, 10.f);
        d = sdf::SmoothUnion(d, belly, 10.f);
        // The open jaw.
        const float mouth = sdf::Triangle(p, {40, 96}, {40, 40}, {126, 70});
        // The mouth is cut out last, after the smooth unions, so that no blend can fill it in
        // again.
        return sdf::Subtract(d, mouth);
    };
    ShapeStyle skin = Vertical(Color::Hex(0x2a0f2f), Color::Hex(0x6d2a5e), 30, 170, 170);
    skin.softness = 1.5f;
    skin.outlineWidth = 4.f;
    skin.outlineColor = Color::Hex(0x1a0820);
    skin.glowRadius = 10.f;
    skin.glowColor = Color(0.9f, 0.3f, 0.5f, 0.35f);
    // The whole silhouette is one distance function, so outline and glow follow the cut of the jaw
    // and do not run across the joints of fins and trunk.
    c.Shape(Box(0, 0, 340, 200), body, skin);
    // Belly, stripes.
    c.Ellipse({190, 62}, {78, 22}, Solid(Color::Hex(0x8c4070, 0.6f), 10.f));
    for (int i = 0; i < 3; ++i) {
        // Stripes at x = 190, 218 and 246, each leaning 12 pixels to the right on the way down.
        const float x = 190 + static_cast<float>(i) * 28.f;
        c.Capsule({x, 150}, {x + 12, 60}, 5.f, Solid(Color::Hex(0x1e0a24, 0.55f), 4.f));
    }
    // Teeth along both jaws.
    for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(i) / 4.f;
        // The tooth roots follow the two edges of the mouth cut in PaintFish's body, closing in
        // from 48 pixels apart at the front (92 and 44) to 6 at the back (73 and 67). If the mouth
        // triangle moves, these numbers have to move with it.
        const Vec2 top{48 + t * 70, 92 - t * 19}, bottom{48 + t * 70, 44 + t * 23};
        // The bounds leave 2 pixels beside the tooth's base and 3 below its tip for the soft edge.
        c.Shape(
            Box(top.x - 8, top.y - 16, top.x + 8, top.y + 2),
            [top](Vec2 p) {
                return sdf::Triangle(p, top + Vec2{-6, 1}, top + Vec2{6, 1}, top + Vec2{0, -13});
            },
            Solid(Color(1, 1, 0.95f), 1.f));
        c.Shape(
            Box(bottom.x - 8, bottom.y - 2, bottom.x + 8, bottom.y + 16),
            [bottom](Vec2 p) {
                return sdf::Triangle(p, bottom + Vec2{-6, -1}, bottom + Vec2{6, -1},
                                     bottom + Vec2{0, 12});
            },
            Solid(Color(1, 1, 0.95f), 1.f));
    }
    // The lure: a glowing bulb on a stalk.
    c.Capsule({112, 156}, {80, 188}, 2.5f, Solid(Color::Hex(0x3a1540)));
    ShapeStyle lure = Solid(Color(1.f, 0.95f, 0.6f));
    lure.glowRadius = 14.f;
    lure.glowColor = Color(1.f, 0.9f, 0.5f, 0.8f);
    // Painted after the stalk, so the bulb covers its upper end.
    c.Circle({76, 186}, 7.f, lure);
    // The eye white (the pupil moves over it), with an angry brow.
    c.Circle({88, 122}, 30.f, Outlined(Color(1, 0.98f, 0.9f), Color::Hex(0x1a0820), 4.f));
    // The brow comes last and cuts over the top of the eye. It drops from 158 to 142 towards the
    // right.
    c.Capsule({58, 158}, {122, 142}, 6.f, Solid(Color::Hex(0x1a0820)));
}

void PaintPupil(Canvas& c) {
    // With radius 22 in a picture of 48 pixels, 2 pixels are left around it for the soft edge.
    c.Circle(c.Center(), 22.f, Solid(Color(0.05f, 0.02f, 0.05f)));
    c.Circle(c.Center() + Vec2{-7, 8}, 6.f, Solid(Color(1, 1, 1, 0.9f)));
}

// The ring of a save: a bright circle that grows and goes.
void PaintRing(Canvas& c) {
    const Vec2 m = c.Center();
    ShapeStyle s = Solid(Color(1, 1, 1, 0.9f));
    s.glowRadius = 10.f;
    s.glowColor = Color(0.8f, 1.f, 0.8f, 0.6f);
    // The absolute value turns the distance to a disc into the distance to its edge, and
    // subtracting 4 gives that line its width: a band from radius 46 to 54 with a clear middle.
    c.Shape(
        Box(0, 0, 128, 128), [m](Vec2 p) { return std::fabs(sdf::Circle(p, m, 50.f)) - 4.f; }, s,
        engine::DistanceKind::Exact);
}

void PaintPebble(Canvas& c) {
    // The fixed seed gives the same pebble on every run.
    auto o = Canvas::IrregularOutline(c.Center(), {13, 11}, 7, 0.25f, 0.3f, 5);
    c.Polygon(o, Solid(Color(1, 1, 1)));
}

// --- Hidden objects --------------------------------------------------------------------------

// A handprint pressed into the sand.
void PaintImprintEgg(Canvas& c) {
    const Color sand(0.85f, 0.76f, 0.58f), deep(0.55f, 0.45f, 0.3f);
    // The palm goes first, and the fingers overlap its edge. Each part has a sand rim of its own,
    // so the rims show where they meet.
    c.Ellipse({50, 45}, {30, 34}, Outlined(deep, sand, 5.f, 2.f));
    // Pairs of root and tip. The last one, lower and slanting to the right, is the thumb.
    const Vec2 fingers[][2] = {{{24, 64}, {14, 96}},
                               {{38, 76}, {34, 116}},
                               {{52, 78}, {54, 120}},
                               {{66, 74}, {74, 112}},
                               {{76, 42}, {96, 62}}};
    for (const auto& f : fingers) c.Capsule(f[0], f[1], 8.f, Outlined(deep, sand, 4.f, 2.f));
    c.Ellipse({44, 36}, {14, 10}, Solid(Color(0.4f, 0.32f, 0.2f, 0.5f), 6.f));
}

// A golden trident.
void PaintTrident(Canvas& c) {
    ShapeStyle gold = Vertical(Color::Hex(0xb07a18), Color::Hex(0xffe08a), 0, 160, 30);
    gold.softness = 1.5f;
    gold.outlineWidth = 2.f;
    gold.outlineColor = Color::Hex(0x6b4a0e);
    c.Shape(
        Box(0, 0, 60, 160),
        [](Vec2 p) {
            // Shaft, crossbar, prongs and points are merged before painting. Painted one by one,
            // each would get its own outline, with dark lines across the joints.
            float d = sdf::Capsule(p, {30, 6}, {30, 112}, 4.f);
            d = sdf::Union(d, sdf::Capsule(p, {12, 108}, {48, 108}, 4.f));
            d = sdf::Union(d, sdf::Capsule(p, {12, 108}, {10, 134}, 3.5f));
            d = sdf::Union(d, sdf::Capsule(p, {48, 108}, {50, 134}, 3.5f));
            d = sdf::Union(d, sdf::Capsule(p, {30, 108}, {30, 142}, 3.5f));
            // Each point stands on the end of its prong and adds 16 pixels, so the middle one
            // reaches y = 158 in a picture of 160.
            for (Vec2 tip : {Vec2{10, 134}, Vec2{50, 134}, Vec2{30, 142}})
                d = sdf::Union(
                    d, sdf::Triangle(p, tip + Vec2{-7, 0}, tip + Vec2{7, 0}, tip + Vec2{0, 16}));
            return d;
        },
        gold);
    c.Capsule({28, 30}, {28, 100}, 1.2f, Solid(Color(1, 1, 0.85f, 0.7f), 1.f));
}

// A treasure chest, its lid ajar and gold shining out.
void PaintChest(Canvas& c) {
    const Color wood(0.5f, 0.3f, 0.14f), dark(0.28f, 0.15f, 0.06f), gold(1.f, 0.8f, 0.25f);
    ShapeStyle shine = Solid(Color(1.f, 0.9f, 0.4f, 0.9f), 2.f);
    shine.glowRadius = 18.f;
    shine.glowColor = Color(1.f, 0.85f, 0.3f, 0.7f);
    // The shine is painted first; the box then covers its lower half, and what stays visible lies
    // in the opening under the lid.
    c.Ellipse({70, 66}, {48, 10}, shine);
    c.RoundedRect(Box(14, 8, 126, 66), 6.f, Outlined(wood, dark, 4.f));
    c.Shape(
        Box(8, 60, 132, 108),
        [](Vec2 p) {
            const float lid = sdf::Ellipse(p, {70, 74}, {58, 28});
            // Cuts the lid along a slanted line: its lower edge is at y = 68 for x = 14 and at 76
            // for x = 126. The box ends at 66, so the opening grows from 2 to 10 pixels and the
            // lid looks hinged on the left.
            return sdf::Intersect(lid, 72.f - p.y + 8.f * (p.x - 14.f) / 112.f - 4.f);
        },
        Outlined(wood, dark, 4.f));
    for (float x : {30.f, 110.f}) c.RoundedRect(Box(x - 6, 8, x + 6, 66), 2.f, Solid(gold));
    c.RoundedRect(Box(60, 34, 80, 56), 3.f, Outlined(gold, dark, 2.f));
    c.Circle({70, 46}, 3.f, Solid(dark));
    // The coins come last, so they lie over the lid's edge and the opening.
    for (Vec2 coin : {Vec2{48, 72}, Vec2{66, 76}, Vec2{86, 73}})
        c.Ellipse(coin, {8, 4}, Outlined(gold, Color(0.7f, 0.5f, 0.1f), 1.5f));
}

// An island head statue: a long stone face with a heavy brow.
void PaintIslandHead(Canvas& c) {
    ShapeStyle stone = Vertical(Color(0.45f, 0.44f, 0.42f), Color(0.72f, 0.7f, 0.66f), 0, 150, 45);
    stone.softness = 1.5f;
    stone.outlineWidth = 3.f;
    stone.outlineColor = Color(0.3f, 0.29f, 0.28f);
    c.Shape(
        Box(0, 0, 90, 150),
        [](Vec2 p) {
            const float head = sdf::RoundedBox(p, {45, 80}, {30, 62}, 14.f);
            const float chin = sdf::RoundedBox(p, {46, 22}, {26, 16}, 6.f);
            // Head and chin overlap between y = 18 and 38, so the union is one block of stone with
            // one outline.
            return sdf::Union(head, chin);
        },
        stone);
    const Color dark(0.24f, 0.23f, 0.22f);
    c.RoundedRect(Box(16, 98, 76, 110), 5.f, Solid(dark));  // brow shadow
    c.Ellipse({32, 92}, {9, 5}, Solid(dark));
    c.Ellipse({60, 92}, {9, 5}, Solid(dark));
    // The nose starts at y = 96, just under the brow, and widens downward between the eyes.
    c.Shape(
        Box(34, 46, 60, 100),
        [](Vec2 p) {
            return sdf::Triangle(p, {46, 96}, {36, 52}, {58, 52});
        },
        Solid(Color(0.38f, 0.37f, 0.35f)));
    c.Capsule({30, 36}, {62, 36}, 3.f, Solid(dark));                            // lips
    c.RoundedRect(Box(8, 60, 16, 108), 3.f, Solid(Color(0.5f, 0.48f, 0.45f)));  // ear
}

// A pineapple: a golden, criss-crossed body under a crown of leaves.
void PaintPineapple(Canvas& c) {
    ShapeStyle body = Vertical(Color::Hex(0xc27a12), Color::Hex(0xffc43d), 6, 104, 40);
    body.softness = 1.5f;
    body.outlineWidth = 3.f;
    body.outlineColor = Color::Hex(0x7a4a08);
    c.Ellipse({40, 56}, {30, 48}, body);
    for (int i = -3; i <= 3; ++i) {
        // Seven lines each way, 16 pixels apart. The second set mirrors the first about x = 40,
        // the middle of the fruit. The outer lines run past the fruit, which the erasing step
        // below relies on being allowed.
        const float o = static_cast<float>(i) * 16.f;
        c.Capsule({18 + o, 12}, {62 + o, 100}, 1.5f, Solid(Color::Hex(0x8a5208, 0.7f)));
        c.Capsule({62 - o, 12}, {18 - o, 100}, 1.5f, Solid(Color::Hex(0x8a5208, 0.7f)));
    }
    // The lattice is cut back to the fruit's outline, then the crown goes on top.
    c.SetMode(engine::PaintMode::Erase);
    c.Shape(
        Box(0, 0, 80, 150),
        [](Vec2 p) {
            // The minus sign swaps inside and outside, so everything beyond the ellipse counts as
            // the shape and is erased. The ellipse is one pixel larger than the fruit on each axis
            // to spare its rim.
            return -sdf::Ellipse(p, {40, 56}, {31, 49});
        },
        Solid(Color(1, 1, 1), 1.f));
    // Without the switch back the leaves would erase instead of paint. They also have to come
    // after the erasing, since they stand outside the ellipse.
    c.SetMode(engine::PaintMode::Over);
    for (int i = 0; i < 5; ++i) {
        // Five leaves fan out around straight up, 0.38 radians or about 22 degrees apart. The
        // middle one is the longest, 50 against 40.
        const float a = kPi / 2 + (static_cast<float>(i) - 2.f) * 0.38f;
        const Vec2 base{40, 98};
        const Vec2 tip = base + Vec2{std::cos(a), std::sin(a)} * (i == 2 ? 50.f : 40.f);
        c.Shape(
            Box(0, 86, 80, 150),
            [base, tip](Vec2 p) {
                // How far p is up the leaf, from 0 at the base to 1 at the tip. The divisor stays
                // well above zero: the outermost leaves still rise about 29 pixels.
                const float t = std::clamp((p.y - base.y) / (tip.y - base.y), 0.f, 1.f);
                // The radius tapers from 1 + 6 = 7 at the base to 1 at the tip.
                return sdf::Capsule(p, base, tip, 1.f) - 6.f * (1.f - t);
            },
            Outlined(Color(0.25f, 0.65f, 0.25f), Color(0.1f, 0.35f, 0.12f), 2.f));
    }
}

// A glass bottle with a secret formula rolled up inside.
void PaintBottle(Canvas& c) {
    ShapeStyle glass = Solid(Color(0.55f, 0.85f, 0.9f, 0.45f));
    glass.outlineWidth = 3.f;
    glass.outlineColor = Color(0.8f, 0.95f, 1.f, 0.9f);
    c.Shape(
        Box(0, 0, 60, 130),
        [](Vec2 p) {
            const float body = sdf::RoundedBox(p, {30, 42}, {22, 36}, 12.f);
            const float neck = sdf::RoundedBox(p, {30, 94}, {8, 18}, 4.f);
            // Body and neck overlap by 2 pixels, from y = 76 to 78; the smooth union turns the
            // step between their widths into sloping shoulders.
            return sdf::SmoothUnion(body, neck, 8.f);
        },
        glass);
    c.RoundedRect(Box(22, 108, 38, 126), 3.f, Solid(Color(0.6f, 0.42f, 0.24f)));  // cork
    // The rolled paper with lines of formula.
    c.RoundedRect(Box(18, 18, 42, 66), 4.f,
                  Outlined(Color(0.98f, 0.93f, 0.78f), Color(0.7f, 0.6f, 0.45f), 1.5f));
    for (int i = 0; i < 5; ++i) {
        const float y = 26 + static_cast<float>(i) * 8.f;
        // The right ends vary through 38, 34 and 30, so the lines look like writing of uneven
        // length.
        c.Capsule({22, y}, {38 - static_cast<float>(i % 3) * 4.f, y}, 1.1f,
                  Solid(Color(0.3f, 0.3f, 0.5f, 0.8f)));
    }
    c.Ellipse({20, 56}, {3, 14}, Solid(Color(1, 1, 1, 0.5f), 2.f));  // glint
}

// A spatula: slotted metal head on a wooden handle.
void PaintSpatula(Canvas& c) {
    c.RoundedRect(Box(25, 4, 35, 84), 5.f,
                  Outlined(Color(0.6f, 0.38f, 0.2f), Color(0.35f, 0.2f, 0.1f), 2.f));
    // The metal neck starts inside the handle, at y = 80, and ends against the head, so the three
    // parts join without a gap.
    c.Capsule({30, 80}, {30, 96}, 3.f, Solid(Color(0.6f, 0.62f, 0.66f)));
    ShapeStyle metal =
        Vertical(Color(0.55f, 0.58f, 0.64f), Color(0.92f, 0.94f, 0.98f), 94, 148, 30);
    metal.softness = 1.5f;
    metal.outlineWidth = 2.5f;
    metal.outlineColor = Color(0.35f, 0.37f, 0.42f);
    c.Shape(
        Box(0, 88, 60, 150),
        [](Vec2 p) {
            float d = sdf::RoundedBox(p, {30, 122}, {22, 24}, 6.f);
            for (float x : {20.f, 30.f, 40.f})
                d = sdf::Subtract(d, sdf::RoundedBox(p, {x, 124}, {2.5f, 14}, 2.f));
            return d;
        },
        metal);
}

// A pink starfish with a happy face.
void PaintStarfishEgg(Canvas& c) {
    const Vec2 m = c.Center();
    // No turn here, unlike the starfish on the rocks, so the face sits upright with one arm
    // straight up.
    const auto star = Star(m, 56, 26, 0.f);
    ShapeStyle pink = Outlined(Color::Hex(0xff9ab0), Color::Hex(0xc2566e), 3.f);
    c.Shape(
        Box(0, 0, 120, 120), [&](Vec2 p) { return sdf::Polygon(p, star) - 5.f; }, pink,
        engine::DistanceKind::Exact);
    c.Circle(m + Vec2{-8, 10}, 7.f, Outlined(Color(1, 1, 1), Color(0.2f, 0.1f, 0.1f), 1.5f));
    c.Circle(m + Vec2{8, 10}, 7.f, Outlined(Color(1, 1, 1), Color(0.2f, 0.1f, 0.1f), 1.5f));
    // The pupils sit one pixel inward and one down from the middle of the eyes.
    c.Circle(m + Vec2{-7, 9}, 2.5f, Solid(Color(0.1f, 0.05f, 0.05f)));
    c.Circle(m + Vec2{7, 9}, 2.5f, Solid(Color(0.1f, 0.05f, 0.05f)));
    c.Shape(
        Box(m.x - 14, m.y - 14, m.x + 14, m.y + 2),
        [m](Vec2 p) {
            // A disc less a slightly larger one set 6 pixels higher leaves a crescent with its
            // ends up, a smile. In the middle it reaches from 11 to 6 pixels below the star's
            // centre.
            return sdf::Subtract(sdf::Circle(p, m + Vec2{0, -1}, 10.f),
                                 sdf::Circle(p, m + Vec2{0, 5}, 11.f));
        },
        Solid(Color(0.55f, 0.12f, 0.2f)));
}

// A giant mushroom, red with white spots, wearing a crown.
void PaintKingMushroom(Canvas& c) {
    c.RoundedRect(Box(54, 4, 96, 86), 14.f,
                  Outlined(Color(0.98f, 0.95f, 0.86f), Color(0.65f, 0.6f, 0.5f), 3.f));
    ShapeStyle cap = Vertical(Color::Hex(0xa31d1d), Color::Hex(0xf0503c), 70, 140, 75);
    cap.softness = 1.5f;
    cap.outlineWidth = 3.f;
    cap.outlineColor = Color::Hex(0x5e0d0d);
    c.Shape(
        Box(0, 60, 150, 146),
        [](Vec2 p) {
            // Keeps the part of the ellipse above y = 74, as for the small mushroom's cap. The
            // stem goes up to 86, and the cap painted over it hides its end.
            return sdf::Intersect(sdf::Ellipse(p, {75, 76}, {72, 62}), 74.f - p.y);
        },
        cap);
    for (Vec2 s : {Vec2{36, 100}, Vec2{75, 118}, Vec2{112, 98}, Vec2{58, 86}, Vec2{95, 84}})
        c.Circle(s, 8.f, Solid(Color(1, 1, 1, 0.95f)));
    ShapeStyle gold = Vertical(Color::Hex(0xc48a12), Color::Hex(0xffe27a), 132, 168, 75);
    gold.softness = 1.2f;
    gold.outlineWidth = 2.f;
    gold.outlineColor = Color::Hex(0x7a5208);
    c.Shape(
        Box(40, 126, 110, 170),
        [](Vec2 p) {
            // The band spans y = 132 to 148 and so overlaps the top of the cap at 138, which makes
            // the crown sit on it. The spikes start at 146, inside the band, and end at 166.
            float d = sdf::Box(p, {75, 140}, {26, 8});
            for (float x : {52.f, 75.f, 98.f})
                d = sdf::Union(d, sdf::Triangle(p, {x - 10, 146}, {x + 10, 146}, {x, 166}));
            return d;
        },
        gold);
    c.Circle({75, 141}, 4.f, Solid(Color(0.3f, 0.6f, 1.f)));
}

struct EggPicture {
    const char* name;
    int w, h;
    void (*paint)(Canvas&);
};
// The row's position is the numeric value of the EasterEggType, so rows must stay in the order of
// the enum. A count raised without a new row would leave an entry with a null name and a null
// painter.
const std::array<EggPicture, kEasterEggTypeCount> kEggs{{
    {"world.egg.imprint", 110, 130, PaintImprintEgg},
    {"world.egg.trident", 60, 160, PaintTrident},
    {"world.egg.chest", 140, 110, PaintChest},
    {"world.egg.islandhead", 90, 150, PaintIslandHead},
    {"world.egg.pineapple", 80, 150, PaintPineapple},
    {"world.egg.formula", 60, 130, PaintBottle},
    {"world.egg.spatula", 60, 150, PaintSpatula},
    {"world.egg.starfish", 120, 120, PaintStarfishEgg},
    {"world.egg.kingmushroom", 150, 170, PaintKingMushroom},
}};

size_t EggIndex(EasterEggType t) {
    // A value outside the enum's range is moved to the nearest end, so the result is a usable
    // index into kEggs.
    return static_cast<size_t>(std::clamp(static_cast<int>(t), 0, kEasterEggTypeCount - 1));
}

}  // namespace

const char* WorldPictures::LooseRockName(int shape) {
    static const char* names[RockShapes::kCount] = {
        "world.rockloose0", "world.rockloose1", "world.rockloose2", "world.rockloose3",
        "world.rockloose4", "world.rockloose5", "world.rockloose6", "world.rockloose7"};
    // A shape number beyond the table picks the nearest end: -1 gives the first name, 8 the last.
    // RockShapes clamps the same way, so a firm and a loose rock stay the same shape.
    return names[std::clamp(shape, 0, RockShapes::kCount - 1)];
}

const char* WorldPictures::EggName(EasterEggType type) {
    return kEggs[EggIndex(type)].name;
}

engine::Vec2 WorldPictures::EggSize(EasterEggType type) {
    const EggPicture& e = kEggs[EggIndex(type)];
    // Counts 100 pixels as one unit of length: the trident's 60 x 160 pixels become 0.6 x 1.6.
    return {static_cast<float>(e.w) / 100.f, static_cast<float>(e.h) / 100.f};
}

void WorldPictures::Define() {
    // One name stands for the whole set, so a second call returns at once. The name tested here
    // has to stay among those defined below.
    if (PictureLibrary::Has("world.ring")) return;
    for (int i = 0; i < RockShapes::kCount; ++i) {
        PictureLibrary::Define(RockShapes::PictureName(i), kRockPixels, kRockPixels,
                               [i](Canvas& c) { PaintRock(c, i, false); });
        PictureLibrary::Define(LooseRockName(i), kRockPixels, kRockPixels,
                               [i](Canvas& c) { PaintRock(c, i, true); });
    }
    PictureLibrary::Define("world.sponge", 128, 128, PaintSponge);
    // A pivot at the middle of the lower edge places and turns the picture by its foot; the
    // mushroom below uses the same.
    PictureLibrary::Define("world.weed", 72, 256, PaintWeed, {.pivot = {0.5f, 0.f}});
    PictureLibrary::Define("world.starfish", 128, 128, PaintStarfish);
    PictureLibrary::Define("world.imprint", 128, 128, PaintImprint);
    PictureLibrary::Define("world.mushroom", 150, 130, PaintMushroom, {.pivot = {0.5f, 0.f}});
    PictureLibrary::Define("world.toxic", 128, 128, PaintToxic);
    PictureLibrary::Define("world.toxic.glow", 128, 128, [](Canvas& c) {
        // The glow's radius of 64 is half the picture, so it fades out at the edges.
        c.Glow(c.Center(), 64.f, Color(0.45f, 1.f, 0.25f, 0.55f), 2.2f);
    });
    PictureLibrary::Define("world.turtle.body", 96, 110, PaintTurtleBody);
    PictureLibrary::Define("world.turtle.arm", 30, 50, [](Canvas& c) { PaintFlipper(c, 30, 50); },
                           {.pivot = {0.5f, 0.1f}});
    PictureLibrary::Define("world.turtle.leg", 26, 36, [](Canvas& c) { PaintFlipper(c, 26, 36); },
                           {.pivot = {0.5f, 0.1f}});
    PictureLibrary::Define("world.banner", 160, 80, PaintBanner);
    PictureLibrary::Define("world.fish", 340, 200, PaintFish);
    PictureLibrary::Define("world.fish.pupil", 48, 48, PaintPupil);
    PictureLibrary::Define("world.ring", 128, 128, PaintRing);
    PictureLibrary::Define("world.pebble", 32, 32, PaintPebble);
    for (const EggPicture& e : kEggs) PictureLibrary::Define(e.name, e.w, e.h, e.paint);
}
