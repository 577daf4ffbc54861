#include "player/PlayerLook.h"

#include "engine/render/Canvas.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "player/DragIndication.h"
#include "player/PlayerHandler.h"
#include "player/TrailPictures.h"

using namespace engine;

namespace {

constexpr Color kCell = Color(0.78f, 1.f, 0.97f, 1.f);
constexpr Color kGlow = Color(0.35f, 0.95f, 1.f, 1.f);
// The glow and the trail start white: the chosen plankton colour gives them their hue over
// their life (CustomizationManager::ChangeColor).
constexpr Color kTinted = Color::White();

// Drawing order of the plankton's looks, back to front. All of it lies above everything in
// the playfield, the turtles that follow it included (TurtleHandler raises them to 20 and
// 21), so the plankton is never lost behind a crowd of its own rescues.
enum Order : int {
    kVignette = 22,
    kAimShadow,
    kAimLine,
    kHaloShade,
    kTrailAlpha,
    kTrailAdditive,
    kGlowOrder,
    kHalo,
    kCellOrder,
    kSparks,
    kDeathShade,
    kDeathBurst,
    kDeathFlash,
    kTouchMarkers,
};

ParticleSystem& Effect(Scene& scene, GameObject& parent, const char* name, int order) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.SetLayer(parent.Layer());
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.sortingOrder = order;
    ps.playOnAwake = false;
    ps.looping = false;
    ps.rateOverTime = 0;
    ps.simulationSpace = ParticleSystem::Space::World;
    return ps;
}

// A one-off burst of count particles flying outward.
void Burst(ParticleSystem& ps, int count, MinMax speed, MinMax life, MinMax size) {
    ps.duration = 0.5f;
    ps.bursts = {ParticleBurst{0.f, count, 1, 0.1f}};
    ps.shape.kind = ParticleShape::Kind::Circle;
    ps.shape.radius = 0.15f;
    ps.startSpeed = speed;
    ps.startLifetime = life;
    ps.startSize = size;
    ps.drag = 1.5f;
    ps.colorOverLifetimeEnabled = true;
    ps.sizeOverLifetime = {true, 1.f, 0.2f};
}

// A ring of light that spreads from a death's place and fades (a child of its burst, so it
// plays with it).
void Ring(Scene& scene, GameObject& parent, const char* name, Color color) {
    ParticleSystem& ring = Effect(scene, parent, name, kDeathBurst);
    ring.sprite = "ring";
    ring.duration = 0.5f;
    ring.bursts = {ParticleBurst{0.f, 1, 1, 0.1f}};
    ring.shape.kind = ParticleShape::Kind::Point;
    ring.startSpeed = 0;
    ring.startLifetime = 0.45f;
    ring.startSize = 2.4f;
    ring.startColor.color = color;
    ring.colorOverLifetimeEnabled = true;
    ring.sizeOverLifetime = {true, 0.25f, 1.6f};
    ring.maxParticles = 1;
}

constexpr Color kAimShade = Color(0.01f, 0.05f, 0.12f, 1.f);
constexpr const char* kVignettePicture = "aim.vignette";

void DefineAimPictures() {
    if (PictureLibrary::Has(kVignettePicture)) return;
    // Clear in the middle, a faint cool tint around the plankton, deep blue in the corners.
    // Square: stretched over the view, the rings become ellipses (its edges at 0.7 of the
    // radius, the corners at 1).
    PictureLibrary::Define(kVignettePicture, 64, 64, [](Canvas& c) {
        const Vec2 m = c.Center();
        c.RadialGradient(m, m.Length(),
                         Gradient{{Color(0.35f, 0.65f, 1.f, 0.06f), 0.f},
                                  {Color(0.15f, 0.35f, 0.7f, 0.12f), 0.35f},
                                  {Color(0.03f, 0.08f, 0.2f, 0.45f), 0.6f},
                                  {Color(0.01f, 0.04f, 0.12f, 0.7f), 0.8f},
                                  {Color(0.01f, 0.03f, 0.1f, 0.85f), 1.f}});
    });
}

}  // namespace

