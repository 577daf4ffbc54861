/*
 * Turns a block design into a template tree: a root with its trigger and revive line, then
 * scenery, rockfall and the obstacles of the difficulty sets. A local builder makes the objects of
 * each item and registers the sprites, bodies and particles that the LevelBlock must reach later.
 * MakeShared has to run before Build, because its result carries the animation controllers and the
 * save ring that the items refer to. Obstacles start switched off and are listed per set, while
 * scenery and rockfall stay active.
 */
#include "world/BlockBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "world/EasterEggHandler.h"
#include "world/FallingRock.h"
#include "world/FloatingToxicWaste.h"
#include "world/LevelBlock.h"
#include "world/MushroomHandler.h"
#include "world/ObjectDestroyer.h"
#include "world/PredatorHandler.h"
#include "world/RockShapes.h"
#include "world/Shockwave.h"
#include "world/TurtleHandler.h"
#include "world/WorldPictures.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::SpriteRenderer;
using engine::Vec2;

namespace {

// Drawing order inside the playfield, back to front.
enum Order : int {
    // The gaps leave room for parts placed relative to these values: the turtle's limbs draw at 5,
    // its banner at 7, the save ring at 8 and the predator's pupil at 12.
    kWeeds = -6,
    kEggs = -3,
    kRocks = 0,
    kDecor = 1,
    kMushrooms = 2,
    kToxic = 3,
    kTurtles = 6,
    kPredators = 10,
};

// Holds references only, so it must not outlive the scene, the shared assets or the block. Build
// keeps it as a local for one block.
struct Builder {
    engine::Scene& scene;
    const BlockBuilder::Shared& shared;
    LevelBlock& block;

    // Position and rotation are relative to the parent, so nested parts move with it. Z stays 0 in
    // the playfield; what covers what is decided by sortingOrder.
    GameObject& Object(const char* name, GameObject& parent, Vec2 pos, float rot = 0) {
        GameObject& o = scene.CreateObject(name, &parent);
        o.transform().SetLocalPosition({pos.x, pos.y, 0});
        o.transform().SetLocalRotationZ(rot);
        return o;
    }

    // Returns the component so that callers can set its pivot or blend, or keep its address in the
    // block or a handler. Those addresses must stay valid while further components are added.
    SpriteRenderer& Sprite(GameObject& o, const char* picture, Vec2 size, int order) {
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = picture;
        sr.size = size;
        sr.sortingOrder = order;
        return sr;
    }

    // Without a controller no Animator is added and *out is not written, so the handler's pointer
    // keeps its initial value.
    void Animate(GameObject& o, const std::shared_ptr<const engine::AnimatorController>& c,
                 engine::Animator** out = nullptr) {
        if (!c) return;
        auto& a = o.AddComponent<engine::Animator>();
        a.SetController(c);
        if (out) *out = &a;
    }

    // A rock picture scaled so that its outline covers w x h (the picture has a margin).
    SpriteRenderer& RockSprite(GameObject& o, int shape, Vec2 size, bool loose) {
        // Only the picture grows by kRockFrame. RockCollider takes the plain size, so the visible
        // outline and the collider match.
        Vec2 drawn{size.x * WorldPictures::kRockFrame, size.y * WorldPictures::kRockFrame};
        auto& sr =
            Sprite(o, loose ? WorldPictures::LooseRockName(shape) : RockShapes::PictureName(shape),
                   drawn, kRocks);
        block.layer1.push_back(&sr);
        return sr;
    }

    engine::PolygonCollider& RockCollider(GameObject& o, int shape, Vec2 size) {
        // The hull is scaled per axis instead of scaling the object: with size 4 x 2 the hull
        // point (0.5, -0.25) becomes (2, -0.5).
        std::vector<Vec2> pts;
        for (Vec2 p : RockShapes::Hull(shape)) pts.push_back({p.x * size.x, p.y * size.y});
        auto& col = o.AddComponent<engine::PolygonCollider>();
        col.SetPoints(std::move(pts));
        col.friction = 0.1f;
        col.bounciness = 0.2f;
        return col;
    }

