// The engine's own pictures: neutral (white and grey) so tints give them their colours.
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Sdf.h"

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Paints the body, then a lit facet, then the dents, each blended over what is there. The seed
// fixes every irregularity, so the same seed, corner count and canvas size give the same rock.
void Rock(Canvas& c, uint32_t seed, int corners) {
    Vec2 centre = c.Center();
    Vec2 radius = c.Size() * 0.45f;
    auto outline = Canvas::IrregularOutline(centre, radius, corners, 0.22f, 0.35f, seed);
    ShapeStyle body;
    body.gradientFill = true;
    body.gradient = Gradient{{Color(1, 1, 1), 1.f},
                             {Color(0.78f, 0.8f, 0.84f), 0.45f},
                             {Color(0.6f, 0.62f, 0.68f), 0.f}};
    // t is 0 here and 1 at gradientTo, so the rock goes from dark at low y to white at high y,
    // leaning slightly to the right.
    body.gradientFrom = {centre.x, centre.y - radius.y};
    body.gradientTo = {centre.x + radius.x * 0.3f, centre.y + radius.y};
    body.softness = 1.5f;
    body.outlineWidth = 3.f;
    body.outlineColor = Color(0.5f, 0.52f, 0.58f);
    c.Polygon(outline, body);
    // A lit facet and a few dents give it volume.
    auto facet = Canvas::IrregularOutline(centre + Vec2{-radius.x * 0.2f, radius.y * 0.25f},
                                          radius * 0.45f, 7, 0.3f, 0.3f, seed + 11);
    ShapeStyle lit;
    lit.fill = Color(1, 1, 1, 0.18f);
    lit.softness = 6.f;
    c.Polygon(facet, lit);
    for (int i = 0; i < 3; ++i) {
        // Seeds 3 and 17 both leave 3 from the modulo, so rock and rock_small have their dents at
        // the same angles, 2.7, 4.5 and 6.3 radians; seed 29 leaves 1 and starts at 0.9.
        float a = static_cast<float>(seed % 7 + static_cast<uint32_t>(i) * 2) * 0.9f;
        Vec2 p = centre + Vec2{std::cos(a) * radius.x * 0.45f, std::sin(a) * radius.y * 0.4f};
        ShapeStyle dent;
        dent.fill = Color(0.35f, 0.37f, 0.42f, 0.35f);
        dent.softness = 3.f;
        c.Ellipse(p,
                  Vec2{radius.x * 0.08f, radius.y * 0.06f} * (1.f + 0.4f * static_cast<float>(i)),
                  dent);
    }
}
}  // namespace

