/*
 * Paints each menu picture from simple shapes and registers it under its name with a size in
 * pixels. Define runs five group functions, and each of them hands PictureLibrary one painter per
 * picture; the painters capture nothing, so they depend on no outside state. Coordinates are
 * picture pixels with y growing upward, so larger y values are nearer the top. Within a painter
 * the order matters: later shapes cover earlier ones, and holes are cut by switching the canvas to
 * erase mode after the body is painted.
 */
#include "ui/UIPictures.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Sdf.h"
#include "ui/PictureBrushes.h"

using engine::Canvas;
using engine::Color;
using engine::Gradient;
using engine::PaintMode;
using engine::PictureLibrary;
using engine::Rect;
using engine::ShapeStyle;
using engine::Vec2;
namespace sdf = engine::sdf;
using brushes::kCyan;
using brushes::kNavy;
using brushes::Ring;
using brushes::Solid;
using brushes::Star;
using brushes::Vertical;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The rest of the menus' palette (navy and cyan are the brushes'): a warm amber call to action
// that stands out against the blue water.
constexpr Color kTeal = Color::Hex(0x1597ab);
constexpr Color kAmberTop = Color::Hex(0xffc76b);
constexpr Color kAmberBottom = Color::Hex(0xff8f45);
constexpr Color kAlert = Color::Hex(0xff4d6d);

// A pill filling the picture but for a margin, optionally with a soft light along its top.
void Pill(Canvas& c, ShapeStyle body, float margin, bool lit) {
    // The radius is half the body's height, which turns both ends into half circles: a 320 x 80
    // picture with margin 4 gives a 312 x 72 body and radius 36.
    Rect r{{margin, margin}, {c.Size().x - margin, c.Size().y - margin}};
    float radius = r.Size().y * 0.5f;
    c.RoundedRect(r, radius, body);
    if (!lit) return;
    // The light stays in the upper half and clear of the round ends. For that same body it runs
    // from x 32.8 to 287.2 and from y 51.52 to 68.8.
    Rect band{{r.min.x + radius * 0.8f, r.Center().y + r.Size().y * 0.16f},
              {r.max.x - radius * 0.8f, r.max.y - r.Size().y * 0.1f}};
    c.RoundedRect(band, band.Size().y * 0.5f, Solid(Color(1, 1, 1, 0.13f), 6.f));
}

// A rounded panel: translucent navy with a thin lit edge and a soft light from the top.
void Panel(Canvas& c, float radius) {
    // The margin keeps the body away from the picture's edge, so the glow of 5 has room to fade.
    const float m = 6;
    Rect r{{m, m}, {c.Size().x - m, c.Size().y - m}};
    ShapeStyle body = Vertical(r, Color::Hex(0x071a33, 0.94f), Color::Hex(0x103a63, 0.94f));
    body.outlineWidth = 2.5f;
    body.outlineColor = kCyan.WithAlpha(0.75f);
    body.glowRadius = 5.f;
    body.glowColor = kCyan.WithAlpha(0.25f);
    c.RoundedRect(r, radius, body);
}

// The mode belongs to the canvas and stays set for every shape that follows, so each painter that
// calls this calls Over before it ends.
void Erase(Canvas& c) {
    c.SetMode(PaintMode::Erase);
}
// Has to come before any shape that should show again after a cut, such as the arrow head of the
// replay icon.
void Over(Canvas& c) {
    c.SetMode(PaintMode::Over);
}

