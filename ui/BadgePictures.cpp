/*
 * Paints the badge medals from plain shapes and registers each under the path BadgesManager gives
 * its type and rarity. Define walks the types and rarities, turns each pair into a material tier
 * and hands PictureLibrary a painter that calls Medal. Medal paints from back to front: glow and
 * rays, ribbon, star rim, disc, ring and beads, then the emblem and a highlight. Positions scale
 * with kSize, while outlines and softness are fixed amounts, and y grows upwards.
 */
#include "ui/BadgePictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/Sdf.h"
#include "progression/BadgesManager.h"
#include "ui/PictureBrushes.h"

using engine::Canvas;
using engine::Color;
using engine::Gradient;
using engine::PictureLibrary;
using engine::Rect;
using engine::ShapeStyle;
using engine::Vec2;
namespace sdf = engine::sdf;
using brushes::Ring;
using brushes::Solid;
using brushes::Star;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A medal's rings are painted over a box a little wider than they reach.
constexpr float kRingMargin = 2.f;
// Only the types in this list get pictures, so a new badge type needs an entry here as well as its
// own cases below. The first entry is also the one Define checks.
constexpr BadgeType kTypes[] = {
    BadgeType::TOTALSCORE, BadgeType::TOTALTURTLES, BadgeType::GAMESPLAYED,
    BadgeType::TIMEPLAYED, BadgeType::TOTALDAYS,    BadgeType::BOUNCE,
    BadgeType::DASH,       BadgeType::DEATH,        BadgeType::SPONSOR};

// A medal's material: its light, middle and deep tones and the engraving's colour.
struct Material {
    Color light, mid, deep, engraving;
};
// Bronze, silver, gold, jade, crystal: rarity 1 to 5.
constexpr Material kMaterials[5] = {
    {Color::Hex(0xf3c28f), Color::Hex(0xc27a43), Color::Hex(0x6e3b1c), Color::Hex(0x4a230c)},
    {Color::Hex(0xffffff), Color::Hex(0xbfcad6), Color::Hex(0x66778a), Color::Hex(0x3b4756)},
    {Color::Hex(0xfff4b8), Color::Hex(0xf2b632), Color::Hex(0x9a5f06), Color::Hex(0x6b3d00)},
    {Color::Hex(0xc8ffe9), Color::Hex(0x2fcf9a), Color::Hex(0x0b6a55), Color::Hex(0x064235)},
    {Color::Hex(0xffffff), Color::Hex(0xc9a8ff), Color::Hex(0x5a3bd6), Color::Hex(0x2c1480)},
};

// The ribbon's colour tells the type apart at a glance, whatever the material.
Color RibbonColor(BadgeType t) {
    // TOTALTURTLES and the default give the same green, in step with Emblem, where an unlisted
    // type gets the turtle too.
    switch (t) {
        case BadgeType::TOTALSCORE:
            return Color::Hex(0xff8f45);
        case BadgeType::TOTALTURTLES:
            return Color::Hex(0x3ccf7a);
        case BadgeType::GAMESPLAYED:
            return Color::Hex(0x3f8cff);
        case BadgeType::TIMEPLAYED:
            return Color::Hex(0xa070ff);
        case BadgeType::TOTALDAYS:
            return Color::Hex(0xff5f8f);
        case BadgeType::BOUNCE:
            return Color::Hex(0xff5fd2);
        case BadgeType::DASH:
            return Color::Hex(0x2fd8e8);
        case BadgeType::DEATH:
            return Color::Hex(0x8a93a6);
        case BadgeType::SPONSOR:
            return Color::Hex(0xffd23f);
        default:
            return Color::Hex(0x3ccf7a);
    }
}