    // Gets no Rigidbody, unlike Falling, which shares the same sprite and collider helpers.
    void Rock(GameObject& parent, const BlockItem& i) {
        GameObject& o = Object("Rock", parent, i.pos, i.rotation);
        o.SetTag("BouncyObstacle");
        o.SetLayer(engine::Layers::NameToLayer("Obstacle"));
        RockSprite(o, i.shape, i.size, false);
        RockCollider(o, i.shape, i.size);
    }

    void Sponge(GameObject& parent, const BlockItem& i) {
        GameObject& o = Object("Sponge", parent, i.pos, i.rotation);
        o.SetTag("BouncyObstacle");
        o.SetLayer(engine::Layers::NameToLayer("Obstacle"));
        // The picture is a tenth wider than the collider: radius 1 gives a 2.2 picture over a
        // circle 2 across.
        block.layer1.push_back(
            &Sprite(o, "world.sponge", {i.radius * 2.2f, i.radius * 2.2f}, kRocks));
        auto& col = o.AddComponent<engine::CircleCollider>();
        col.SetRadius(i.radius);
        col.bounciness = 1.f;
        col.friction = 0;
    }

    void Weed(GameObject& parent, const BlockItem& i) {
        GameObject& o = Object("Weed", parent, i.pos, i.rotation);
        // Only size.y counts, as the width follows from it: a weed 2 high is 0.56 wide. The pivot
        // at the bottom centre makes i.pos its root, and rotation tilts it about that foot.
        auto& sr = Sprite(o, "world.weed", {i.size.y * 0.28f, i.size.y}, kWeeds);
        sr.pivot = {0.5f, 0.f};
        block.layer1.push_back(&sr);
    }

    // The picture's name also names the object. These sprites go to a list of their own rather
    // than layer1, so the block can treat them apart from the rocks.
    void Decoration(GameObject& parent, const BlockItem& i, const char* picture, float size) {
        GameObject& o = Object(picture, parent, i.pos, i.rotation);
        block.starfishAndImprints.push_back(
            &Sprite(o, picture, {size * i.scale, size * i.scale}, kDecor));
    }

    void Egg(GameObject& parent, const BlockItem& i) {
        GameObject& o = Object("HiddenObject", parent, i.pos, i.rotation);
        Vec2 size = WorldPictures::EggSize(i.egg);
        // The base size depends on the egg's kind and is then scaled. The sprite is not entered in
        // any of the block's lists.
        Sprite(o, WorldPictures::EggName(i.egg), {size.x * i.scale, size.y * i.scale}, kEggs);
        o.AddComponent<EasterEggHandler>().Type = i.egg;
    }

    void Mushroom(GameObject& parent, const BlockItem& i) {
        const float s = i.scale;
        GameObject& o = Object("Mushroom", parent, i.pos, i.rotation);
        o.SetTag("Mushroom");
        // The scale sits on the object itself, so the look, the trigger and the spores below it
        // all grow together and the numbers that follow are for scale 1.
        o.transform().SetLocalScale({s, s, 1});
        // The picture squeezes on a child of its own, so the trigger keeps its size.
        GameObject& look = Object("Look", o, {0, 0});
        auto& sr = Sprite(look, "world.mushroom", {1.5f, 1.3f}, kMushrooms);
        sr.pivot = {0.5f, 0.f};
        auto& cap = o.AddComponent<engine::BoxCollider>();
        cap.SetSize({1.3f, 0.7f});
        // The trigger covers heights 0.5 to 1.2 of a picture 1.3 high, so only the upper part
        // reacts and not the foot of the stem.
        cap.SetOffset({0, 0.85f});
        cap.SetTrigger(true);
        auto& m = o.AddComponent<MushroomHandler>();
        m._sr = &sr;
        Animate(o, shared.mushroom, &m._mushroomAnimator);
        GameObject& spores = Object("Spores", o, {0, 1.1f});
        auto& ps = spores.AddComponent<ParticleSystem>();
        // At 1.5 a second and lives of up to 2.5 seconds fewer than four spores are usually alive,
        // well under the limit of 8.
        ps.rateOverTime = 1.5f;
        ps.startLifetime = {1.5f, 2.5f};
        ps.startSpeed = {0.2f, 0.5f};
        ps.startSize = {0.05f, 0.12f};
        ps.shape.kind = engine::ParticleShape::Kind::Edge;
        ps.shape.radius = 0.5f;
        ps.maxParticles = 8;
        ps.sizeOverLifetime = {true, 1.f, 0.f};
        m._ps = &ps;
    }