void Buttons() {
    PictureLibrary::Define(UIPictures::kButtonPrimary, 320, 80, [](Canvas& c) {
        // The same rectangle that Pill works out from margin 4, repeated here so the gradient
        // spans exactly the body. Change the picture's size or the margin and this must change
        // too.
        Rect r{{4, 4}, {316, 76}};
        ShapeStyle body = Vertical(r, kAmberBottom, kAmberTop);
        body.outlineWidth = 2.f;
        body.outlineColor = Color::Hex(0xfff1d6);
        body.glowRadius = 4.f;
        body.glowColor = kAmberTop.WithAlpha(0.45f);
        Pill(c, body, 4, true);
    });
    PictureLibrary::Define(UIPictures::kButtonSecondary, 320, 80, [](Canvas& c) {
        ShapeStyle body = Solid(kNavy.WithAlpha(0.88f));
        body.outlineWidth = 3.f;
        body.outlineColor = kCyan;
        Pill(c, body, 4, false);
    });
    PictureLibrary::Define(UIPictures::kButtonSelected, 320, 80, [](Canvas& c) {
        Rect r{{4, 4}, {316, 76}};
        ShapeStyle body = Vertical(r, kTeal, Color::Hex(0x3fd4e0));
        body.outlineWidth = 3.f;
        body.outlineColor = Color::Hex(0xc9fbff);
        body.glowRadius = 4.f;
        body.glowColor = kCyan.WithAlpha(0.5f);
        Pill(c, body, 4, true);
    });
    PictureLibrary::Define(UIPictures::kButtonRound, 128, 128, [](Canvas& c) {
        ShapeStyle body = Solid(kNavy.WithAlpha(0.88f));
        body.outlineWidth = 4.f;
        body.outlineColor = kCyan;
        body.glowRadius = 5.f;
        body.glowColor = kCyan.WithAlpha(0.3f);
        // Radius 56 around the centre at 64 leaves 8 pixels on each side for the glow.
        c.Circle(c.Center(), 56.f, body);
    });
}

void Panels() {
    // The corner radius is in pixels, not a share of the size, so lower panels are given a smaller
    // one: 26 at height 320, 18 at height 80.
    PictureLibrary::Define(UIPictures::kPanel, 256, 320, [](Canvas& c) { Panel(c, 26); });
    PictureLibrary::Define(UIPictures::kPanelWide, 320, 192, [](Canvas& c) { Panel(c, 24); });
    PictureLibrary::Define(UIPictures::kBanner, 360, 80, [](Canvas& c) { Panel(c, 18); });
    PictureLibrary::Define(UIPictures::kRow, 300, 50, [](Canvas& c) {
        c.RoundedRect({{2, 2}, {298, 48}}, 12.f, Solid());
    });
    PictureLibrary::Define(UIPictures::kBarBack, 320, 24, [](Canvas& c) {
        ShapeStyle s = Solid(Color::Hex(0x04101f, 0.9f));
        s.outlineWidth = 2.f;
        s.outlineColor = kCyan.WithAlpha(0.6f);
        // Height 22 with radius 11 makes the ends fully round.
        c.RoundedRect({{1, 1}, {319, 23}}, 11.f, s);
    });
    PictureLibrary::Define(UIPictures::kBarFill, 320, 24, [](Canvas& c) {
        // Inset 2 pixels from the track on all sides (3 against 1, 317 against 319), so the
        // track's edge still shows around the fill when both are drawn at the same size and place.
        Rect r{{3, 3}, {317, 21}};
        ShapeStyle s = Vertical(r, kAmberBottom, kAmberTop);
        c.RoundedRect(r, 9.f, s);
    });
}

