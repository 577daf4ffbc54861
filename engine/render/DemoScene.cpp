/*
 * The demo is put together once by Build, which creates objects, adds components and sets their
 * fields; after that it runs through the components' own callbacks. Three local components bring
 * motion and text: one steers an object along a path and can feed a line, one fires particle
 * bursts on a timer, and one registers a draw function with the screen overlay. An object's layer
 * decides which of the two demo cameras sees it, and its sorting order decides what it covers in
 * that camera's picture.
 */
#include "engine/render/DemoScene.h"

#include <cmath>
#include <vector>

#include "engine/render/BackgroundGradient.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UnderwaterEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Moves its object along a slow figure of eight around where it started, and points an
// aiming line (if given) from the object towards a target that circles it.
class DemoSwim : public Component {
public:
    NERIVO_COMPONENT(DemoSwim)
    Vec2 amplitude{1.5f, 1.f};
    // The path angle is clock time * speed + phase, in radians, so a full loop takes 2 * pi /
    // speed: about 12.6 at speed 0.5.
    float speed = 0.5f, phase = 0.f;
    bool faceMotion = false;
    // Not owned, and Update checks it only for null, so the line must live as long as this
    // component updates.
    LineRenderer* aim = nullptr;

    // The position held when Start runs becomes the centre of the path. Update sets the position
    // from it each time, so moving the object later has no lasting effect.
    void Start() override { origin_ = transform().Position(); }
    void Update() override {
        float t = static_cast<float>(clock().Time()) * speed + phase;
        // y swings twice for each swing of x, which draws the eight. The path is worked out from
        // the clock, not added up per frame, so it does not drift. Because of the 0.5, an
        // amplitude of {2.5, 2} reaches 2.5 to each side but only 1 up and down.
        Vec3 p = origin_ + Vec3{std::sin(t) * amplitude.x, std::sin(2 * t) * 0.5f * amplitude.y, 0};
        if (faceMotion) {
            // The slope of sin(t) in x; only its sign is used, to tell the direction of travel for
            // a positive speed and amplitude.
            float vx = std::cos(t) * amplitude.x;
            // This replaces the whole local scale with 1 or -1 in x, so an object that faces its
            // motion must take its size from the sprite's size field and not from its scale.
            transform().SetLocalScale({vx >= 0 ? 1.f : -1.f, 1, 1});
        }
        transform().SetPosition(p);
        if (aim) {
            float a = t * 1.7f;
            // The tip circles at radius 2.2 around a point 1 above the object, so the line's ends
            // are between 1.2 and 3.2 apart and never meet.
            Vec3 tip = p + Vec3{std::cos(a) * 2.2f, std::sin(a) * 2.2f + 1.f, 0};
            // The middle point sits 0.25 to the right of the true midpoint, which puts a slight
            // bend in the line unless it lies level.
            const Vec3 pts[3] = {p, (p + tip) * 0.5f + Vec3{0.25f, 0, 0}, tip};
            aim->SetPositions(pts);
        }
    }

private:
    Vec3 origin_{};
};

// Fires a burst from its particle system every few seconds.
class DemoBurster : public Component {
public:
    NERIVO_COMPONENT(DemoBurster)
    float every = 2.5f;
    void Update() override {
        left_ -= clock().DeltaTime();
        if (left_ > 0) return;
        // Starting again from the full interval drops any overrun, so one very long frame gives
        // one burst and not several.
        left_ = every;
        // Looked up at each burst; on an object without a particle system the timer simply runs
        // on.
        if (auto* ps = gameObject().GetComponent<ParticleSystem>()) ps->Emit(60);
    }

private:
    // The first burst comes after 0.5, later ones after `every`.
    float left_ = 0.5f;
};

