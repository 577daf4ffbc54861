/*
 * Assembles the gate run's scene objects from a design. Build registers the pictures first, then
 * creates the gate generator with its template, and last the background generator with one
 * template per piece. BuildGateTemplate puts a gate together from squares, glows, beams and
 * explosions made by the helpers above it, and hands their pointers to the PortalHandler on the
 * gate object. The lines that the plankton crosses are separate child objects, so they carry their
 * own tags.
 */
#include "world/GateContent.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "world/GatePictures.h"
#include "world/GaterunbackGenerator.h"
#include "world/PortalGenerator.h"
#include "world/PortalHandler.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::SpriteRenderer;
using engine::Vec2;

namespace {

// Drawing order: gates above everything of the playfield but the plankton's own effects.
constexpr int kGateOrder = 20;
// The space between a square's centre and the gate's inner edge.
constexpr float kInset = 0.45f;

// The position is relative to the parent, so parts keep their layout wherever the gate or piece is
// placed.
GameObject& Child(engine::Scene& scene, GameObject& parent, const char* name, Vec2 at) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.transform().SetLocalPosition({at.x, at.y, 0});
    return o;
}

SpriteRenderer& Sprite(GameObject& o, const char* picture, Vec2 size, int order,
                       engine::BlendMode blend = engine::BlendMode::Alpha) {
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.sprite = picture;
    sr.size = size;
    sr.sortingOrder = order;
    // Alpha blending suits solid pictures; the glow and the beam ask for Additive, which brightens
    // what lies behind them.
    sr.blend = blend;
    return sr;
}

GameObject& Square(engine::Scene& scene, GameObject& gate, const char* name, float x,
                   const GateRunDesign& d) {
    GameObject& sq = Child(scene, gate, name, {x, 0});
    Sprite(sq, GatePictures::kSquare, {d.squareSize, d.squareSize}, kGateOrder + 1);
    // The glow is a child of the square, so it moves and turns with it, and it is drawn one order
    // below so the square stays crisp on top.
    GameObject& glow = Child(scene, sq, "Glow", {0, 0});
    Sprite(glow, GatePictures::kGlow, {d.glowSize, d.glowSize}, kGateOrder,
           engine::BlendMode::Additive);
    return sq;
}

// Sparks drifting off one half of the light between the squares.
ParticleSystem& Beam(engine::Scene& scene, GameObject& gate, const char* name, float x,
                     float halfLength) {
    GameObject& o = Child(scene, gate, name, {x, 0});
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.rateOverTime = 14;
    ps.startLifetime = {0.4f, 0.8f};
    ps.startSpeed = {0.1f, 0.35f};
    ps.startSize = {0.06f, 0.14f};
    ps.shape.kind = engine::ParticleShape::Kind::Edge;
    // The edge reaches halfLength to either side of the object. With the gate's half of 1.55, each
    // beam sits at 0.775 and covers 0 to 1.55, so the two meet in the middle.
    ps.shape.radius = halfLength;
    ps.sizeOverLifetime = {true, 1.f, 0.f};
    // At 14 sparks a second living at most 0.8 seconds, about 11 are alive at once, which stays
    // under this cap.
    ps.maxParticles = 16;
    return ps;
}

// The burst of a square when the gate is passed.
ParticleSystem& Explosion(engine::Scene& scene, GameObject& gate, const char* name, float x) {
    GameObject& o = Child(scene, gate, name, {x, 0});
    auto& ps = o.AddComponent<ParticleSystem>();
    // Nothing plays until it is started from outside, and with no steady rate and no looping a
    // start gives a single burst.
    ps.playOnAwake = false;
    ps.looping = false;
    ps.duration = 0.6f;
    ps.rateOverTime = 0;
    ps.bursts = {{0.f, 24, 1, 0.1f}};
    ps.startLifetime = {0.4f, 0.9f};
    ps.startSpeed = {2.5f, 6.f};
    ps.startSize = {0.12f, 0.3f};
    ps.drag = 2.5f;
    ps.shape.kind = engine::ParticleShape::Kind::Circle;
    ps.shape.radius = 0.3f;
    ps.sizeOverLifetime = {true, 1.f, 0.f};
    // In world space the sparks stay where the square burst, while the gate goes on sliding and
    // turning.
    ps.simulationSpace = ParticleSystem::Space::World;
    // This must be at least the burst's 24, or part of the burst would be dropped.
    ps.maxParticles = 24;
    return ps;
}