void Decoration() {
    // A round soft light, stretched into a wide glow behind the title.
    PictureLibrary::Define(UIPictures::kTitleGlow, 128, 128,
                           [](Canvas& c) { c.Glow(c.Center(), 64.f, Color(1, 1, 1, 0.9f), 1.6f); });
    // The studio's mark on the splash: a ring of sea light holding a rolling wave, and the
    // plankton dashing up out of it with its trail of three beads.
    PictureLibrary::Define(UIPictures::kLogo, 192, 192, [](Canvas& c) {
        const Vec2 m = c.Center();
        // Radius 96 is half the picture, so the light fades out just at its edges.
        c.Glow(m, 96.f, kCyan.WithAlpha(0.35f), 1.8f);
        ShapeStyle ring = Solid(kNavy.WithAlpha(0.55f), 2.f);
        ring.outlineWidth = 6.f;
        ring.outlineColor = Color::Hex(0xdffcff, 0.9f);
        c.Circle(m, 72.f, ring);
        // Two waves: a bright crest and a fainter swell under it, drawn as chains of capsules
        // along a sine.
        auto wave = [&](float y, float amplitude, float phase, float halfWidth, float thickness,
                        Color color) {
            // 24 segments need 25 points, hence the loop's inclusive end. Neighbouring capsules
            // share a point, and their round ends close the bends.
            constexpr int kSegments = 24;
            Vec2 previous{};
            for (int i = 0; i <= kSegments; ++i) {
                const float u = static_cast<float>(i) / kSegments;
                const float x = -halfWidth + 2.f * halfWidth * u;
                // One full sine period across the width. For the bright wave's first point, u is 0
                // and the offset is x -56, y -14 + 9 * sin(0.2), about -12.2, which lands near
                // (40, 83.8).
                const Vec2 p = m + Vec2{x, y + amplitude * std::sin(u * 2.f * kPi + phase)};
                // The first point has no predecessor; without this test a stroke would run in from
                // the picture's corner at (0, 0).
                if (i > 0) c.Capsule(previous, p, thickness, Solid(color, 1.5f));
                previous = p;
            }
        };
        // The faint wave goes first so the bright one lies over it. It is also narrower, since the
        // ring is narrower lower down: about 65 to each side at y -30 against 70 at y -14.
        wave(-30.f, 7.f, 0.6f, 50.f, 3.f, kTeal.WithAlpha(0.9f));
        wave(-14.f, 9.f, 0.2f, 56.f, 5.f, kCyan);
        // The trail, then the cell.
        const Vec2 cell = m + Vec2{10.f, 26.f};
        // Points down and to the left with a length of almost 1, so the factors in the loop below
        // are close to distances in pixels.
        const Vec2 back = Vec2{-0.55f, -0.83f};
        // Radii from the cell outward. The beads sit about 30, 47 and 64 pixels away, with alpha
        // 0.75, 0.55 and 0.35, so the trail shrinks and fades together.
        const float beads[] = {9.f, 6.5f, 4.5f};
        for (int i = 0; i < 3; ++i)
            c.Circle(cell + back * (30.f + 17.f * static_cast<float>(i)), beads[i],
                     Solid(Color::Hex(0xb8fbff, 0.75f - 0.2f * static_cast<float>(i)), 2.f));
        c.Glow(cell, 40.f, Color::Hex(0xb8fbff, 0.7f), 2.f);
        ShapeStyle body;
        body.gradientFill = true;
        body.radialGradient = true;
        body.gradient = Gradient{
            {Color::Hex(0xffffff), 0.f}, {Color::Hex(0xb8fbff), 0.5f}, {Color::Hex(0x2cc3d3), 1.f}};
        // The gradient's centre is moved up and to the left of the cell's, which makes the cell
        // look lit from there. Only the distance of 24 between the two points matters, as it sets
        // how far the colours spread.
        body.gradientFrom = cell + Vec2{-5, 6};
        body.gradientTo = cell + Vec2{-5 + 24, 6};
        body.softness = 2.f;
        c.Circle(cell, 18.f, body);
        c.Circle(cell + Vec2{-6, 7}, 5.f, Solid(Color(1, 1, 1, 0.85f), 3.f));
    });
    PictureLibrary::Define(UIPictures::kAlertDot, 48, 48, [](Canvas& c) {
        ShapeStyle s = Solid(kAlert);
        s.outlineWidth = 4.f;
        s.outlineColor = Color::White();
        c.Circle(c.Center(), 21.f, s);
    });
    // A pointing hand, light with a soft dark rim so it reads over the water.
    PictureLibrary::Define(UIPictures::kHand, 128, 160, [](Canvas& c) {
        ShapeStyle s = Solid(Color::Hex(0xf4fbff));
        s.glowRadius = 6.f;
        s.glowColor = Color(0, 0, 0, 0.35f);
        const float fingers[3][2] = {{58, 74}, {78, 70}, {96, 62}};
        // The folded fingers start at y 56, inside the palm painted below, so no gap shows. With
        // radius 10 their tops reach 94, 90 and 82, above the palm's 80.
        for (const auto& f : fingers) c.Capsule({f[0], 56}, {f[0], f[1] + 10}, 10.f, s);
        c.Capsule({38, 150}, {38, 70}, 12.f, s);  // the pointing finger
        c.RoundedRect({{26, 12}, {108, 80}}, 22.f, s);
        c.Capsule({20, 78}, {14, 46}, 10.f, s);  // the thumb
        ShapeStyle nail = Solid(Color::Hex(0xc9dbe6), 2.f);
        c.Ellipse({38, 140}, {6, 7}, nail);
    });
    PictureLibrary::Define(UIPictures::kTouchRing, 96, 96, [](Canvas& c) {
        ShapeStyle s = Solid();
        s.glowRadius = 6.f;
        s.glowColor = Color(1, 1, 1, 0.4f);
        Ring(c, c.Center(), 36.f, 5.f, s);
    });
    PictureLibrary::Define(UIPictures::kArrowUp, 96, 160, [](Canvas& c) {
        ShapeStyle s = Solid();
        s.glowRadius = 6.f;
        s.glowColor = Color(1, 1, 1, 0.35f);
        // The shaft ends inside the head, whose base is at y 104, so the round cap at 119 is
        // hidden and the two join.
        c.Capsule({48, 14}, {48, 110}, 9.f, s);
        const Vec2 head[3] = {{16, 104}, {80, 104}, {48, 150}};
        c.Polygon(head, s);
    });
}

