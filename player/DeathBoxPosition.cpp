#include "player/DeathBoxPosition.h"

#include "core/GameManager.h"
#include "engine/physics/Collider.h"
#include "engine/scene/CloneMap.h"

void DeathBoxPosition::RemapReferences(const engine::CloneMap& m) { col = m.Map(col); }

void DeathBoxPosition::Start() { Invoke("SetDeathBoxCollider", 1.f); }

bool DeathBoxPosition::OnMessage(std::string_view name) {
    if (name != "SetDeathBoxCollider") return false;
    SetDeathBoxCollider();
    return true;
}

void DeathBoxPosition::SetDeathBoxCollider() {
    if (GameManager* gm = GameManager::Instance()) screenSizeY = gm->screenSize.y;
    if (col) col->SetOffset({0, -1.5f - screenSizeY});
}