// A trigger line across the whole screen at its object's height.
void Line(GameObject& o) {
    auto& col = o.AddComponent<engine::BoxCollider>();
    // Centred on its object, the line reaches 30 units to each side.
    col.SetSize({GateContent::kLineWidth, 0.3f});
    col.SetTrigger(true);
}

}  // namespace

GameObject& GateContent::BuildGateTemplate(engine::Scene& scene, const GateRunDesign& d) {
    GameObject& root = scene.CreateTemplate("Gate");
    GameObject& gate = Child(scene, root, "Portal", {0, 0});
    // 4 / 2 - 0.45 puts the centres at 1.55 to each side, 3.1 apart.
    const float half = kGateWidth / 2.f - kInset;  // square centres at +-half
    auto& handler = gate.AddComponent<PortalHandler>();
    handler.amplitude = d.amplitude;
    handler.frequency = d.frequency;
    handler.squareRotationSpeed = d.squareSpin;
    handler.portalMovementSpeed = d.slideSpeed;
    handler.portalRotationSpeed = d.turnSpeed;
    handler.maxPortalWidth = kGateWidth;
    // The light between the squares, which is also what tells the gate it left the view.
    handler.beamLine = &Sprite(gate, GatePictures::kBeam, {2 * half, d.beamWidth}, kGateOrder,
                               engine::BlendMode::Additive);
    // The gate slides, turns and bobs every step: its trigger rides on a body that follows it.
    gate.AddComponent<engine::Rigidbody>().SetFollowObject(true);
    auto& trigger = gate.AddComponent<engine::BoxCollider>();
    // The trigger reaches a quarter of a square's side into each square. With squares of 0.8 it is
    // 2.7 wide, while the open gap is 2.3, so a pass that brushes a square still counts.
    trigger.SetSize({2 * half - d.squareSize * 0.5f, d.triggerHeight});
    trigger.SetTrigger(true);
    handler.LeftSquare = &Square(scene, gate, "LeftSquare", -half, d);
    handler.RightSquare = &Square(scene, gate, "RightSquare", half, d);
    handler.LeftBeam = &Beam(scene, gate, "LeftBeam", -half / 2.f, half / 2.f);
    handler.RightBeam = &Beam(scene, gate, "RightBeam", half / 2.f, half / 2.f);
    handler.LeftExplosion = &Explosion(scene, gate, "LeftExplosion", -half);
    handler.RightExplosion = &Explosion(scene, gate, "RightExplosion", half);

    // The line hangs on the root rather than on the gate, so it stays level and at its height
    // while the gate slides, turns and bobs.
    GameObject& line = Child(scene, root, "PortalLine", {0, 0});
    line.SetTag("Portal");
    Line(line);
    return root;
}

GateContent::Built GateContent::Build(engine::Scene& scene, const GateRunDesign& d, float originY) {
    // The pictures are registered before any sprite names them.
    GatePictures::Define();
    Built built;
    GameObject& gates = scene.CreateObject("PortalGenerator");
    gates.transform().SetPosition({0, originY, 0});
    auto& portals = gates.AddComponent<PortalGenerator>();
    portals.portalTemplate = &BuildGateTemplate(scene, d);
    portals.maxPortalWidth = kGateWidth;
    portals.palette = d.colors;
    built.portals = &portals;

    // Made inactive so that its first batch is filled from the finished list when it wakes.
    GameObject& backs = scene.CreateObject("GaterunbackGenerator");
    backs.transform().SetPosition({0, originY, 0});
    backs.SetActive(false);
    auto& generator = backs.AddComponent<GaterunbackGenerator>();
    const int background = engine::Layers::NameToLayer("Background");
    for (const GateRunDesign::Piece& p : d.pieces) {
        GameObject& piece = scene.CreateTemplate("Back " + p.kind);
        // A negative number means there is no such layer; the piece then keeps the layer it was
        // created with.
        if (background >= 0) piece.SetLayer(background);
        // Order -50 keeps the pieces far behind the gate's 20 and 21. The kind must be one that
        // GatePictures::Define knows, since the picture is found by name alone.
        Sprite(piece, GatePictures::PieceName(p.kind).c_str(), {p.width, p.height}, -50);
        GameObject& start = Child(scene, piece, "StartingPoint", {0, 0});
        start.SetTag("GaterunBackStartingPoint");
        Line(start);
        // The generator keeps pointers to the templates, so these must live as long as it uses
        // them.
        generator.origBackgrounds.push_back(&piece);
    }
    backs.SetActive(true);
    built.backs = &generator;
    return built;
}