void IconsRun() {
    PictureLibrary::Define(UIPictures::kIconPause, 96, 96, [](Canvas& c) {
        c.RoundedRect({{26, 20}, {42, 76}}, 5.f, Solid());
        c.RoundedRect({{54, 20}, {70, 76}}, 5.f, Solid());
    });
    PictureLibrary::Define(UIPictures::kIconPlay, 96, 96, [](Canvas& c) {
        // Set right of centre on purpose: the box from 30 to 80 is centred on 55, but the
        // triangle's centre of mass is at about 46.7, close to the icon's middle.
        const Vec2 p[3] = {{30, 18}, {30, 78}, {80, 48}};
        c.Polygon(p, Solid(Color::White(), 2.f));
    });
    PictureLibrary::Define(UIPictures::kIconReplay, 96, 96, [](Canvas& c) {
        Vec2 m = c.Center();
        Ring(c, m, 28.f, 6.f, Solid());
        Erase(c);
        // A wedge from the ring's centre to beyond the picture's right edge, so it cuts right
        // through the band, from about 6 degrees below the horizontal to 27 above.
        const Vec2 gap[3] = {m, {m.x + 60, m.y + 30}, {m.x + 60, m.y - 6}};
        c.Polygon(gap, Solid(Color::White(), 1.f));
        Over(c);
        const Vec2 head[3] = {{60, 58}, {90, 58}, {75, 36}};
        c.Polygon(head, Solid());
    });
    PictureLibrary::Define(UIPictures::kIconHome, 96, 96, [](Canvas& c) {
        const Vec2 roof[3] = {{10, 50}, {86, 50}, {48, 86}};
        c.Polygon(roof, Solid());
        // The walls rise to 54, past the roof's base at 50, so no seam shows. The door cut below
        // starts at the walls' foot, y 14, which leaves it open at the bottom.
        c.RoundedRect({{22, 14}, {74, 54}}, 4.f, Solid());
        Erase(c);
        c.RoundedRect({{40, 14}, {56, 38}}, 3.f, Solid());
        Over(c);
    });
    PictureLibrary::Define(UIPictures::kIconShare, 96, 96, [](Canvas& c) {
        Vec2 a{26, 48}, b{70, 74}, d{70, 22};
        c.Capsule(a, b, 4.f, Solid());
        c.Capsule(a, d, 4.f, Solid());
        // The dots come after the rods and cover their ends.
        for (Vec2 p : {a, b, d}) c.Circle(p, 12.f, Solid());
    });
    PictureLibrary::Define(UIPictures::kIconVideo, 96, 96, [](Canvas& c) {
        c.RoundedRect({{10, 22}, {86, 74}}, 12.f, Solid());
        Erase(c);
        const Vec2 p[3] = {{38, 34}, {38, 62}, {62, 48}};
        c.Polygon(p, Solid());
        Over(c);
    });
    PictureLibrary::Define(UIPictures::kIconLock, 96, 96, [](Canvas& c) {
        Vec2 m{48, 58};
        c.Shape(
            Rect::FromCenter(m, {28, 28}),
            [m](Vec2 p) {
                // Taking the absolute distance to a circle of radius 20 and subtracting 6 gives a
                // band from radius 14 to 26. The body painted next reaches y 56 and hides the
                // lower part, so only the shackle's arch shows.
                float ring = std::fabs(sdf::Circle(p, m, 20.f)) - 6.f;
                return p.y < m.y ? std::max(ring, std::fabs(p.x - m.x) - 26.f) : ring;
            },
            Solid());
        c.RoundedRect({{20, 10}, {76, 56}}, 8.f, Solid());
        Erase(c);
        c.Circle({48, 38}, 7.f, Solid());
        c.Capsule({48, 34}, {48, 22}, 3.5f, Solid());
        Over(c);
    });
    PictureLibrary::Define(UIPictures::kIconCheck, 96, 96, [](Canvas& c) {
        // Both strokes meet at (40, 26), where their round ends form the corner.
        c.Capsule({18, 50}, {40, 26}, 8.f, Solid());
        c.Capsule({40, 26}, {80, 72}, 8.f, Solid());
    });
    PictureLibrary::Define(UIPictures::kIconTurtle, 96, 96, [](Canvas& c) {
        ShapeStyle s = Solid();
        for (Vec2 f : {Vec2{24, 66}, Vec2{72, 66}, Vec2{24, 30}, Vec2{72, 30}})
            c.Ellipse(f, {12, 8}, s);
        c.Circle({48, 84}, 9.f, s);  // the head
        c.Ellipse({48, 48}, {26, 30}, s);
        Erase(c);
        ShapeStyle groove = Solid(Color(1, 1, 1, 0.7f), 1.5f);
        Ring(c, {48, 48}, 13.f, 2.f, groove);
        // The seams start on the ring's line, 13 above and below the shell's centre, and with
        // their round ends reach the shell's edge at y 78 and 20 - 2 = 18.
        c.Capsule({48, 61}, {48, 76}, 2.f, groove);
        c.Capsule({48, 35}, {48, 20}, 2.f, groove);
        Over(c);
    });
    PictureLibrary::Define(UIPictures::kIconWarning, 96, 96, [](Canvas& c) {
        ShapeStyle s = Solid();
        c.Shape(
            {{4, 4}, {92, 92}},
            [](Vec2 p) {
                // Subtracting 4 grows the triangle by 4 pixels and rounds its corners. It then
                // spans 8 to 88 across and 8 to 90 up, which must stay inside the bounds given to
                // Shape.
                return sdf::Triangle(p, {12, 12}, {84, 12}, {48, 86}) - 4.f;
            },
            s);
        Erase(c);
        c.Capsule({48, 36}, {48, 62}, 5.f, Solid());
        c.Circle({48, 24}, 5.5f, Solid());
        Over(c);
    });
}