void PlayerLook::Build(Scene& scene, GameObject& plankton, PlayerHandler& h) {
    TrailPictures::Define();
    // The cell.
    GameObject& cell = scene.CreateObject("Cell", &plankton);
    cell.SetLayer(plankton.Layer());
    auto& body = cell.AddComponent<SpriteRenderer>();
    body.sprite = "plankton";
    body.size = {0.8f, 0.8f};
    body.color = kCell;
    body.sortingOrder = kCellOrder;
    h.body_SR = &body;

    // A steady halo to find the cell in a crowd: a soft dark shade that parts it from light
    // water and a bright rim of light around it on dark water. Children of the cell, so they
    // come and go with it.
    auto halo = [&](const char* name, float size, Color color, BlendMode blend, int order) {
        GameObject& o = scene.CreateObject(name, &cell);
        o.SetLayer(plankton.Layer());
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = "glow";
        sr.size = {size, size};
        sr.color = color;
        sr.blend = blend;
        sr.sortingOrder = order;
    };
    halo("HaloShade", 2.1f, Color(0.02f, 0.06f, 0.12f, 0.45f), BlendMode::Alpha, kHaloShade);
    halo("Halo", 1.9f, kGlow.WithAlpha(0.55f), BlendMode::Additive, kHalo);

    // A soft breathing glow around it (moves with it).
    ParticleSystem& glow = Effect(scene, plankton, "Glow", kGlowOrder);
    glow.sprite = "glow";
    glow.looping = true;
    glow.simulationSpace = ParticleSystem::Space::Local;
    glow.rateOverTime = 10;
    glow.shape.kind = ParticleShape::Kind::Point;
    glow.startSpeed = 0;
    glow.startLifetime = MinMax(0.7f, 0.9f);
    glow.startSize = MinMax(1.3f, 1.7f);
    glow.startColor.color = kTinted.WithAlpha(0.5f);
    glow.colorOverLifetimeEnabled = true;
    glow.colorOverLifetime =
        Gradient{{Color(1, 1, 1, 0), 0.f}, {Color(1, 1, 1, 1), 0.4f}, {Color(1, 1, 1, 0), 1.f}};
    glow.sizeOverLifetime = {true, 0.7f, 1.2f};
    h.dashGlow_PS = &glow;

    // The dash trail: a soft alpha layer and a brighter additive core, each a continuous
    // ribbon along the dash under its own particles (the chosen trail restyles both).
    auto ribbon = [](ParticleSystem& ps, float width, float life, float end, float alpha) {
        ps.ribbon.enabled = true;
        ps.ribbon.width = width;
        ps.ribbon.lifetime = life;
        ps.ribbon.endWidth = end;
        ps.ribbon.alpha = alpha;
        ps.ribbon.sprite = "glow";
    };
    ParticleSystem& trailAlpha = Effect(scene, plankton, "TrailAlpha", kTrailAlpha);
    trailAlpha.looping = true;
    trailAlpha.blend = BlendMode::Alpha;
    trailAlpha.rateOverDistance = 22;
    trailAlpha.shape.kind = ParticleShape::Kind::Point;
    trailAlpha.startSpeed = MinMax(0.f, 0.2f);
    trailAlpha.startLifetime = MinMax(0.45f, 0.6f);
    trailAlpha.startSize = MinMax(0.38f, 0.5f);
    trailAlpha.startColor.color = kTinted.WithAlpha(0.5f);
    trailAlpha.colorOverLifetimeEnabled = true;
    trailAlpha.sizeOverLifetime = {true, 1.f, 0.1f};
    ribbon(trailAlpha, 0.5f, 0.55f, 0.15f, 0.8f);
    h.dashAlpha_PS = &trailAlpha;

    ParticleSystem& trailAdd = Effect(scene, plankton, "TrailAdditive", kTrailAdditive);
    trailAdd.looping = true;
    trailAdd.sprite = "glow";
    trailAdd.rateOverDistance = 30;
    trailAdd.shape.kind = ParticleShape::Kind::Point;
    trailAdd.startSpeed = 0;
    trailAdd.startLifetime = MinMax(0.25f, 0.35f);
    trailAdd.startSize = MinMax(0.5f, 0.6f);
    trailAdd.startColor.color = kTinted.WithAlpha(0.7f);
    trailAdd.colorOverLifetimeEnabled = true;
    trailAdd.sizeOverLifetime = {true, 1.f, 0.2f};
    ribbon(trailAdd, 0.32f, 0.3f, 0.1f, 1.f);
    h.dashAdd_PS = &trailAdd;

    h.grayGradient =
        Gradient{{Color(0.75f, 0.78f, 0.8f, 0.8f), 0.f}, {Color(0.4f, 0.42f, 0.45f, 0), 1.f}};
    for (ParticleSystem* ps : {&glow, &trailAlpha, &trailAdd}) h.SaveLook(*ps);

    // A bounce: a quick ring of sparks (PlayerEffects::Bounce scales it with the impact).
    ParticleSystem& bounce = Effect(scene, plankton, "Bounce", kSparks);
    Burst(bounce, 14, MinMax(2.5f, 4.5f), MinMax(0.25f, 0.4f), MinMax(0.12f, 0.2f));
    bounce.startColor.color = Color(0.85f, 1.f, 1.f, 0.9f);
    h.bounce_PS = &bounce;

    // Falling away: the cell's light bursts up from the bottom edge and rains back down.
    ParticleSystem& fall = Effect(scene, plankton, "FallDown", kDeathBurst);
    Burst(fall, 44, MinMax(2.5f, 7.f), MinMax(0.7f, 1.2f), MinMax(0.16f, 0.34f));
    fall.shape.kind = ParticleShape::Kind::Cone;
    fall.shape.angle = 65.f;
    fall.shape.radius = 0.4f;
    fall.gravity = {0, -6.f};
    fall.startColor.color = kGlow.WithAlpha(0.9f);
    h.fallDown_PS = &fall;

    // The toxic death: the cell fizzes away in green bubbles, a spray of glowing acid bursts
    // out of it and a ring of green light spreads where it touched.
    ParticleSystem& toxic = Effect(scene, plankton, "ToxicTouch", kDeathBurst);
    Burst(toxic, 46, MinMax(0.8f, 2.6f), MinMax(0.6f, 1.1f), MinMax(0.14f, 0.36f));
    toxic.sprite = "bubble";
    toxic.blend = BlendMode::Alpha;
    toxic.gravity = {0, 2.5f};
    toxic.startColor.mode = ParticleColor::Mode::RandomFromGradient;
    toxic.startColor.gradient = Gradient::Between(Color::Hex(0x7dff4a), Color::Hex(0xc8ff3a));
    h.toxicTouch_PS = &toxic;
    GameObject& toxicObject = toxic.gameObject();
    ParticleSystem& acid = Effect(scene, toxicObject, "ToxicSpray", kDeathBurst);
    Burst(acid, 28, MinMax(3.f, 7.5f), MinMax(0.35f, 0.6f), MinMax(0.18f, 0.34f));
    acid.sprite = "glow";
    acid.drag = 3.f;
    acid.gravity = {0, -2.f};
    acid.startColor.mode = ParticleColor::Mode::RandomFromGradient;
    acid.startColor.gradient = Gradient::Between(Color::Hex(0xb4ff5a), Color::Hex(0x5aff7a));
    Ring(scene, toxicObject, "ToxicRing", Color(0.6f, 1.f, 0.35f, 0.8f));

    // A predator's bite: the cell's light is torn into shards that scatter through a cloud
    // of dark ink, and a red ring snaps shut around the place.
    ParticleSystem& bite = Effect(scene, plankton, "PredatorBite", kDeathShade);
    Burst(bite, 10, MinMax(0.4f, 1.4f), MinMax(0.6f, 0.9f), MinMax(0.8f, 1.4f));
    bite.sprite = "glow";
    bite.blend = BlendMode::Alpha;
    bite.drag = 2.f;
    bite.startColor.color = Color(0.14f, 0.03f, 0.12f, 0.8f);
    bite.sizeOverLifetime = {true, 1.f, 2.2f};
    h.predatorBite_PS = &bite;
    GameObject& biteObject = bite.gameObject();
    ParticleSystem& shards = Effect(scene, biteObject, "BiteShards", kDeathBurst);
    Burst(shards, 36, MinMax(3.f, 8.5f), MinMax(0.3f, 0.6f), MinMax(0.14f, 0.3f));
    shards.drag = 2.5f;
    shards.startColor.mode = ParticleColor::Mode::RandomFromGradient;
    shards.startColor.gradient =
        Gradient{{Color::Hex(0xffffff), 0.f}, {kGlow, 0.6f}, {Color::Hex(0xff6a7a), 1.f}};
    Ring(scene, biteObject, "BiteRing", Color(1.f, 0.35f, 0.45f, 0.85f));

    // The explosion: a hot flash of sparks.
    ParticleSystem& boom = Effect(scene, plankton, "Explosion", kDeathBurst);
    Burst(boom, 64, MinMax(3.f, 8.f), MinMax(0.35f, 0.7f), MinMax(0.15f, 0.35f));
    boom.startColor.mode = ParticleColor::Mode::RandomFromGradient;
    boom.startColor.gradient = Gradient{
        {Color::Hex(0xffffff), 0.f}, {Color::Hex(0xffd27a), 0.5f}, {Color::Hex(0xff7a3c), 1.f}};
    h.explosion_PS = &boom;

    // The flash at every death: one wide soft light that swells and fades in under half a
    // second (its colour set by the death).
    ParticleSystem& flash = Effect(scene, plankton, "DeathFlash", kDeathFlash);
    flash.sprite = "glow";
    flash.duration = 0.5f;
    flash.bursts = {ParticleBurst{0.f, 2, 1, 0.1f}};
    flash.shape.kind = ParticleShape::Kind::Point;
    flash.startSpeed = 0;
    flash.startLifetime = MinMax(0.35f, 0.45f);
    flash.startSize = MinMax(3.2f, 4.2f);
    flash.colorOverLifetimeEnabled = true;
    flash.colorOverLifetime =
        Gradient{{Color(1, 1, 1, 1), 0.f}, {Color(1, 1, 1, 0.6f), 0.3f}, {Color(1, 1, 1, 0), 1.f}};
    flash.sizeOverLifetime = {true, 0.6f, 1.5f};
    flash.maxParticles = 2;
    h.deathFlash_PS = &flash;
}