// The emblem of a type, engraved at the centre m within a radius of about r.
void Emblem(Canvas& c, BadgeType t, Vec2 m, float r, const ShapeStyle& s, const ShapeStyle& hole) {
    // Shapes are sized in fractions of r, so the emblem scales as a whole. Those in the hole style
    // must come after the solid ones they sit on: they do not cut, they paint over.
    switch (t) {
        case BadgeType::TOTALSCORE: {
            auto star = Star(m, r, r * 0.42f, 5);
            c.Polygon(star, s);
            break;
        }
        case BadgeType::GAMESPLAYED: {  // a play sign in a ring
            Ring(c, m, r * 0.9f, r * 0.1f, s, kRingMargin);
            const Vec2 p[3] = {m + Vec2{-r * 0.3f, r * 0.45f}, m + Vec2{-r * 0.3f, -r * 0.45f},
                               m + Vec2{r * 0.5f, 0}};
            c.Polygon(p, s);
            break;
        }
        case BadgeType::TIMEPLAYED: {  // a clock
            Ring(c, m, r * 0.85f, r * 0.12f, s, kRingMargin);
            c.Capsule(m, m + Vec2{0, r * 0.6f}, r * 0.09f, s);
            c.Capsule(m, m + Vec2{r * 0.45f, -r * 0.1f}, r * 0.09f, s);
            break;
        }
        case BadgeType::TOTALDAYS: {  // a calendar page
            Rect page = Rect::FromCenter(m + Vec2{0, -r * 0.08f}, {r * 0.85f, r * 0.75f});
            c.RoundedRect(page, r * 0.15f, s);
            // The columns sit at -0.45r, 0 and 0.45r and the rows at -0.1r and -0.5r: six day
            // marks.
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 3; ++col)
                    c.Circle(m + Vec2{(static_cast<float>(col) - 1) * r * 0.45f,
                                      -r * 0.1f - static_cast<float>(row) * r * 0.4f},
                             r * 0.11f, hole);
            for (float x : {-0.4f, 0.4f})
                c.Capsule(m + Vec2{x * r, r * 0.6f}, m + Vec2{x * r, r * 0.95f}, r * 0.1f, s);
            break;
        }
        case BadgeType::BOUNCE: {  // a ball above the path it bounced along
            c.Capsule(m + Vec2{-r * 0.85f, r * 0.35f}, m + Vec2{-r * 0.2f, -r * 0.7f}, r * 0.1f, s);
            c.Capsule(m + Vec2{-r * 0.2f, -r * 0.7f}, m + Vec2{r * 0.3f, r * 0.05f}, r * 0.1f, s);
            c.Capsule(m + Vec2{-r * 0.7f, -r * 0.82f}, m + Vec2{r * 0.3f, -r * 0.82f}, r * 0.06f,
                      s);
            c.Circle(m + Vec2{r * 0.52f, r * 0.45f}, r * 0.34f, s);
            break;
        }
        case BadgeType::DASH: {  // a bolt
            const Vec2 p[6] = {m + Vec2{r * 0.25f, r},          m + Vec2{-r * 0.55f, -r * 0.1f},
                               m + Vec2{-r * 0.05f, -r * 0.1f}, m + Vec2{-r * 0.25f, -r},
                               m + Vec2{r * 0.55f, r * 0.15f},  m + Vec2{r * 0.05f, r * 0.15f}};
            c.Polygon(p, s);
            break;
        }
        case BadgeType::DEATH: {  // a small skull
            c.Circle(m + Vec2{0, r * 0.15f}, r * 0.7f, s);
            c.RoundedRect(Rect::FromCenter(m + Vec2{0, -r * 0.55f}, {r * 0.42f, r * 0.3f}),
                          r * 0.1f, s);
            for (float x : {-0.3f, 0.3f}) c.Circle(m + Vec2{x * r, r * 0.15f}, r * 0.2f, hole);
            c.Capsule(m + Vec2{0, -r * 0.15f}, m + Vec2{0, -r * 0.25f}, r * 0.07f, hole);
            break;
        }
        case BadgeType::SPONSOR: {  // a coin with a heart: the skips bought
            Ring(c, m, r * 0.85f, r * 0.12f, s, kRingMargin);
            c.Circle(m + Vec2{-r * 0.22f, r * 0.12f}, r * 0.27f, s);
            c.Circle(m + Vec2{r * 0.22f, r * 0.12f}, r * 0.27f, s);
            const Vec2 p[3] = {m + Vec2{-r * 0.47f, r * 0.02f}, m + Vec2{r * 0.47f, r * 0.02f},
                               m + Vec2{0, -r * 0.52f}};
            c.Polygon(p, s);
            break;
        }
        default: {  // TOTALTURTLES: a little turtle from above
            for (Vec2 f : {Vec2{-0.55f, 0.45f}, Vec2{0.55f, 0.45f}, Vec2{-0.55f, -0.45f},
                           Vec2{0.55f, -0.45f}})
                c.Ellipse(m + f * r, {r * 0.25f, r * 0.17f}, s);
            c.Circle(m + Vec2{0, r * 0.85f}, r * 0.2f, s);
            c.Ellipse(m, {r * 0.55f, r * 0.65f}, s);
            break;
        }
    }
}