void IconsMenu() {
    PictureLibrary::Define(UIPictures::kIconBadge, 96, 96, [](Canvas& c) {
        // The ribbons' tips at y 44 lie under the disc, whose lowest point is 28, so the disc has
        // to be painted after them.
        const Vec2 left[3] = {{28, 6}, {46, 6}, {40, 44}};
        const Vec2 right[3] = {{50, 6}, {68, 6}, {56, 44}};
        c.Polygon(left, Solid(Color(1, 1, 1, 0.85f)));
        c.Polygon(right, Solid(Color(1, 1, 1, 0.85f)));
        c.Circle({48, 58}, 30.f, Solid());
        Erase(c);
        auto star = Star({48, 58}, 18.f, 8.f, 5);
        c.Polygon(star, Solid());
        Over(c);
    });
    PictureLibrary::Define(UIPictures::kIconChallenge, 96, 96, [](Canvas& c) {
        auto star = Star({48, 46}, 44.f, 19.f, 5);
        c.Polygon(star, Solid(Color::White(), 2.f));
    });
    PictureLibrary::Define(UIPictures::kIconMore, 96, 96, [](Canvas& c) {
        for (float x : {22.f, 48.f, 74.f}) c.Circle({x, 48}, 9.f, Solid());
    });
    PictureLibrary::Define(UIPictures::kIconTrophy, 96, 96, [](Canvas& c) {
        ShapeStyle s = Solid();
        c.Shape(
            {{20, 36}, {76, 86}},
            [](Vec2 p) {
                // The box and the ellipse are both 26 wide to each side, so the straight walls run
                // into the round bottom without a step. The box covers y 54 to 86, the ellipse
                // reaches down to 36.
                float cup = sdf::RoundedBox(p, {48, 70}, {26, 16}, 4.f);
                float bowl = sdf::Ellipse(p, {48, 56}, {26, 20});
                return sdf::Union(cup, bowl);
            },
            s);
        Ring(c, {22, 66}, 10.f, 3.5f, s);
        Ring(c, {74, 66}, 10.f, 3.5f, s);
        // The stem overlaps the bowl above (from y 36) and the foot below (up to 24), which keeps
        // the trophy in one piece.
        c.RoundedRect({{42, 22}, {54, 40}}, 2.f, s);
        c.RoundedRect({{28, 10}, {68, 24}}, 4.f, s);
    });
    PictureLibrary::Define(UIPictures::kIconGear, 96, 96, [](Canvas& c) {
        Vec2 m = c.Center();
        c.Shape(
            {{0, 0}, {96, 96}},
            [m](Vec2 p) {
                Vec2 d = p - m;
                float a = std::atan2(d.y, d.x);
                // Eight teeth, one per period of the cosine. Scaling by 3 and clamping flattens
                // the tips and the valleys: at angle 0 the value is 1 and the radius 40, at 22.5
                // degrees it is -1 and the radius 28.
                float teeth = std::clamp(std::cos(a * 8.f) * 3.f, -1.f, 1.f);
                float body = d.Length() - (34.f + teeth * 6.f);
                return sdf::Subtract(body, sdf::Circle(p, m, 13.f));
            },
            Solid());
    });
    PictureLibrary::Define(UIPictures::kIconPalette, 96, 96, [](Canvas& c) {
        c.Ellipse({48, 48}, {40, 34}, Solid());
        Erase(c);
        for (Vec2 p : {Vec2{30, 60}, Vec2{48, 68}, Vec2{66, 60}, Vec2{68, 40}})
            c.Circle(p, 7.f, Solid());
        c.Circle({34, 34}, 10.f, Solid());
        Over(c);
    });
    PictureLibrary::Define(UIPictures::kIconShop, 96, 96, [](Canvas& c) {
        Vec2 m{48, 62};
        c.Shape(
            Rect::FromCenter(m, {24, 24}),
            [m](Vec2 p) {
                float ring = std::fabs(sdf::Circle(p, m, 16.f)) - 4.f;
                // A large distance counts as far outside, so nothing is painted below the centre
                // line and a half ring is left. Its cut ends at y 62 are hidden by the bag, which
                // reaches 64.
                return p.y < m.y ? 1e3f : ring;
            },
            Solid());
        c.RoundedRect({{16, 10}, {80, 64}}, 8.f, Solid());
    });
    // Endless mode: an infinity loop; Gate run: a gate of two posts and an arch.
    PictureLibrary::Define(UIPictures::kIconInfinity, 96, 96, [](Canvas& c) {
        Ring(c, {30, 48}, 15.f, 5.f, Solid());
        Ring(c, {66, 48}, 15.f, 5.f, Solid());
    });
    PictureLibrary::Define(UIPictures::kIconGate, 96, 96, [](Canvas& c) {
        Vec2 m{48, 50};
        c.Shape(
            Rect::FromCenter(m, {36, 36}),
            [m](Vec2 p) {
                // The band's middle line has radius 28, so the arch comes down at x 20 and 76,
                // exactly on the posts. Its half width of 5 equals their radius, which keeps the
                // outline even.
                float ring = std::fabs(sdf::Circle(p, m, 28.f)) - 5.f;
                return p.y < m.y ? 1e3f : ring;
            },
            Solid());
        c.Capsule({20, 14}, {20, 50}, 5.f, Solid());
        c.Capsule({76, 14}, {76, 50}, 5.f, Solid());
    });
}

}  // namespace

void UIPictures::Define() {
    // One name stands for the whole set, because Buttons registers it on the first call. Keep it
    // among the pictures defined below, or repeated calls would define everything again.
    if (PictureLibrary::Has(kButtonPrimary)) return;
    Buttons();
    Panels();
    Decoration();
    IconsRun();
    IconsMenu();
}