    // Both pictures are sized from the collider's radius: for radius 1 the body is 2.4 across and
    // the glow 5. The glow draws one order lower, so it shows as a halo around the body.
    void ToxicLook(GameObject& o, float r) {
        Sprite(o, "world.toxic", {r * 2.4f, r * 2.4f}, kToxic);
        GameObject& glow = Object("Glow", o, {0, 0});
        auto& g = Sprite(glow, "world.toxic.glow", {r * 5.f, r * 5.f}, kToxic - 1);
        g.blend = engine::BlendMode::Additive;
        Animate(o, shared.toxicWaste);
    }

    // Returns the object so that Floating can add movement to the same trigger, tag and look.
    GameObject& Toxic(GameObject& parent, const BlockItem& i) {
        GameObject& o = Object("ToxicWaste", parent, i.pos, i.rotation);
        o.SetTag("ToxicWaste");
        auto& col = o.AddComponent<engine::CircleCollider>();
        col.SetRadius(i.radius);
        col.SetTrigger(true);
        ToxicLook(o, i.radius);
        return o;
    }

    void Floating(GameObject& parent, const BlockItem& i) {
        GameObject& o = Toxic(parent, i);
        o.SetName("FloatingToxicWaste");
        auto& rig = o.AddComponent<engine::Rigidbody>();
        // Without gravity and with its rotation frozen, the body neither sinks nor is turned by
        // physics.
        rig.SetGravityScale(0);
        rig.SetFreezeRotation(true);
        auto& f = o.AddComponent<FloatingToxicWaste>();
        f._rig = &rig;
        f.startMovementDirection = i.direction;
        f.maxDifficulty = i.maxDifficulty;
        // A limit given on one axis only leaves the other far out of reach.
        if (i.left || i.top)
            f.movementRestrictionPointLeftTop = {i.left.value_or(-99.f), i.top.value_or(99.f)};
        // With right 5 and no bottom the corner becomes (5, -99). With neither given, the field
        // keeps the handler's own default.
        if (i.right || i.bottom)
            f.movementRestrictionPointRightBot = {i.right.value_or(99.f), i.bottom.value_or(-99.f)};
    }

