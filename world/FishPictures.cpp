/*
 * Paints ten white fish on a 200 by 120 canvas and registers them in the picture library under
 * numbered names. Define pairs each number with a painter. A painter lays down body and fins from
 * polygons and canvas shapes, then cuts the eye, stripes or spots, where the fish has them, out of
 * what is already there. Erasing only touches earlier paint, so the cuts must come after the
 * shapes they mark. Whatever switches the canvas to erasing also switches it back before the next
 * shape is painted.
 */
#include "world/FishPictures.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/PictureLibrary.h"
#include "world/FishHandler.h"

using engine::Canvas;
using engine::Color;
using engine::PictureLibrary;
using engine::ShapeStyle;
using engine::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBody = 0.85f, kFin = 0.6f;

ShapeStyle Soft(float alpha) {
    return engine::Solid(Color(1, 1, 1, alpha), 1.5f);
}

void Poly(Canvas& c, std::vector<Vec2> pts, float alpha) {
    c.Polygon(pts, Soft(alpha));
}

// A small dark-free eye: a hole through the silhouette.
void Eye(Canvas& c, Vec2 at, float r) {
    // The mode stays set on the canvas, so it is put back below; otherwise the next shape would
    // cut a hole instead of being painted.
    c.SetMode(engine::PaintMode::Erase);
    c.Circle(at, r, Soft(0.8f));
    c.SetMode(engine::PaintMode::Over);
}

// A band cut faintly out of the body (stripes).
void Band(Canvas& c, Vec2 a, Vec2 b, float width) {
    c.SetMode(engine::PaintMode::Erase);
    // The low opacity thins the body along the stripe rather than opening it as far as the eye's
    // 0.8 does.
    c.Capsule(a, b, width, Soft(0.45f));
    c.SetMode(engine::PaintMode::Over);
}

// A forked tail whose root is at x, y.
void ForkTail(Canvas& c, float x, float y, float len, float spread, float alpha = kFin) {
    // The root sits 6 pixels ahead of x so that it overlaps the body, and the notch lies at 60% of
    // the length. The sardine's tail (x 40, length 34, spread 22) has its root at x 46, its tips
    // at x 6 and its notch at x 19.6.
    Poly(c, {{x + 6, y}, {x - len, y + spread}, {x - len * 0.6f, y}, {x - len, y - spread}}, alpha);
}

void Sardine(Canvas& c) {
    c.Ellipse({108, 60}, {72, 17}, Soft(kBody));
    ForkTail(c, 40, 60, 34, 22);
    Poly(c, {{100, 74}, {118, 90}, {124, 74}}, kFin);
    Eye(c, {160, 63}, 3.5f);
}

void Angelfish(Canvas& c) {
    Poly(c, {{170, 60}, {130, 92}, {92, 78}, {66, 60}, {92, 42}, {130, 28}}, kBody);
    Poly(c, {{128, 88}, {92, 116}, {100, 80}}, kFin);  // the long dorsal fin
    Poly(c, {{128, 32}, {92, 4}, {100, 40}}, kFin);    // and anal fin
    Poly(c, {{72, 60}, {40, 80}, {46, 60}, {40, 40}}, kFin);
    Eye(c, {150, 64}, 3.5f);
    // The body at x 122 runs from about y 31 to 89, so the stripe crosses all of it.
    Band(c, {122, 90}, {122, 30}, 4.f);
}

void Butterflyfish(Canvas& c) {
    c.Ellipse({102, 60}, {52, 44}, Soft(kBody));
    Poly(c, {{150, 66}, {176, 60}, {150, 54}}, kBody);  // the snout
    Poly(c, {{56, 60}, {28, 82}, {32, 60}, {28, 38}}, kFin);
    Eye(c, {136, 66}, 4.f);
    Band(c, {128, 100}, {128, 20}, 4.f);
}

void Tang(Canvas& c) {
    c.Ellipse({108, 60}, {62, 32}, Soft(kBody));
    Poly(c, {{50, 60}, {18, 90}, {28, 60}, {18, 30}}, kFin);
    Poly(c, {{80, 90}, {150, 88}, {110, 96}}, kFin);
    Eye(c, {150, 68}, 4.f);
}