// Here rarity means the material tier, not the badge's own rarity: Define passes 5 for the
// sponsor's third medal, so that one gets the rays, rim and beads as well. The tier checks add up,
// each higher tier keeping the ornaments of the lower ones.
void Medal(Canvas& c, BadgeType type, int rarity) {
    const float size = static_cast<float>(BadgePictures::kSize);
    const Material& mat = kMaterials[std::clamp(rarity, 1, 5) - 1];
    // The centre sits above the middle to leave room for the ribbon. With kSize 160 it is (80,
    // 89.6) and the radius is 49.6, so the tails, 1.75 radii down, end at y 2.8, just inside the
    // picture.
    const Vec2 m{size * 0.5f, size * 0.56f};
    const float radius = size * 0.31f;

    if (rarity >= 5) {
        // Rays and a glow: the top rarity cannot be mistaken for anything else.
        c.Glow(m, size * 0.5f, mat.mid.WithAlpha(0.75f), 1.8f);
        for (int i = 0; i < 12; ++i) {
            // Twelve rays 30 degrees apart, running from 1.05 to 1.5 radii, so they start just
            // clear of the disc; the star rim painted later covers part of them.
            float a = static_cast<float>(i) * kPi / 6.f;
            Vec2 d{std::cos(a), std::sin(a)};
            c.Capsule(m + d * radius * 1.05f, m + d * radius * 1.5f, 2.5f,
                      Solid(Color(1, 1, 1, 0.7f), 2.5f));
        }
    }
    // The ribbon behind the medal, two tails in the type's colour.
    const Color ribbon = RibbonColor(type);
    // Both tails start inside the disc, which is painted later and hides their upper ends; tailR
    // mirrors tailL in x.
    const Vec2 tailL[4] = {
        m + Vec2{-radius * 0.7f, -radius * 0.2f}, m + Vec2{-radius * 0.05f, -radius * 0.4f},
        m + Vec2{-radius * 0.2f, -radius * 1.75f}, m + Vec2{-radius * 0.55f, -radius * 1.5f}};
    const Vec2 tailR[4] = {
        m + Vec2{radius * 0.7f, -radius * 0.2f}, m + Vec2{radius * 0.05f, -radius * 0.4f},
        m + Vec2{radius * 0.2f, -radius * 1.75f}, m + Vec2{radius * 0.55f, -radius * 1.5f}};
    ShapeStyle rib = Solid(ribbon);
    rib.outlineWidth = 2.f;
    rib.outlineColor = Color::Lerp(ribbon, Color::Black(), 0.35f);
    c.Polygon(tailL, rib);
    c.Polygon(tailR, rib);

    // From jade up a star rim stands out around the disc.
    if (rarity >= 4) {
        auto rim = Star(m, radius * 1.28f, radius * 1.02f, 16, kPi / 16.f);
        ShapeStyle s = Solid(mat.mid);
        s.outlineWidth = 2.f;
        s.outlineColor = mat.deep;
        c.Polygon(rim, s);
    }
    // The disc: a lit face over a deep rim.
    ShapeStyle edge = Solid(mat.deep);
    edge.glowRadius = 4.f;
    edge.glowColor = Color(0, 0, 0, 0.35f);
    c.Circle(m, radius, edge);
    ShapeStyle face;
    face.gradientFill = true;
    face.radialGradient = true;
    face.gradient = Gradient{{mat.light, 0.f}, {mat.mid, 0.55f}, {mat.deep, 1.f}};
    // The gradient starts up and to the left and ends 1.5 radii away, so the middle tone falls
    // 0.825 radii from the light. The far edge of the face lies about 1.39 radii off, a little
    // short of the full deep tone.
    face.gradientFrom = m + Vec2{-radius * 0.35f, radius * 0.4f};
    face.gradientTo = m + Vec2{-radius * 0.35f + radius * 1.5f, radius * 0.4f};
    face.softness = 1.5f;
    c.Circle(m, radius * 0.86f, face);
    // Silver and up carry a fine inner ring; gold and up a row of beads along it.
    if (rarity >= 2)
        Ring(c, m, radius * 0.78f, 1.4f, Solid(mat.light.WithAlpha(0.85f), 1.f), kRingMargin);
    if (rarity >= 3)
        for (int i = 0; i < 16; ++i) {
            float a = static_cast<float>(i) * kPi / 8.f;
            // 0.93 is midway between the face's edge at 0.86 and the disc's at 1, so the beads sit
            // on the deep rim.
            c.Circle(m + Vec2{std::cos(a), std::sin(a)} * radius * 0.93f, 2.2f,
                     Solid(mat.light, 1.f));
        }
    // The emblem takes half the disc's radius. Its holes use the material's middle tone so that
    // they pass for the face showing through.
    Emblem(c, type, m, radius * 0.5f, Solid(mat.engraving.WithAlpha(0.9f), 1.5f),
           Solid(mat.mid, 1.5f));
    // A highlight on the upper left of the face.
    c.Ellipse(m + Vec2{-radius * 0.35f, radius * 0.45f}, {radius * 0.28f, radius * 0.14f},
              Solid(Color(1, 1, 1, 0.35f), 6.f));
}

}  // namespace

int BadgePictures::Count(BadgeType type) {
    // BadgeHandler::UpdateBadge holds the same 3 and 5 for its rarity text, so a change here must
    // be made there too.
    return type == BadgeType::SPONSOR ? 3 : 5;
}

std::string BadgePictures::PathFor(BadgeType type, int rarity) {
    return BadgesManager::PicturePath(Badge{type, rarity, 0, 0, false});
}

void BadgePictures::Define() {
    // One picture stands for the whole set, since the loop below defines them all in one go; a
    // repeat call returns at once.
    if (PictureLibrary::Has(PathFor(kTypes[0], 1))) return;
    for (BadgeType type : kTypes)
        for (int rarity = 1; rarity <= Count(type); ++rarity) {
            // The sponsor's three climb bronze, gold, crystal.
            const int material = type == BadgeType::SPONSOR ? rarity * 2 - 1 : rarity;
            // The path keeps the badge's own rarity while the painter gets the tier: the sponsor's
            // second medal is filed as 2 and painted as gold, 2 * 2 - 1 = 3. Type and material are
            // captured by value, so the painter does not depend on the loop's variables.
            PictureLibrary::Define(PathFor(type, rarity), kSize, kSize,
                                   [type, material](Canvas& c) { Medal(c, type, material); });
        }
}