    void Predator(GameObject& parent, const BlockItem& i) {
        // The fish hangs kStartHeight above its group, so taking that off here puts the fish at
        // i.pos.y. The group is centred on the block, and i.pos.x plays no part.
        const float groupY = i.pos.y - PredatorHandler::kStartHeight;
        GameObject& group = Object("Predator", parent, {0, groupY});
        auto& zone = group.AddComponent<engine::BoxCollider>();
        zone.SetTrigger(true);
        zone.SetSize({BlockBuilder::kTriggerWidth, i.zoneTop - i.zoneBottom});
        // The zone's limits are given in the parent's space, while the offset counts from the
        // group. A zone from 4 to 10 with the group at 3 gets height 6 and offset 4, which covers
        // 4 to 10 again.
        zone.SetOffset({0, (i.zoneBottom + i.zoneTop) / 2 - groupY});
        auto& p = group.AddComponent<PredatorHandler>();
        // Drawn at half scale, so that the eye's reach (0.3 of the fish's own units) stays
        // inside the eye white.
        GameObject& fish = Object("Fish", group, {0, PredatorHandler::kStartHeight});
        fish.transform().SetLocalScale({0.5f, 0.5f, 1});
        fish.SetTag("ToxicWaste");
        // From here on sizes are in the fish's own units: 6.8 x 4 shows as 3.4 x 2, and the
        // collider and the eye are halved with it.
        Sprite(fish, "world.fish", {6.8f, 4.f}, kPredators);
        auto& rig = fish.AddComponent<engine::Rigidbody>();
        // A kinematic body ignores forces and collisions, so the fish moves only where code puts
        // it.
        rig.SetBodyType(engine::BodyType::Kinematic);
        rig.SetGravityScale(0);
        auto& body = fish.AddComponent<engine::PolygonCollider>();
        body.SetPoints({{-2.9f, 0.1f},
                        {-2.1f, -1.1f},
                        {0.4f, -1.2f},
                        {2.2f, -0.4f},
                        {2.2f, 0.5f},
                        {0.4f, 1.3f},
                        {-2.1f, 1.1f}});
        body.SetTrigger(true);
        GameObject& eye = Object("Eye", fish, {-1.64f, 0.44f});
        Sprite(eye, "world.fish.pupil", {0.48f, 0.48f}, kPredators + 2);
        p.Predator = &fish;
        p.PredatorRigibody = &rig;
        p.PredatorEye = &eye;
    }

    // The group carries the position in the block and the turtle starts at the group's origin, so
    // the turtle's local position begins at zero. The item's rotation is not applied.
    void Turtle(GameObject& parent, const BlockItem& i) {
        GameObject& group = Object("TurtleGroup", parent, i.pos);
        GameObject& o = Object("Turtle", group, {0, 0});
        o.SetTag("Turtle");
        auto& t = o.AddComponent<TurtleHandler>();
        t.body = &Sprite(o, "world.turtle.body", {0.95f, 1.1f}, kTurtles);
        // A turtle bobs, then follows the plankton: its body and hint zone ride on a body that
        // follows it.
        o.AddComponent<engine::Rigidbody>().SetFollowObject(true);
        auto& col = o.AddComponent<engine::CircleCollider>();
        // Touching the turtle needs this small solid circle; the hint zone further down is a
        // trigger of radius 2.2 on a child with its own tag, so the two contacts can be told
        // apart.
        col.SetRadius(0.45f);
        col.bounciness = 0.5f;
        t.turtleCollider = &col;
        // Each row names the handler field that receives its sprite, so one loop can build all
        // four limbs and fill in the handler.
        struct Limb {
            const char* name;
            Vec2 pos;
            float rot;
            SpriteRenderer** field;
            bool arm;
        };
        // Left and right limbs mirror each other: x and rotation change sign, y stays the same.
        const Limb limbs[] = {{"LArm", {-0.42f, 0.22f}, 35, &t.lArm, true},
                              {"RArm", {0.42f, 0.22f}, -35, &t.rArm, true},
                              {"LLeg", {-0.3f, -0.4f}, 145, &t.lLeg, false},
                              {"RLeg", {0.3f, -0.4f}, -145, &t.rLeg, false}};
        for (const Limb& l : limbs) {
            GameObject& limb = Object(l.name, o, l.pos, l.rot);
            auto& sr = Sprite(limb, l.arm ? "world.turtle.arm" : "world.turtle.leg",
                              l.arm ? Vec2{0.3f, 0.5f} : Vec2{0.26f, 0.36f}, kTurtles - 1);
            // The pivot near the limb's base makes it turn about its joint with the body instead
            // of its middle.
            sr.pivot = {0.5f, 0.1f};
            *l.field = &sr;
        }
        GameObject& banner = Object("SaveBanner", o, {0, 1.25f});
        Sprite(banner, "world.banner", {1.6f, 0.8f}, kTurtles + 1);
        // The handler keeps a pointer to the banner, which stays hidden until it is activated.
        banner.SetActive(false);
        t.saveBanner = &banner;
        GameObject& bubbles = Object("Bubbles", o, {0, 0.5f});
        auto& idle = bubbles.AddComponent<ParticleSystem>();
        idle.sprite = "bubble";
        idle.blend = engine::BlendMode::Alpha;
        // At most about three bubbles are out at once (1.2 a second for up to 2.5 seconds), half
        // of what maxParticles allows.
        idle.rateOverTime = 1.2f;
        idle.startLifetime = {1.5f, 2.5f};
        idle.startSpeed = {0.3f, 0.6f};
        idle.startSize = {0.08f, 0.16f};
        idle.shape.kind = engine::ParticleShape::Kind::Point;
        idle.maxParticles = 6;
        t.idleParticles = &idle;
        GameObject& burst = Object("SaveBurst", o, {0, 0});
        auto& b = burst.AddComponent<ParticleSystem>();
        // Nothing comes out until the system is started. With a rate of 0 the burst is the only
        // source, and maxParticles equals its 14 so that none is cut off.
        b.playOnAwake = false;
        b.looping = false;
        b.duration = 0.5f;
        b.rateOverTime = 0;
        b.bursts = {{0.f, 14, 1, 0.1f}};
        b.startLifetime = {0.4f, 0.8f};
        b.startSpeed = {2.f, 4.f};
        b.startSize = {0.1f, 0.25f};
        b.shape.kind = engine::ParticleShape::Kind::Circle;
        b.shape.radius = 0.2f;
        b.maxParticles = 14;
        b.sizeOverLifetime = {true, 1.f, 0.f};
        b.startColor.color = Color::Hex(0xd8ffb0);
        t.bounceParticles = &b;
        GameObject& hint = Object("TurtleHint", o, {0, 0});
        hint.SetTag("PlayerTurtleCollider");
        auto& zone = hint.AddComponent<engine::CircleCollider>();
        zone.SetRadius(2.2f);
        zone.SetTrigger(true);
        t.hintZone = &zone;
        Animate(o, shared.turtle, &t.anim);
        // All turtles point at the one ring template made by MakeShared, so it has to exist for as
        // long as any of them does.
        t.saveRing = const_cast<GameObject*>(shared.saveRing);
    }

