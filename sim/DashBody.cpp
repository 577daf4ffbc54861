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

}  // namespace nerivo