void Manta(Canvas& c) {
    // Seen from above as it glides: wide wings and a thin tail.
    Poly(c, {{186, 60}, {150, 82}, {120, 116}, {96, 80}, {60, 60}, {96, 40}, {120, 4}, {150, 38}},
         kBody);
    // The tail starts 2 pixels inside the body's rear point at x 60, so no gap shows between them.
    c.Capsule({62, 60}, {8, 60}, 2.5f, Soft(kFin));
    Poly(c, {{186, 66}, {198, 72}, {190, 60}, {198, 48}, {186, 54}}, kFin);  // head fins
}

void Pufferfish(Canvas& c) {
    c.Circle({108, 60}, 40, Soft(kBody));
    // Fourteen spines, one about every 25.7 degrees. Each starts at radius 38, inside the body's
    // 40, and ends at 48, so 8 pixels stick out.
    for (int i = 0; i < 14; ++i) {
        const float a = static_cast<float>(i) * 2.f * kPi / 14.f;
        const Vec2 d{std::cos(a), std::sin(a)};
        c.Capsule(Vec2{108, 60} + d * 38.f, Vec2{108, 60} + d * 48.f, 2.f, Soft(kBody));
    }
    Poly(c, {{70, 60}, {44, 76}, {48, 60}, {44, 44}}, kFin);
    Eye(c, {130, 70}, 5.f);
}

void Clownfish(Canvas& c) {
    c.Ellipse({110, 60}, {58, 28}, Soft(kBody));
    Poly(c, {{56, 60}, {26, 82}, {34, 60}, {26, 38}}, kFin);
    c.Ellipse({100, 88}, {30, 10}, Soft(kFin));
    Eye(c, {150, 66}, 4.f);
    Band(c, {136, 86}, {136, 34}, 5.f);
    Band(c, {96, 88}, {96, 32}, 5.f);
}

void Barracuda(Canvas& c) {
    Poly(c, {{196, 58}, {170, 66}, {110, 70}, {50, 64}, {40, 60}, {50, 56}, {110, 50}, {170, 52}},
         kBody);
    ForkTail(c, 44, 60, 30, 18);
    Poly(c, {{96, 70}, {110, 82}, {116, 70}}, kFin);
    Poly(c, {{72, 66}, {84, 76}, {88, 66}}, kFin);
    Eye(c, {172, 61}, 2.8f);
}

void Boxfish(Canvas& c) {
    c.RoundedRect({{64, 32}, {160, 88}}, 18.f, Soft(kBody));
    Poly(c, {{160, 70}, {176, 64}, {176, 56}, {160, 50}}, kBody);
    Poly(c, {{66, 60}, {34, 80}, {40, 60}, {34, 40}}, kFin);
    Eye(c, {146, 72}, 4.f);
    // One switch to erasing serves all six spots, at x 88, 110 and 132 and y 50 and 70.
    c.SetMode(engine::PaintMode::Erase);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            c.Circle({88.f + 22.f * static_cast<float>(i), 50.f + 20.f * static_cast<float>(j)},
                     3.f, Soft(0.4f));
    c.SetMode(engine::PaintMode::Over);
}

void Sunfish(Canvas& c) {
    c.Ellipse({116, 60}, {44, 40}, Soft(kBody));
    Poly(c, {{96, 92}, {86, 118}, {110, 96}}, kFin);  // tall fins above and below
    Poly(c, {{96, 28}, {86, 2}, {110, 24}}, kFin);
    c.Ellipse({70, 60}, {10, 30}, Soft(kFin));  // its clipped tail
    Eye(c, {142, 68}, 4.f);
}

}  // namespace

void FishPictures::Define() {
    // The highest number is defined last in the loop below, so finding it means the others are
    // there too.
    if (PictureLibrary::Has(FishHandler::kPicturePrefix + std::to_string(FishHandler::kPictures)))
        return;
    using Painter = void (*)(Canvas&);
    // The position in this list fixes the picture's number: Sardine is 1 and Sunfish 10.
    // Reordering it changes which fish a number shows, and kPictures must match its length, since
    // missing entries would be null.
    const Painter painters[FishHandler::kPictures] = {Sardine, Angelfish,  Butterflyfish, Tang,
                                                      Manta,   Pufferfish, Clownfish,     Barracuda,
                                                      Boxfish, Sunfish};
    for (int i = 0; i < FishHandler::kPictures; ++i)
        PictureLibrary::Define(FishHandler::kPicturePrefix + std::to_string(i + 1), kWidth, kHeight,
                               painters[i]);
}