// Draws the title in the screen pass while it lives.
class DemoTitle : public Component {
public:
    NERIVO_COMPONENT(DemoTitle)
    void OnEnable() override { overlay_ = ScreenOverlay::Add(scene(), 0, Draw); }
    // Paired with the Add in OnEnable: the registration lasts only while the component is enabled,
    // and enabling it again makes a new one.
    void OnDisable() override { ScreenOverlay::Remove(overlay_); }

private:
    // Static, so the overlay holds no pointer to the component. Text sizes and heights are shares
    // of size.y and keep their proportions: a height of 1000 asks for fonts of 45 and 20.
    static void Draw(DrawList& list, Vec2 size) {
        Font* title = Font::Get(FontStyle::Bold, static_cast<int>(size.y * 0.045f));
        Font* small = Font::Get(FontStyle::Regular, static_cast<int>(size.y * 0.02f));
        if (!title || !small) return;
        const char* text = "N E R I V O";
        float w = title->Measure(text);
        // Half of the width left over goes on each side: a text 300 wide on a screen 1000 wide
        // starts at 350.
        Vec2 at{(size.x - w) * 0.5f, size.y * 0.86f};
        // The shadow goes in before the title, so the title lands on top of it. Its offset of 3 is
        // fixed and does not grow with the screen.
        title->Draw(list, text, at + Vec2{0, -3}, Color(0, 0.05f, 0.15f, 0.5f));
        title->Draw(list, text, at, Color(0.9f, 1.f, 1.f, 1.f));
        const char* sub = "engine test scene";
        small->Draw(list, sub, {(size.x - small->Measure(sub)) * 0.5f, size.y * 0.83f},
                    Color(0.8f, 0.95f, 1.f, 0.7f));
    }
    // The handle that Add returned, kept for Remove.
    int overlay_ = 0;
};

// Makes an object with one sprite and returns it, so that the caller can add more components. The
// layer defaults to the playfield's; scenery must name its own layer or the wrong camera shows it.
GameObject& Sprite(Scene& s, const char* name, const char* picture, Vec3 pos, Vec2 size, Color tint,
                   int order, float rotation = 0, int layer = DemoScene::kLayer) {
    GameObject& o = s.CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetLocalPosition(pos);
    o.transform().SetLocalRotationZ(rotation);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = picture;
    r.size = size;
    r.color = tint;
    r.sortingOrder = order;
    return o;
}
}  // namespace