    void Falling(GameObject& parent, const BlockItem& i) {
        GameObject& o = Object("FallingRock", parent, i.pos, i.rotation);
        o.SetTag("BouncyObstacle");
        // A layer different from that of fixed rocks lets collisions with falling ones be set
        // separately.
        o.SetLayer(engine::Layers::NameToLayer("RockFall"));
        RockSprite(o, i.shape, i.size, true);
        auto& rig = o.AddComponent<engine::Rigidbody>();
        rig.SetGravityScale(0);  // until the fall
        // Mass grows with the rock's area: a 2 x 1.5 rock weighs 120.
        rig.SetMass(40.f * i.size.x * i.size.y);
        rig.SetLinearDrag(0.5f);
        rig.SetAngularDrag(1.f);
        RockCollider(o, i.shape, i.size);
        o.AddComponent<ObjectDestroyer>().SetEnabled(false);  // switched on by the fall
        o.AddComponent<FallingRock>();
        // The block collects the bodies because they hang without gravity and something has to
        // release them together.
        block.rigs.push_back(&rig);
    }

    // Dust glows a little (it takes the scenery's colour, which alone would vanish in the
    // water); pebbles are solid bits of the rock.
    static void DustLook(ParticleSystem& ps, float width, bool pebbles) {
        // Silent until started, then it runs on until stopped.
        ps.playOnAwake = false;
        ps.looping = true;
        ps.blend = pebbles ? engine::BlendMode::Alpha : engine::BlendMode::Additive;
        ps.sprite = pebbles ? "world.pebble" : "particle";
        // The limits below follow from rate times longest life: dust reaches 70 x 2 = 140, exactly
        // its limit, and pebbles 14 x 2 = 28 of 30. Raise the limit together with the rate or
        // life, or emission will stall.
        ps.rateOverTime = pebbles ? 14.f : 70.f;
        ps.startLifetime = {1.f, 2.f};
        ps.startSpeed = pebbles ? engine::MinMax{0.5f, 1.5f} : engine::MinMax{0.3f, 1.f};
        ps.startSize = pebbles ? engine::MinMax{0.1f, 0.22f} : engine::MinMax{0.35f, 0.9f};
        ps.startRotation = {0.f, 360.f};
        ps.gravity = {0, pebbles ? -12.f : -1.2f};
        ps.drag = pebbles ? 0.f : 0.6f;
        ps.shape.kind = engine::ParticleShape::Kind::Edge;
        // The edge reaches this far to each side of the centre, so a width of 6 gives a radius of
        // 3.
        ps.shape.radius = width / 2;
        ps.shape.angle = 180;  // scatter both ways
        // In world space, particles already in the water keep their own path if the emitter moves.
        ps.simulationSpace = ParticleSystem::Space::World;
        ps.maxParticles = pebbles ? 30 : 140;
        ps.sizeOverLifetime = {true, 0.6f, 1.4f};
        // Dust fades in and out through the gradient, while pebbles keep their full alpha and
        // ignore it.
        ps.colorOverLifetimeEnabled = !pebbles;
        ps.colorOverLifetime = engine::Gradient{
            {Color(1, 1, 1, 0.f), 0.f}, {Color(1, 1, 1, 0.6f), 0.2f}, {Color(1, 1, 1, 0.f), 1.f}};
    }