void PictureLibrary::DefineBuiltins() {
    // "white" is defined first and stands for the whole set: once that name exists, a further call
    // defines nothing.
    if (Has("white")) return;
    Define("white", 4, 4, [](Canvas& c) { c.Fill(Color::White()); });

    // The soft edge spans 0.75 pixels either side of radius 62, so it ends at 62.75, within the
    // half size of 64.
    Define("circle", 128, 128, [](Canvas& c) { c.Circle(c.Center(), 62.f, {.softness = 1.5f}); });
    Define("square", 64, 64, [](Canvas& c) {
        c.RoundedRect({{1, 1}, {63, 63}}, 0.f, {.softness = 1.f});
    });
    Define("rounded_rect", 96, 96, [](Canvas& c) {
        c.RoundedRect({{2, 2}, {94, 94}}, 24.f, {.softness = 1.5f});
    });
    // A soft dot for particles: bright middle, smooth fade to nothing.
    Define("particle", 64, 64, [](Canvas& c) {
        c.Glow(c.Center(), 32.f, Color::White(), 1.6f);
        // Softness 10 spreads the edge 5 pixels either way from radius 7: full strength up to 2
        // pixels from the centre, half at 7, gone at 12.
        c.Circle(c.Center(), 7.f, {.fill = Color(1, 1, 1, 0.6f), .softness = 10.f});
    });
    Define("glow", 128, 128, [](Canvas& c) { c.Glow(c.Center(), 64.f, Color::White(), 2.4f); });
    Define("ring", 128, 128, [](Canvas& c) {
        Vec2 m = c.Center();
        // The absolute value folds the disc's distance about its edge, leaving a band between
        // radii 49 and 59. Distances are positive in the hole as well, so the glow falls inwards
        // too.
        c.Shape({{0, 0}, {128, 128}},
                [m](Vec2 p) { return std::fabs(sdf::Circle(p, m, 54.f)) - 5.f; },
                {.softness = 1.5f, .glowRadius = 8.f, .glowColor = Color(1, 1, 1, 0.5f)});
    });
    Define("bubble", 64, 64, [](Canvas& c) {
        Vec2 m = c.Center();
        c.Circle(m, 28.f,
                 {.fill = Color(1, 1, 1, 0.12f),
                  .softness = 1.5f,
                  .outlineWidth = 2.5f,
                  .outlineColor = Color(1, 1, 1, 0.85f)});
        c.Ellipse(m + Vec2{-9, 10}, {7, 4.5f}, {.fill = Color(1, 1, 1, 0.9f), .softness = 2.f});
    });
    // The plankton: a glowing cell with a bright nucleus and a fringe of cilia.
    Define("plankton", 128, 128, [](Canvas& c) {
        Vec2 m = c.Center();
        c.Glow(m, 64.f, Color(1, 1, 1, 0.55f), 2.2f);
        c.SetMode(PaintMode::Over);
        for (int i = 0; i < 14; ++i) {
            float a = static_cast<float>(i) * 2.f * kPi / 14.f;
            Vec2 d{std::cos(a), std::sin(a)};
            // Each hair starts on the cell's radius of 22; the cell is drawn afterwards and paints
            // over the rounded inner ends.
            c.Capsule(m + d * 22.f, m + d * 31.f, 1.6f,
                      {.fill = Color(1, 1, 1, 0.7f), .softness = 1.2f});
        }
        ShapeStyle cell;
        cell.gradientFill = true;
        cell.radialGradient = true;
        cell.gradient = Gradient{
            {Color(1, 1, 1, 1), 0.f}, {Color(1, 1, 1, 0.85f), 0.6f}, {Color(1, 1, 1, 0.55f), 1.f}};
        cell.gradientFrom = m;
        // A radial gradient uses only the distance between its two points, so 22 puts t = 1 on the
        // cell's edge.
        cell.gradientTo = m + Vec2{22, 0};
        cell.softness = 1.5f;
        c.Circle(m, 22.f, cell);
        c.Circle(m + Vec2{4, 4}, 8.f, {.fill = Color(1, 1, 1, 1), .softness = 4.f});
    });
    Define("rock", 256, 200, [](Canvas& c) { Rock(c, 3, 13); });
    Define("rock_small", 128, 112, [](Canvas& c) { Rock(c, 17, 10); });
    Define("rock_tall", 160, 256, [](Canvas& c) { Rock(c, 29, 12); });
    // A fish facing right: body and tail joined smoothly, a fin, an eye cut out.
    Define("fish", 192, 112, [](Canvas& c) {
        auto dist = [](Vec2 p) {
            float body = sdf::Ellipse(p, {108, 56}, {62, 34});
            float tail = sdf::Triangle(p, {54, 56}, {8, 96}, {14, 16});
            float fin = sdf::Triangle(p, {88, 86}, {120, 86}, {92, 108});
            float d = sdf::SmoothUnion(body, tail, 10.f);
            d = sdf::SmoothUnion(d, fin, 6.f);
            // The eye is subtracted last so that it cuts through the joined body; a part united
            // after it could fill the hole again.
            return sdf::Subtract(d, sdf::Circle(p, {146, 64}, 6.f));
        };
        ShapeStyle st;
        st.gradientFill = true;
        st.gradient = Gradient{{Color(0.72f, 0.74f, 0.8f), 0.f}, {Color(1, 1, 1), 1.f}};
        st.gradientFrom = {100, 20};
        st.gradientTo = {100, 92};
        st.softness = 1.5f;
        // The bounds must hold every part, because Canvas::Plan limits the painted area by them:
        // the tail reaches x = 8 and y = 16, the body x = 170, the fin y = 108.
        c.Shape({{8, 16}, {172, 108}}, dist, st);
    });
    // A baby turtle seen from above, head up.
    Define("turtle", 160, 176, [](Canvas& c) {
        ShapeStyle limb{.fill = Color(0.82f, 0.84f, 0.86f), .softness = 1.5f};
        // Limbs and head come before the shell, which then covers the places where they join it.
        c.Ellipse({40, 118}, {26, 12}, limb);
        c.Ellipse({120, 118}, {26, 12}, limb);
        c.Ellipse({50, 44}, {18, 9}, limb);
        c.Ellipse({110, 44}, {18, 9}, limb);
        c.Circle({80, 150}, 17.f, limb);
        ShapeStyle shell;
        shell.gradientFill = true;
        shell.radialGradient = true;
        shell.gradient = Gradient{{Color(1, 1, 1), 0.f}, {Color(0.74f, 0.76f, 0.8f), 1.f}};
        shell.gradientFrom = {76, 96};
        shell.gradientTo = {76 + 50, 96};
        shell.softness = 1.5f;
        shell.outlineWidth = 3.f;
        shell.outlineColor = Color(0.55f, 0.57f, 0.62f);
        c.Ellipse({80, 88}, {46, 54}, shell);
        // Plates of the shell.
        ShapeStyle plate{.fill = Color(0, 0, 0, 0),
                         .softness = 1.2f,
                         .outlineWidth = 2.f,
                         .outlineColor = Color(0.55f, 0.57f, 0.62f, 0.8f)};
        auto hexAt = [](Vec2 centre, float r) {
            std::vector<Vec2> v;
            for (int k = 0; k < 6; ++k) {
                // Corners at multiples of 60 degrees leave flat sides facing 30, 90, 150 and so
                // on, the directions in which the loop below sets the outer plates around the
                // middle one.
                float a = static_cast<float>(k) * kPi / 3.f;
                v.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
            }
            return v;
        };
        c.Polygon(hexAt({80, 90}, 15.f), plate);
        for (int i = 0; i < 6; ++i) {
            float a = static_cast<float>(i) * kPi / 3.f + kPi / 6.f;
            c.Polygon(hexAt({80 + std::cos(a) * 27.f, 90 + std::sin(a) * 31.f}, 12.f), plate);
        }
        c.Circle({74, 156}, 2.5f, {.fill = Color(0.2f, 0.22f, 0.26f), .softness = 1.f});
        c.Circle({86, 156}, 2.5f, {.fill = Color(0.2f, 0.22f, 0.26f), .softness = 1.f});
    });
    // A strand of sea grass, for background scenery.
    Define("seaweed", 64, 256, [](Canvas& c) {
        std::vector<Vec2> pts;
        for (int i = 0; i <= 16; ++i) {
            float t = static_cast<float>(i) / 16.f;
            pts.push_back({32 + std::sin(t * 5.f) * 10.f - 7.f * (1 - t), 4 + t * 246});
        }
        // The right edge runs back down so that the points form one closed loop; going up again
        // would make the outline cross itself. The gap between the edges is 14 * (1 - t) + 1, from
        // 15 pixels at the base to 1 at the tip.
        for (int i = 16; i >= 0; --i) {
            float t = static_cast<float>(i) / 16.f;
            pts.push_back({32 + std::sin(t * 5.f) * 10.f + 7.f * (1 - t) + 1.f, 4 + t * 246});
        }
        c.Polygon(pts, {.softness = 1.5f});
    });
}

}  // namespace engine
