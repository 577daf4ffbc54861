#include "sim/AimPlanner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/GameClock.h"
#include "core/GameManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "player/PlayerHandler.h"
#include "world/FloatingToxicWaste.h"
#include "world/LevelBlock.h"
#include "world/LevelGenerator.h"
#include "world/PredatorHandler.h"
#include "world/TurtleHandler.h"

namespace nerivo {

namespace {

using engine::Vec2;

using namespace flight;
constexpr float kRockGravity = 9.81f * LevelBlock::kGravityModifier;
constexpr float kDropSoon = 0.45f;  // a loose rock in reach is taken to drop this soon
constexpr float kSafe = 1.1f;       // clearance below which a pass counts against an aim

// The radius of a collider's shapes around its object, in world units.
float RadiusOf(const engine::Collider& c) {
    const float scale = std::fabs(c.transform().LossyScale().x);
    if (auto* circle = dynamic_cast<const engine::CircleCollider*>(&c))
        return circle->Radius() * scale;
    float r = 0;
    if (auto* poly = dynamic_cast<const engine::PolygonCollider*>(&c))
        for (Vec2 p : poly->Points()) r = std::max(r, p.Length());
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) r = box->Size().Length() / 2;
    return r * scale;
}

}  // namespace

void AimPlanner::Patrol(const FloatingToxicWaste& f, Hazard& h) const {
    // The waste's own turning rules: the screen's sides, twelve from its block's middle, its
    // limits (in its parent's coordinates).
    const Vec2 d = f._movementDirection;
    const engine::Transform* parent = f.transform().Parent();
    const float px = parent ? parent->Position().x : 0.f, py = parent ? parent->Position().y : 0.f;
    const Vec2 lt = f.movementRestrictionPointLeftTop, rb = f.movementRestrictionPointRightBot;
    const bool hasLt = lt.x != 0 || lt.y != 0, hasRb = rb.x != 0 || rb.y != 0;
    h.velocity = d * f._movementSpeed;
    if (std::fabs(d.y) < 1e-4f) {
        h.axis = 0;
        h.lo = std::max(-body_.halfWidth, hasLt ? px + lt.x : -1e9f);
        h.hi = std::min(body_.halfWidth, hasRb ? px + rb.x : 1e9f);
    } else if (std::fabs(d.x) < 1e-4f) {
        h.axis = 1;
        h.lo = std::max(py - FloatingToxicWaste::kVerticalLimit, hasRb ? py + rb.y : -1e9f);
        h.hi = std::min(py + FloatingToxicWaste::kVerticalLimit, hasLt ? py + lt.y : 1e9f);
    }
    if (h.hi <= h.lo) h.axis = -1;
}

Vec2 AimPlanner::Predict(const Hazard& h, float t) {
    Vec2 at = h.position + h.velocity * t;
    if (h.gravity > 0) at.y -= 0.5f * h.gravity * t * t;
    if (h.gravity < 0 && t > -h.gravity) {
        const float fall = t + h.gravity;
        at.y -= 0.5f * kRockGravity * fall * fall;
    }
    if (h.axis >= 0) {
        // Folded back and forth between the turning points.
        float& s = h.axis == 0 ? at.x : at.y;
        const float span = h.hi - h.lo;
        float u = std::fmod(s - h.lo, 2 * span);
        if (u < 0) u += 2 * span;
        s = h.lo + (u > span ? 2 * span - u : u);
    }
    return at;
}