    void Dust(GameObject& parent, const BlockItem& i) {
        GameObject& o = Object("RockDust", parent, i.pos);
        auto& ps = o.AddComponent<ParticleSystem>();
        DustLook(ps, i.size.x, false);
        if (i.layers == 2) {
            // The root only carries its two child effects.
            ps.rateOverTime = 0;
            DustLook(Object("Dust", o, {0, 0}).AddComponent<ParticleSystem>(), i.size.x, false);
            DustLook(Object("Pebbles", o, {0, 0}).AddComponent<ParticleSystem>(), i.size.x, true);
        }
        // This is the root even when there are two layers, where it emits nothing itself and its
        // children hold the visible effects.
        block.rockParticles = &ps;
    }

    // Each kind adds exactly one direct child to the parent, with any further parts below that
    // child. Build relies on new objects appearing directly under the parent, so a new kind must
    // do the same. A kind without a case here would build nothing.
    void Item(GameObject& parent, const BlockItem& i) {
        using K = BlockItemKind;
        switch (i.kind) {
            case K::Rock:
                Rock(parent, i);
                break;
            case K::Sponge:
                Sponge(parent, i);
                break;
            case K::Weed:
                Weed(parent, i);
                break;
            case K::Starfish:
                Decoration(parent, i, "world.starfish", 0.7f);
                break;
            case K::Imprint:
                Decoration(parent, i, "world.imprint", 0.8f);
                break;
            case K::Egg:
                Egg(parent, i);
                break;
            case K::Mushroom:
                Mushroom(parent, i);
                break;
            case K::Toxic:
                Toxic(parent, i);
                break;
            case K::Floating:
                Floating(parent, i);
                break;
            case K::Predator:
                Predator(parent, i);
                break;
            case K::Turtle:
                Turtle(parent, i);
                break;
            case K::Falling:
                Falling(parent, i);
                break;
            case K::Dust:
                Dust(parent, i);
                break;
        }
    }
};

}  // namespace

// Without clips the controllers stay unset and the items are built without Animators. Each call
// makes another ring template, so the blocks of a scene should share one result.
BlockBuilder::Shared BlockBuilder::MakeShared(engine::Scene& scene,
                                              const engine::AnimationLibrary* clips,
                                              int ringsAtOnce) {
    Shared s;
    if (clips) {
        s.turtle = clips->Controller("Turtle");
        s.mushroom = clips->Controller("Mushroom");
        s.toxicWaste = clips->Controller("ToxicWaste");
    }
    GameObject& ring = scene.CreateTemplate("SaveRing");
    auto& sr = ring.AddComponent<SpriteRenderer>();
    sr.sprite = "world.ring";
    sr.size = {1.4f, 1.4f};
    sr.blend = engine::BlendMode::Additive;
    // Above the turtle and its banner, still below the predators.
    sr.sortingOrder = kTurtles + 2;
    ring.AddComponent<Shockwave>();
    // A ring spreads at every turtle saved: removed rings are kept and brought back, so that
    // saving a turtle makes and frees no objects in play.
    scene.ReuseRemovedCopies(ring);
    scene.KeepCopiesAhead(ring, ringsAtOnce);
    s.saveRing = &ring;
    return s;
}

