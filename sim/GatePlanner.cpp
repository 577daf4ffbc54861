#include "sim/GatePlanner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/GameManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "player/PlayerHandler.h"
#include "world/PortalGenerator.h"
#include "world/PortalHandler.h"

namespace nerivo {

namespace {

using engine::Vec2;

using namespace flight;
// How far inside the way through a planned path must go, so that a small error in timing
// or a turning gate still lets it in.
constexpr float kSpanMargin = 0.35f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
// The fan of aims: 2 x kAngles + 1 directions kAngleStep degrees apart, lengths from
// kShortest to 4 in steps of 0.2.
constexpr int kAngles = 18;
constexpr float kAngleStep = 2.5f;
constexpr float kShortest = 1.2f;
// Rising faster than this, it waits to come closer to the gate before it dashes.
constexpr float kClimbing = 0.5f;
// Below this far above the view's bottom it no longer waits for a gate to come round.
constexpr float kLowInView = 4.f;

PortalHandler* HandlerOf(engine::GameObject* root) {
    return root && root->ChildCount() > 0 ? root->Child(0)->GetComponent<PortalHandler>() : nullptr;
}

}  // namespace

void GatePlanner::Predict(const PortalHandler& gate, double now, float halfWidth, float step,
                          int count, std::vector<GatePose>& out) {
    out.clear();
    const engine::Transform& t = gate.transform();
    Vec2 at = t.Position().xy();
    float angle = t.RotationZ();
    bool left = gate.isMovingLeft;
    const bool sliding = IsSlidingGate(gate.currentState);
    const bool turning = IsTurningGate(gate.currentState);
    const float limit = halfWidth - gate.maxPortalWidth / 2.f;
    for (int i = 1; i <= count; ++i) {
        const float time = static_cast<float>(now) + static_cast<float>(i) * step;
        if (!sliding) {
            at.y = gate.posOffset.y + gate.amplitude +
                   gate.amplitude * std::cos(std::numbers::pi_v<float> * gate.frequency * time);
        } else if (!left) {
            if (at.x > limit)
                left = true;
            else
                at.x += gate.portalMovementSpeed * step;
        } else {
            if (at.x < -limit) left = false;
            at.x -= gate.portalMovementSpeed * step;
        }
        if (turning) {
            const float turn = gate.portalRotationSpeed * step;
            angle += gate.isRotatingLeft ? -turn : turn;
        }
        out.push_back({at, angle});
    }
}

bool GatePlanner::Inside(Vec2 p, const GatePose& pose, float halfSpan, float halfHeight) {
    const float a = -pose.angle * kDegToRad;
    const Vec2 d = p - pose.centre;
    const Vec2 local{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
    return std::fabs(local.x) < halfSpan - kSpanMargin &&
           std::fabs(local.y) < halfHeight + kPlankton;
}

GatePlanner::Result GatePlanner::Follow(Vec2 p, Vec2 v) const {
    Result r;
    const int steps = static_cast<int>(kHorizon / kStep);
    for (int i = 0; i < steps; ++i) {
        p = body_.Fly(p, v);
        r.apex = std::max(r.apex, p.y);
        const int k = std::min(r.gates, gateCount_ - 1);
        if (r.gates < gateCount_ && i < static_cast<int>(poses_[static_cast<size_t>(k)].size())) {
            const GatePose& pose = poses_[static_cast<size_t>(k)][static_cast<size_t>(i)];
            if (r.gates == 0) r.miss = std::min(r.miss, (p - pose.centre).Length());
            if (Inside(p, pose, halfSpan_, halfHeight_)) {
                if (r.gates == 0) r.firstAt = static_cast<float>(i) * kStep;
                ++r.gates;
            }
        }
        if (r.gates == 0 && p.y < body_.viewBottom + 0.2f) {
            r.deadly = true;
            break;
        }
        if (r.gates > 0 && v.y < 0) break;  // past its climb: nothing more to meet
    }
    return r;
}

AimPlanner::Aim GatePlanner::Choose(engine::Scene& scene, float jitter) {
    AimPlanner::Aim best;
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->_player || !gm->_portalGenerator || gm->portalMoveUsed) return best;
    PlayerHandler& player = *gm->_player;
    body_.Read(scene);

    // The next two gates not passed yet, lowest first.
    PortalHandler* next[2] = {nullptr, nullptr};
    for (engine::GameObject* root : gm->_portalGenerator->InstantiatedPortals) {
        PortalHandler* h = HandlerOf(root);
        if (!h || h->portalGenerated || !root->ActiveInHierarchy()) continue;
        const float y = h->transform().Position().y;
        if (!next[0] || y < next[0]->transform().Position().y) {
            next[1] = next[0];
            next[0] = h;
        } else if (!next[1] || y < next[1]->transform().Position().y) {
            next[1] = h;
        }
    }
    if (!next[0]) return best;
    if (auto* box = next[0]->gameObject().GetComponent<engine::BoxCollider>()) {
        halfSpan_ = box->Size().x / 2.f;
        halfHeight_ = box->Size().y / 2.f;
    }
    const int steps = static_cast<int>(kHorizon / kStep);
    gateCount_ = next[1] ? 2 : 1;
    for (int k = 0; k < gateCount_; ++k)
        Predict(*next[k], scene.clock().Time(), body_.halfWidth, kStep, steps,
                poses_[static_cast<size_t>(k)]);

    const Vec2 me = player.transform().Position().xy();
    const Vec2 gate = next[0]->transform().Position().xy();
    const Vec2 now = player._rig ? player._rig->Velocity() : Vec2{};
    const bool moving = player.CurrentPlayerState() == PlayerState::DASHING;
    if (moving) {
        // Carried into the gate anyway: a dash now would only end the combo.
        if (Follow(me, now).gates > 0) return best;
        // Still climbing towards it: closer is better, a dash then has more left beyond.
        if (now.y > kClimbing && me.y < gate.y - 1.f) return best;
    }
    float bestScore = -1e9f;
    for (int a = -kAngles; a <= kAngles; ++a) {
        const float angle =
            (static_cast<float>(a) * kAngleStep + (jitter - 0.5f) * 1.5f) * kDegToRad;
        const Vec2 dir{-std::sin(angle), std::cos(angle)};
        for (float len = kShortest; len <= 4.001f; len += 0.2f) {
            const float impulse = body_.power * len * 0.25f * kStep;  // a force over one step
            const Result r = Follow(me, dir * (impulse / body_.mass));
            float score;
            if (r.gates > 0)
                // In, and the more climb left beyond it the likelier a combo; a second gate
                // already in line above all.
                score = 100.f * static_cast<float>(r.gates) +
                        3.f * std::min(r.apex - gate.y, 10.f) - 2.f * r.firstAt;
            else
                score = -r.miss - (r.deadly ? 5.f : 0.f);
            if (score > bestScore) {
                bestScore = score;
                best = {true, dir, len};
            }
        }
    }
    if (bestScore < 0) {
        // No aim gets in now. A gate that slides or turns may come round: wait while the
        // plankton is well inside the view; low down, take the closest pass.
        const bool low = me.y < body_.viewBottom + kLowInView;
        if (!low) best.dash = false;
    }
    return best;
}

}  // namespace nerivo