void AimPlanner::Look(engine::Scene& scene) {
    hazards_.clear();
    charges_.clear();
    turtles_.clear();
    mushrooms_.clear();
    GameManager* gm = GameManager::Instance();
    PlayerHandler& player = *gm->_player;
    body_.Read(scene);
    const Vec2 me = player.transform().Position().xy();
    if (!gm->_levelGenerator) return;

    for (engine::GameObject* block : gm->_levelGenerator->InstantiatedLevelBlocks) {
        if (!block || block->IsPendingRemoval()) continue;
        const float by = block->transform().Position().y;
        if (by + 20 < me.y || by - 20 > me.y + 18) continue;  // far out of reach
        colliders_.clear();
        block->GetComponentsInChildren(colliders_);
        for (engine::Collider* c : colliders_) {
            if (!c->gameObject().CompareTag("ToxicWaste") || !c->Enabled()) continue;
            Hazard h;
            h.position = c->transform().Position().xy();
            if (engine::Rigidbody* rb = c->AttachedRigidbody()) h.velocity = rb->Velocity();
            h.radius = RadiusOf(*c);
            if (auto* f = c->gameObject().GetComponent<FloatingToxicWaste>()) Patrol(*f, h);
            hazards_.push_back(h);
        }
        // Rocks that fall, or may fall as soon as the plankton comes in.
        if (auto* lb = block->GetComponent<LevelBlock>()) {
            for (engine::Rigidbody* rig : lb->rigs) {
                if (!rig || rig->FreezePositionY()) continue;
                Hazard h;
                h.position = rig->Position();
                if (rig->GravityScale() > 0) {
                    h.velocity = rig->Velocity();
                    h.gravity = kRockGravity;
                } else if (!lb->rockDropped && h.position.y - me.y < 16) {
                    h.gravity = -kDropSoon;  // marks a drop still to come
                } else {
                    continue;
                }
                if (auto* c = rig->gameObject().GetComponent<engine::Collider>())
                    h.radius = RadiusOf(*c);
                hazards_.push_back(h);
            }
        }
        predators_.clear();
        block->GetComponentsInChildren(predators_);
        for (PredatorHandler* p : predators_) {
            if (!p->Player || p->huntDone || !p->PredatorRigibody) continue;
            // Warned or charging: it comes for a point three above the plankton.
            const Vec2 fish = p->PredatorRigibody->Position();
            const float speed = PredatorHandler::kSpeedScale * p->huntingSpeed;
            const float left = std::fabs(fish.x - me.x) / std::max(speed, 1.f);
            charges_.push_back({me.y + PredatorHandler::kAimAbove,
                                (p->isHunting ? 0.f : PredatorHandler::kWarning) + left + 0.6f});
        }
    }
    // Mushrooms: where their caps are and which way they throw.
    for (engine::GameObject* block : gm->_levelGenerator->InstantiatedLevelBlocks) {
        if (!block || block->IsPendingRemoval()) continue;
        colliders_.clear();
        block->GetComponentsInChildren(colliders_);
        for (engine::Collider* c : colliders_) {
            if (!c->gameObject().CompareTag("Mushroom") || !c->IsTrigger()) continue;
            const Vec2 up = c->transform().Up();
            const float s = std::fabs(c->transform().LossyScale().x);
            mushrooms_.push_back({c->transform().Position().xy() + up * (c->Offset().y * s), up,
                                  0.55f * s + kPlankton});
        }
    }
    // Saved turtles leave their blocks; only those still waiting are worth a detour.
    turtlesFound_.clear();
    for (engine::GameObject* block : gm->_levelGenerator->InstantiatedLevelBlocks) {
        if (!block || block->IsPendingRemoval()) continue;
        block->GetComponentsInChildren(turtlesFound_);
    }
    for (TurtleHandler* t : turtlesFound_)
        if (t->state == 0) turtles_.push_back(t->transform().Position().xy());
}

