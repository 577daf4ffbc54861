/*
 * Foresees the plankton's flight: Read copies the view and the player's physics values from the
 * running game, and Fly then steps a position and velocity forward with those copies alone.
 */
#include "sim/DashBody.h"

#include "core/GameManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "player/PlayerHandler.h"

namespace nerivo {

void DashBody::Read(engine::Scene& scene) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const engine::Camera* cam = scene.MainCamera();
    halfWidth = gm->screenSize.x > 0 ? gm->screenSize.x : 5.f;
    viewBottom = (cam ? cam->transform().Position().y : 0.f) - gm->screenSize.y;
    if (gm->_player && gm->_player->_rig) {
        mass = gm->_player->_rig->Mass();
        drag = gm->_player->_rig->LinearDrag();
    }
    power = static_cast<float>(gm->DashPower);
}

engine::Vec2 DashBody::Fly(engine::Vec2 p, engine::Vec2& v) const {
    using namespace flight;
    constexpr float g = 9.81f * kDashGravity;
    v.y -= g * kStep;
    // Dividing by 1 + step x drag slows v but never turns it round: a product of 0.05 keeps about
    // 95% of it.
    v = v * (1.f / (1.f + kStep * drag));
    engine::Vec2 next = p + v * kStep;
    // The radius counts: with a half width of 5 the centre turns back at 4.7.
    if (next.x < -halfWidth + kPlankton) {
        next.x = -halfWidth + kPlankton;
        v.x = -v.x * kBounce;
    } else if (next.x > halfWidth - kPlankton) {
        next.x = halfWidth - kPlankton;
        v.x = -v.x * kBounce;
    }
    return next;
}

}  // namespace nerivo