void DemoScene::Build(Scene& scene) {
    Layers::Define(kLayer, "EngineDemo");
    Layers::Define(kBackgroundLayer, "EngineDemoBackground");
    const uint32_t demo = Layers::Bit(kLayer), scenery = Layers::Bit(kBackgroundLayer);
    // Runs before the demo's cameras are made, so it takes the two layers from the cameras already
    // in the scene. A camera added after Build keeps whatever mask it is given.
    for (Camera* c : scene.Cameras()) c->cullingMask &= ~(demo | scenery);

    // The water: a perspective camera with the gradient and the underwater effect.
    GameObject& back = scene.CreateObject("Demo Background Camera");
    back.transform().SetLocalPosition({0, 0, -10});
    auto& pc = back.AddComponent<Camera>();
    pc.orthographic = false;
    pc.fieldOfView = 60;
    // Far below the playfield camera's 100, so that the water lies behind it and other cameras can
    // come between the two.
    pc.depth = -100;
    pc.cullingMask = scenery;
    auto& grad = back.AddComponent<BackgroundGradient>();
    grad.gradient = Gradient{
        {Color::Hex(0x020b1f), 0.f}, {Color::Hex(0x06305a), 0.55f}, {Color::Hex(0x1b7fa6), 1.f}};
    back.AddComponent<UnderwaterEffect>();

    // Background scenery at depth (seen through the perspective camera, darker far away).
    for (int i = 0; i < 7; ++i) {
        float x = -9.f + static_cast<float>(i) * 3.1f;
        // Depth cycles through 14, 20 and 26, while x steps evenly from -9 to 9.6.
        float z = 14.f + static_cast<float>(i % 3) * 6.f;
        Color far = Color::Hex(0x0b2c4d).WithAlpha(0.9f);
        // The order falls as depth grows (-10, -11, -12 for z of 14, 20, 26), so nearer rocks
        // cover farther ones.
        Sprite(scene, "Demo Far Rock", i % 2 ? "rock_tall" : "rock",
               {x, -11.f + static_cast<float>(i % 2), z}, {4.5f, 0}, far, -10 - i % 3, 0,
               kBackgroundLayer);
        // One unit nearer than its rock, and at order -9 in front of all the rocks.
        Sprite(scene, "Demo Seaweed", "seaweed", {x + 1.2f, -10.f, z - 1.f}, {0.9f, 0},
               Color::Hex(0x0f3f5c), -9, 0, kBackgroundLayer);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& f =
            Sprite(scene, "Demo Fish", "fish",
                   {-3.f + static_cast<float>(i) * 3.f, 2.f + static_cast<float>(i) * 2.5f, 18.f},
                   {1.8f, 0}, Color::Hex(0x2a6f93).WithAlpha(0.8f), -5, 0, kBackgroundLayer);
        auto& swim = f.AddComponent<DemoSwim>();
        swim.amplitude = {5.f, 1.f};
        // Speeds of 0.15, 0.2 and 0.25 and phases of 0, 2 and 4 radians keep the three fish from
        // swimming in step.
        swim.speed = 0.15f + 0.05f * static_cast<float>(i);
        swim.phase = static_cast<float>(i) * 2.f;
        swim.faceMotion = true;
    }

    // The playfield: an orthographic camera on top.
    GameObject& front = scene.CreateObject("Demo Playfield Camera");
    front.transform().SetLocalPosition({0, 0, -10});
    auto& oc = front.AddComponent<Camera>();
    oc.orthographic = true;
    oc.orthographicSize = 9;
    oc.depth = 100;
    oc.cullingMask = demo;

    Sprite(scene, "Demo Rock", "rock", {-3.2f, -6.5f, 0}, {4.f, 0}, Color::Hex(0x2f5d7c), 0, 8);
    Sprite(scene, "Demo Rock", "rock_small", {3.4f, -2.5f, 0}, {2.4f, 0}, Color::Hex(0x3a6b8a), 0,
           -15);
    Sprite(scene, "Demo Rock", "rock_tall", {-3.9f, 4.5f, 0}, {2.2f, 0}, Color::Hex(0x2c5573), 0);
    Sprite(scene, "Demo Turtle", "turtle", {2.f, 5.5f, 0}, {1.6f, 0}, Color::Hex(0x7fd6a4), 2, -20);

    // The plankton: a glowing cell with a trail of light and an aiming line.
    GameObject& plankton = Sprite(scene, "Demo Plankton", "plankton", {0, -1.f, 0}, {1.2f, 1.2f},
                                  Color::Hex(0xb8fff4), 10);
    // The helper has no blend parameter, so the renderer it added is fetched again to change it.
    if (auto* look = plankton.GetComponent<SpriteRenderer>()) look->blend = BlendMode::Additive;
    auto& halo = plankton.AddComponent<ParticleSystem>();
    // In world space the particles stay where they were born while the plankton swims on; in local
    // space they would be carried along with it.
    halo.simulationSpace = ParticleSystem::Space::World;
    // With lives of at most 1.2, about 48 particles are alive at once at the most.
    halo.rateOverTime = 40;
    halo.startLifetime = {0.6f, 1.2f};
    halo.startSpeed = {0.05f, 0.3f};
    halo.startSize = {0.25f, 0.5f};
    halo.shape.kind = ParticleShape::Kind::Circle;
    halo.shape.radius = 0.2f;
    halo.startColor.mode = ParticleColor::Mode::RandomFromGradient;
    halo.startColor.gradient = Gradient::Between(Color::Hex(0x7ffcff), Color::Hex(0xd6a8ff));
    halo.colorOverLifetimeEnabled = true;
    halo.sizeOverLifetime = {true, 1.f, 0.2f};
    halo.trails.enabled = true;
    halo.trails.lifetime = 0.35f;
    halo.trails.minVertexDistance = 0.08f;
    halo.trails.widthMultiplier = 0.5f;
    halo.sortingOrder = 9;
    GameObject& aimObj = scene.CreateObject("Demo Aim Line");
    aimObj.SetLayer(kLayer);
    auto& aim = aimObj.AddComponent<LineRenderer>();
    aim.startWidth = 0.22f;
    aim.endWidth = 0.06f;
    aim.numCapVertices = 6;
    aim.colorGradient = Gradient{{Color(1, 1, 1, 0.9f), 0.f}, {Color::Hex(0x7ffcff, 0.2f), 1.f}};
    aim.sortingOrder = 8;
    auto& swim = plankton.AddComponent<DemoSwim>();
    // Around the start at (0, -1) this spans x from -2.5 to 2.5 and y from -2 to 0.
    swim.amplitude = {2.5f, 2.f};
    swim.speed = 0.6f;
    // DemoSwim rewrites this line's points at each update, which is why none are set here.
    swim.aim = &aim;
    plankton.SetLayer(kLayer);

    // A second line: a light beam falling from the surface.
    GameObject& beamObj = scene.CreateObject("Demo Beam");
    beamObj.SetLayer(kLayer);
    auto& beam = beamObj.AddComponent<LineRenderer>();
    const Vec3 beamPts[2] = {{1.5f, 9.5f, 0}, {3.5f, -4.f, 0}};
    beam.SetPositions(beamPts);
    beam.startWidth = 1.6f;
    beam.endWidth = 0.3f;
    // Both ends share one colour and only the alpha falls, from 0.22 to 0, so the beam fades out
    // without changing hue.
    beam.colorGradient =
        Gradient{{Color(0.7f, 0.95f, 1.f, 0.22f), 0.f}, {Color(0.7f, 0.95f, 1.f, 0.f), 1.f}};
    beam.blend = BlendMode::Additive;
    beam.sortingOrder = -5;

    // Bubbles rising from the rocks (alpha), and dust drifting everywhere (additive).
    GameObject& bubbles = scene.CreateObject("Demo Bubbles");
    bubbles.SetLayer(kLayer);
    bubbles.transform().SetLocalPosition({-3.f, -7.f, 0});
    auto& b = bubbles.AddComponent<ParticleSystem>();
    b.sprite = "bubble";
    b.blend = BlendMode::Alpha;
    b.rateOverTime = 3;
    b.startLifetime = {4.f, 6.f};
    b.startSpeed = {0.6f, 1.2f};
    b.startSize = {0.15f, 0.4f};
    b.shape.kind = ParticleShape::Kind::Cone;
    b.shape.angle = 8;
    b.shape.radius = 1.2f;
    b.startColor.color = Color(0.8f, 0.95f, 1.f, 0.8f);
    b.colorOverLifetimeEnabled = true;
    // Stops are shares of a particle's life: one that lives 5 seconds fades in over the first 0.5
    // and out over the last 1, so bubbles neither pop in nor vanish suddenly.
    b.colorOverLifetime = Gradient{{Color(1, 1, 1, 0), 0.f},
                                   {Color(1, 1, 1, 1), 0.1f},
                                   {Color(1, 1, 1, 1), 0.8f},
                                   {Color(1, 1, 1, 0), 1.f}};
    b.sortingOrder = 5;

    GameObject& dust = scene.CreateObject("Demo Dust");
    dust.SetLayer(kLayer);
    dust.transform().SetLocalPosition({0, -10.f, 0});
    auto& d = dust.AddComponent<ParticleSystem>();
    d.simulationSpace = ParticleSystem::Space::World;
    d.rateOverTime = 12;
    d.startLifetime = {6.f, 10.f};
    d.startSpeed = {0.2f, 0.6f};
    d.startSize = {0.05f, 0.14f};
    d.shape.kind = ParticleShape::Kind::Edge;
    d.shape.radius = 6.f;
    d.startColor.color = Color(0.75f, 0.95f, 1.f, 0.5f);
    d.colorOverLifetimeEnabled = true;
    d.colorOverLifetime =
        Gradient{{Color(1, 1, 1, 0), 0.f}, {Color(1, 1, 1, 1), 0.3f}, {Color(1, 1, 1, 0), 1.f}};
    d.sortingOrder = 4;

    // A burst of sparks with a child system of slower glows.
    GameObject& burst = scene.CreateObject("Demo Burst");
    burst.SetLayer(kLayer);
    burst.transform().SetLocalPosition({2.5f, 1.5f, 0});
    auto& sp = burst.AddComponent<ParticleSystem>();
    // The system emits nothing by itself; its sparks come from DemoBurster's Emit call.
    sp.rateOverTime = 0;
    sp.startLifetime = {0.5f, 1.1f};
    sp.startSpeed = {2.f, 5.f};
    sp.startSize = {0.1f, 0.25f};
    sp.shape.kind = ParticleShape::Kind::Point;
    sp.shape.randomDirection = true;
    sp.drag = 2.5f;
    sp.gravity = {0, -1.5f};
    sp.startColor.mode = ParticleColor::Mode::RandomFromGradient;
    sp.startColor.gradient = Gradient::Between(Color::Hex(0xfff3a8), Color::Hex(0x7ffcff));
    sp.colorOverLifetimeEnabled = true;
    sp.sortingOrder = 12;
    // Sparks live at most 1.1 and bursts are 2.5 apart, so one burst is gone before the next
    // begins.
    burst.AddComponent<DemoBurster>();
    // As a child with no position of its own set, the glow takes its place from the burst object.
    GameObject& glow = scene.CreateObject("Demo Burst Glow", &burst);
    glow.SetLayer(kLayer);
    auto& gl = glow.AddComponent<ParticleSystem>();
    gl.sprite = "glow";
    // Unlike the sparks this runs steadily, apart from the burst timer: with lives of up to 2,
    // about four glows overlap at most.
    gl.rateOverTime = 2;
    gl.startLifetime = {1.5f, 2.f};
    gl.startSpeed = {0.1f, 0.3f};
    gl.startSize = {1.f, 1.6f};
    gl.shape.kind = ParticleShape::Kind::Circle;
    gl.shape.radius = 0.3f;
    gl.startColor.color = Color::Hex(0x7ffcff, 0.35f);
    gl.colorOverLifetimeEnabled = true;
    gl.sortingOrder = 11;

    // A title in the screen pass.
    scene.CreateObject("Demo Title").AddComponent<DemoTitle>();
}

}  // namespace engine