// The result is a template held by the scene, meant to be copied, not an object in play.
GameObject& BlockBuilder::Build(engine::Scene& scene, const BlockDesign& d, const Shared& shared) {
    GameObject& root = scene.CreateTemplate("Block " + std::to_string(d.number));
    auto& block = root.AddComponent<LevelBlock>();
    block.levelAssetNumber = d.number;
    // Used as a pair rather than a point: x is the height of the zone's centre and y its extent.
    // {3, 10} covers -2 to 8; without a trigger in the design the zone is as high as the block and
    // centred on its origin.
    const Vec2 trigger = d.trigger.value_or(Vec2{0, d.height});
    auto& rootTrigger = root.AddComponent<engine::BoxCollider>();
    rootTrigger.SetTrigger(true);
    rootTrigger.SetSize({kTriggerWidth, trigger.y});
    rootTrigger.SetOffset({0, trigger.x});
    // The LevelBlock must exist before this, because the builder writes into its lists through a
    // reference.
    Builder b{scene, shared, block};

    // Without a given height the revive line lies at the block's origin.
    GameObject& revive = b.Object("RevivePoint", root, {0, d.reviveY.value_or(0.f)});
    revive.SetTag("RevivePoint");
    auto& line = revive.AddComponent<engine::BoxCollider>();
    line.SetTrigger(true);
    line.SetSize({kTriggerWidth, 1.f});

    GameObject& scenery = b.Object("Scenery", root, {0, 0});
    for (const BlockItem& i : d.scenery) b.Item(scenery, i);
    // Blocks without a rockfall get no RockFall object at all.
    if (!d.rockfall.empty()) {
        GameObject& fall = b.Object("RockFall", root, {0, 0});
        for (const BlockItem& i : d.rockfall) b.Item(fall, i);
    }
    // An item a set took over from an earlier one ("[set 3 from 2]") is the same object in
    // both sets' lists: only one set is ever shown, and the copy costs nothing.
    GameObject& obstacles = b.Object("Obstacles", root, {0, 0});
    std::vector<std::pair<int, std::vector<GameObject*>>> built;  // by the item's line
    for (int s = 1; s <= BlockDesign::kSets; ++s) {
        // Set numbers start at 1 and the array at 0; DifficultyObjects below takes the number, not
        // the index.
        const auto& items = d.sets[static_cast<size_t>(s - 1)];
        // A set missing from the design adds nothing to its list.
        if (!items) continue;
        for (const BlockItem& i : *items) {
            auto it = std::find_if(built.begin(), built.end(),
                                   [&](const auto& e) { return e.first == i.line; });
            if (it == built.end()) {
                // Item returns nothing, so the new objects are found by comparing the child count
                // before and after the call.
                const int before = obstacles.ChildCount();
                b.Item(obstacles, i);
                std::vector<GameObject*> made;
                for (int c = before; c < obstacles.ChildCount(); ++c) {
                    // Switching off the top object hides all its parts as well; it stays so until
                    // its set is chosen.
                    obstacles.Child(c)->SetActive(false);
                    made.push_back(obstacles.Child(c));
                }
                // Growing the vector can invalidate older iterators, so the one returned by insert
                // has to be used for the loop below.
                it = built.insert(built.end(), {i.line, std::move(made)});
            }
            for (GameObject* o : it->second) block.DifficultyObjects(s).push_back(o);
        }
    }
    return root;
}