AimPlanner::Path AimPlanner::Follow(engine::Scene& scene, Vec2 p, Vec2 v) const {
    const uint32_t rocks = engine::Layers::GetMask("Obstacle", "RockFall");
    const float startY = p.y;
    float apex = p.y, clearance = 1e9f;
    bool deadly = false, turtle = false, pastApex = false;
    const int steps = static_cast<int>(kHorizon / kStep);
    for (int i = 1; i <= steps && !deadly; ++i) {
        const float t = static_cast<float>(i) * kStep;
        Vec2 next = body_.Fly(p, v);
        // Rocks in the way: three rays as wide as the plankton; it bounces off the nearest.
        const Vec2 d = next - p;
        const float len = d.Length();
        if (len > 1e-5f) {
            const Vec2 u = d / len, side{-u.y * kPlankton * 0.9f, u.x * kPlankton * 0.9f};
            engine::RaycastHit nearest;
            float along = 1e9f;
            for (Vec2 offset : {Vec2{}, side, side * -1.f}) {
                engine::RaycastHit hit =
                    scene.physics().Raycast(p + offset, u, len + kPlankton, rocks);
                if (!hit || hit.distance >= along) continue;
                engine::Rigidbody* body = hit.collider->AttachedRigidbody();
                if (body && body->GravityScale() > 0) continue;  // falling: a hazard, not a wall
                nearest = hit;
                nearest.point = p + u * hit.distance;  // back on the plankton's own line
                along = hit.distance;
            }
            if (nearest) {
                v = Vec2::Reflect(v, nearest.normal) * kBounce;
                next = nearest.point - u * kPlankton + nearest.normal * 0.02f;
            }
        }
        // A mushroom throws it along its own up.
        for (const Mushroom& m : mushrooms_)
            if ((next - m.cap).Length() < m.reach) {
                v = m.up * (PlayerHandler::_forcedDashPower * kStep / body_.mass);
                break;
            }
        p = next;
        if (!pastApex) {
            apex = std::max(apex, p.y);
            if (t > 0.25f && v.y < 0.2f) pastApex = true;
        }
        // Where each hazard will be by then.
        for (const Hazard& h : hazards_) {
            const Vec2 at = Predict(h, t);
            const float gap = (at - p).Length() - h.radius - kPlankton;
            clearance = std::min(clearance, gap);
            if (gap < 0.12f) deadly = true;
        }
        for (const Charge& c : charges_)
            if (t < c.until && p.y > c.y - 1.9f && p.y < c.y + 1.9f) deadly = true;
        for (Vec2 tp : turtles_)
            if ((tp - p).Length() < 0.8f) turtle = true;
    }
    // Below the view the run is over.
    if (apex < body_.viewBottom + 1.5f || p.y < body_.viewBottom - 0.2f) deadly = true;
    float score = apex - startY;
    if (clearance < kSafe) score -= (kSafe - clearance) * 6.f;
    if (turtle) score += 3.f;
    score -= 0.08f * std::fabs(p.x);  // the middle leaves the most ways on
    return {score, deadly};
}

AimPlanner::Aim AimPlanner::Choose(engine::Scene& scene, float jitter) {
    GameManager* gm = GameManager::Instance();
    Aim best;
    if (!gm || !gm->_player) return best;
    Look(scene);
    PlayerHandler& player = *gm->_player;
    const Vec2 me = player.transform().Position().xy();
    // Stuck under something for a while (no new height): it tries other ways, at random.
    const double clock = scene.clock().Time();
    if (me.y > bestY_ + 1.f || me.y < bestY_ - 20.f || clock < stuckSince_) {
        bestY_ = me.y;
        stuckSince_ = clock;
    }
    const bool stuck = clock - stuckSince_ > 4.0;
    const Vec2 now = player._rig ? player._rig->Velocity() : Vec2{};
    // Waiting: the path it is on anyway.
    const Path wait = Follow(scene, me, now);
    float bestScore = -1e9f;
    bool bestDeadly = true;
    const float lengths[] = {1.6f, 2.6f, 4.f};
    for (int a = -10; a <= 10; ++a) {
        const float angle = (static_cast<float>(a) * 7.5f + (jitter - 0.5f) * 4.f) *
                            std::numbers::pi_v<float> / 180.f;
        const Vec2 dir{-std::sin(angle), std::cos(angle)};
        for (float len : lengths) {
            const float impulse = body_.power * len * 0.25f * kStep;  // a force over one step
            Path path = Follow(scene, me, dir * (impulse / body_.mass));
            if (stuck) {
                const float h =
                    std::sin(static_cast<float>(a) * 12.9898f + len * 78.233f + jitter * 43.7f);
                path.score += 6.f * (h * 43758.5453f - std::floor(h * 43758.5453f));
            }
            const bool better = bestDeadly ? (!path.deadly || path.score > bestScore)
                                           : (!path.deadly && path.score > bestScore);
            if (better) {
                bestScore = path.score;
                bestDeadly = path.deadly;
                best = {true, dir, len};
            }
        }
    }
    // Sit tight when nothing safe gains much and staying put is safe (a charge passing).
    const bool low = me.y < body_.viewBottom + 3.f;
    if (!wait.deadly && !low && (bestDeadly || bestScore < 0.8f)) best.dash = false;
    if (bestDeadly && !wait.deadly && !low) best.dash = false;
    return best;
}

}  // namespace nerivo
