/*
 * Starts, stops, scales and places the particle effects that PlayerHandler hands over, keeping no
 * state of its own. Each function returns at once on a null effect or body, so callers need not
 * check. PlaceInView only moves an effect, while Flash and Bounce set one up and then play it, so
 * a burst has to be placed before it is played.
 */
#include "player/PlayerEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace {
constexpr float kSoftestShare = 0.25f;  // a graze still shows a quarter of the fullest burst
constexpr int kFewestSparks = 8, kMostSparks = 30;
constexpr float kInViewMargin = 0.45f;  // world units above the view's bottom edge
}  // namespace

void PlayerEffects::Play(engine::ParticleSystem* ps) {
    if (ps) ps->Play();
}

void PlayerEffects::Stop(engine::ParticleSystem* ps) {
    if (ps) ps->Stop();
}

void PlayerEffects::ShowBody(engine::SpriteRenderer* body, bool shown) {
    if (!body) return;
    body->SetEnabled(shown);
    // The halo lives on the cell's children and goes with it.
    engine::GameObject& cell = body->gameObject();
    for (int i = 0; i < cell.ChildCount(); ++i) cell.Child(i)->SetActive(shown);
}

void PlayerEffects::Bounce(engine::ParticleSystem* ps, float impact) {
    if (!ps) return;
    // The sign is dropped, so it does not matter which way the normal points. An impact of 7 gives
    // k = 0.5 and 19 sparks; an impact of 0 still gives 0.25 and 14 sparks, rounded from 13.5.
    const float k = std::clamp(std::abs(impact) / kHardImpact, kSoftestShare, 1.f);
    if (!ps->bursts.empty())
        ps->bursts[0].count = static_cast<int>(std::lround(
            std::lerp(static_cast<float>(kFewestSparks), static_cast<float>(kMostSparks), k)));
    ps->startSpeed = engine::MinMax(std::lerp(1.5f, 4.f, k), std::lerp(3.f, 8.5f, k));
    ps->startSize = engine::MinMax(std::lerp(0.1f, 0.2f, k), std::lerp(0.16f, 0.36f, k));
    ps->startLifetime = engine::MinMax(std::lerp(0.2f, 0.3f, k), std::lerp(0.3f, 0.5f, k));
    ps->Play();
}

void PlayerEffects::PlaceInView(engine::ParticleSystem* ps, const engine::Camera* camera,
                                engine::Vec2 at) {
    if (!ps) return;
    if (camera) {
        const float bottom =
            camera->transform().Position().y - camera->orthographicSize + kInViewMargin;
        // Only ever lifts: with the camera at y 10 and orthographicSize 5, a point at 3 moves up
        // to 5.45 and one at 8 stays.
        at.y = std::max(at.y, bottom);
    }
    engine::Transform& t = ps->transform();
    t.SetPosition({at.x, at.y, t.Position().z});
}

void PlayerEffects::Flash(engine::ParticleSystem* ps, engine::Color color) {
    if (!ps) return;
    ps->startColor.mode = engine::ParticleColor::Mode::Fixed;
    ps->startColor.color = color;
    ps->Play();
}
