/*
 * Start defers the placement through Invoke; the collider's offset then drops by 1.5 plus the
 * screen height.
 */
#include "player/DeathBoxPosition.h"

#include "core/GameManager.h"
#include "engine/physics/Collider.h"

void DeathBoxPosition::Start() {
    Invoke("SetDeathBoxCollider", 1.f);
}

void DeathBoxPosition::SetDeathBoxCollider() {
    if (GameManager* gm = GameManager::Instance()) screenSizeY = gm->screenSize.y;
    if (col) col->SetOffset({0, -1.5f - screenSizeY});
}
