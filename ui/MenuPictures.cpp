/*
 * Paints the menu sprites in code and registers each with PictureLibrary. Define is the entry
 * point: its guard lets the work run once, then Controls paints the panels, marks and knob, and
 * Icons the symbols. Each registration gives a name, a pixel size and a lambda that draws on the
 * canvas it is handed. Coordinates are pixels with y growing upwards. The ring, the shine and the
 * sound waves are given as distance functions, negative inside the shape.
 */
#include "ui/MenuPictures.h"

#include <cmath>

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
using brushes::Solid;
using brushes::Vertical;

namespace {

// A rounded panel of solid navy with a lit cyan edge: nothing below shows through it.
void OpaquePanel(Canvas& c, float radius) {
    // The margin leaves room for the 5 pixel glow outside the edge: on the 320 by 192 panel the
    // body is 308 by 180.
    const float m = 6;
    Rect r{{m, m}, {c.Size().x - m, c.Size().y - m}};
    ShapeStyle body = Vertical(r, Color::Hex(0x071a33), Color::Hex(0x103a63));
    body.outlineWidth = 2.5f;
    body.outlineColor = kCyan;
    body.glowRadius = 5.f;
    body.glowColor = Color(0, 0, 0, 0.45f);
    c.RoundedRect(r, radius, body);
}

void Controls() {
    PictureLibrary::Define(MenuPictures::kPanelOpaque, 320, 192,
                           [](Canvas& c) { OpaquePanel(c, 24); });
    PictureLibrary::Define(MenuPictures::kBannerOpaque, 360, 80,
                           [](Canvas& c) { OpaquePanel(c, 18); });
    // A rounded box with a lit cyan edge; the mark is a separate picture shown over it.
    PictureLibrary::Define(MenuPictures::kCheckBox, 96, 96, [](Canvas& c) {
        ShapeStyle s = Solid(Color::Hex(0x04101f, 0.9f));
        s.outlineWidth = 4.f;
        s.outlineColor = kCyan;
        s.glowRadius = 4.f;
        s.glowColor = kCyan.WithAlpha(0.3f);
        c.RoundedRect({{8, 8}, {88, 88}}, 16.f, s);
    });
    PictureLibrary::Define(MenuPictures::kCheckMark, 96, 96, [](Canvas& c) {
        ShapeStyle s = Solid(Color::Hex(0xffc76b));
        // Both strokes meet at {42, 30}, the lowest point of the mark, so that point has to move
        // in both.
        c.Capsule({24, 50}, {42, 30}, 8.f, s);
        c.Capsule({42, 30}, {74, 70}, 8.f, s);
    });
    // The ring that sits on the chosen frame rate.
    PictureLibrary::Define(MenuPictures::kChoiceMark, 96, 96, [](Canvas& c) {
        ShapeStyle s = Solid(Color::Hex(0xffc76b));
        s.glowRadius = 5.f;
        s.glowColor = Color::Hex(0xffc76b, 0.5f);
        c.Shape(
            {{2, 2}, {94, 94}},
            [](Vec2 p) {
                // The absolute distance less 4 turns the filled box into a band 8 wide along its
                // edge: the box spans 10 to 86, the ring's outer side 6 to 90.
                return std::fabs(sdf::RoundedBox(p, {48, 48}, {38, 38}, 14.f)) - 4.f;
            },
            s);
    });
    PictureLibrary::Define(MenuPictures::kKnob, 96, 96, [](Canvas& c) {
        ShapeStyle s;
        s.gradientFill = true;
        s.radialGradient = true;
        s.gradient = Gradient::Between(Color::Hex(0xfff1d6), Color::Hex(0xff8f45));
        // The bright point lies up and left of the knob's centre {48, 48}; the second point sets
        // the gradient's reach, 44, which ends close to the far rim.
        s.gradientFrom = {40, 56};
        s.gradientTo = {40 + 44, 56};
        s.outlineWidth = 3.f;
        s.outlineColor = Color::White();
        s.glowRadius = 6.f;
        s.glowColor = Color(0, 0, 0, 0.35f);
        s.softness = 1.5f;
        c.Circle(c.Center(), 34.f, s);
    });
    // A soft diagonal band of light, swept over a rare badge.
    PictureLibrary::Define(MenuPictures::kShine, 64, 128, [](Canvas& c) {
        // The band stands upright in the picture, x 22 to 42 over the full height, so a slant has
        // to come from the object showing it.
        c.Shape(
            {{0, 0}, {64, 128}}, [](Vec2 p) { return std::fabs(p.x - 32.f) - 10.f; },
            [] {
                ShapeStyle s = Solid(Color(1, 1, 1, 0.55f), 14.f);
                return s;
            }());
    });
}

void Icons() {
    PictureLibrary::Define(MenuPictures::kIconSpeaker, 96, 96, [](Canvas& c) {
        c.RoundedRect({{12, 36}, {32, 60}}, 3.f, Solid());
        const Vec2 cone[4] = {{28, 36}, {52, 16}, {52, 80}, {28, 60}};
        c.Polygon(cone, Solid());
        for (float r : {18.f, 32.f})
            c.Shape(
                {{50, 6}, {94, 90}},
                [r](Vec2 p) {
                    float ring = std::fabs(sdf::Circle(p, {50, 48}, r)) - 3.5f;
                    // The larger of two distances is their overlap, which keeps only the part of
                    // the ring right of x 56. At {18, 48} the outer ring gives -3.5 but the cut
                    // gives 38, so nothing is painted there.
                    return std::max(ring, 56.f - p.x);
                },
                Solid());
    });
    // A speech bubble with a heart: the studio's page.
    PictureLibrary::Define(MenuPictures::kIconSocial, 96, 96, [](Canvas& c) {
        c.RoundedRect({{8, 26}, {88, 86}}, 18.f, Solid());
        const Vec2 tail[3] = {{22, 30}, {40, 30}, {16, 10}};
        c.Polygon(tail, Solid());
        // The heart is cut out of the bubble, so it shows what lies behind whatever the tint: two
        // circles make its lobes, the triangle its point.
        c.SetMode(PaintMode::Erase);
        c.Circle({39, 62}, 10.f, Solid());
        c.Circle({57, 62}, 10.f, Solid());
        const Vec2 heart[3] = {{30, 57}, {66, 57}, {48, 38}};
        c.Polygon(heart, Solid());
        c.SetMode(PaintMode::Over);
    });
    PictureLibrary::Define(MenuPictures::kIconBack, 96, 96, [](Canvas& c) {
        c.Capsule({22, 48}, {78, 48}, 7.f, Solid());
        c.Capsule({22, 48}, {46, 72}, 7.f, Solid());
        c.Capsule({22, 48}, {46, 24}, 7.f, Solid());
    });
    // Two chevrons forward: skipping a challenge.
    PictureLibrary::Define(MenuPictures::kIconSkip, 96, 96, [](Canvas& c) {
        // The first triangle ends at x 50 and the second starts at 46, so they overlap by 4; the
        // bar follows the last tip at 78.
        for (float x : {18.f, 46.f}) {
            const Vec2 p[3] = {{x, 18}, {x, 78}, {x + 32, 48}};
            c.Polygon(p, Solid(Color::White(), 2.f));
        }
        c.RoundedRect({{80, 18}, {88, 78}}, 3.f, Solid());
    });
    // A fingertip pressing: "hold a badge to see it".
    PictureLibrary::Define(MenuPictures::kIconHand, 96, 96, [](Canvas& c) {
        c.Capsule({44, 86}, {44, 40}, 10.f, Solid());
        c.RoundedRect({{32, 8}, {80, 52}}, 14.f, Solid());
        c.Capsule({60, 50}, {60, 40}, 8.f, Solid());
        c.Capsule({74, 46}, {74, 36}, 7.f, Solid());
    });
}

}  // namespace

void MenuPictures::Define() {
    // The hand is the last picture defined, so finding it means the others are there too. If it is
    // renamed or dropped, this test has to name another picture.
    if (PictureLibrary::Has(kIconHand)) return;
    Controls();
    Icons();
}