void PlayerLook::DefinePictures() {
    TrailPictures::Define();
    DefineAimPictures();
}

void PlayerLook::BuildAim(Scene& scene, GameObject& aim, DragIndication& drag) {
    DefineAimPictures();
    auto line = [&](const char* name, float w0, float w1, Color c0, Color c1,
                    int order) -> LineRenderer& {
        GameObject& o = scene.CreateObject(name, &aim);
        auto& lr = o.AddComponent<LineRenderer>();
        lr.useWorldSpace = false;
        lr.startWidth = w0;
        lr.endWidth = w1;
        lr.colorGradient = Gradient::Between(c0, c1);
        lr.numCapVertices = 10;
        lr.sortingOrder = order;
        lr.SetPositionCount(2);
        lr.SetEnabled(false);
        return lr;
    };
    // Beneath each line a dark, wider stroke: the line keeps its edge on the light gradients.
    drag.shadowLr = &line("AimShadow", 0.34f, 0.24f, kAimShade.WithAlpha(0.55f),
                          kAimShade.WithAlpha(0.2f), kAimShadow);
    drag.reflectShadowLr = &line("AimReflectionShadow", 0.25f, 0.2f, kAimShade.WithAlpha(0.35f),
                                 kAimShade.WithAlpha(0.f), kAimShadow);
    drag.lr = &line("AimLine", 0.16f, 0.05f, Color(0.9f, 1.f, 1.f, 0.95f),
                    Color(0.6f, 0.95f, 1.f, 0.45f), kAimLine);
    drag.reflectLr = &line("AimReflection", 0.07f, 0.03f, Color(0.7f, 0.95f, 1.f, 0.6f),
                           Color(0.6f, 0.9f, 1.f, 0.f), kAimLine);

    // The slow motion's vignette: the view's edges sink into a cool dark while aiming.
    GameObject& v = scene.CreateObject("SlowMotionVignette", &aim);
    auto& vignette = v.AddComponent<SpriteRenderer>();
    vignette.sprite = kVignettePicture;
    vignette.color = Color(1, 1, 1, 0);
    vignette.sortingOrder = kVignette;
    vignette.SetEnabled(false);
    drag.vignette = &vignette;

    auto marker = [&](const char* name, const char* picture, float size, float alpha) {
        GameObject& o = scene.CreateObject(name, &aim);
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = picture;
        sr.size = {size, size};
        sr.color = Color(0.85f, 0.97f, 1.f, alpha);
        sr.sortingOrder = kTouchMarkers;
        o.SetActive(false);
        return &o;
    };
    drag.touchBorder = marker("TouchBorder", "ring", 1.1f, 0.55f);
    drag.touchCircle = marker("TouchCircle", "circle", 0.4f, 0.65f);
}
