/*
 * Gathers the separate picture groups behind one call that keeps no state of its own; a group left
 * out here goes undefined by it.
 */
#include "core/GamePictures.h"

#include "engine/render/PictureLibrary.h"
#include "player/PlayerLook.h"
#include "ui/BadgePictures.h"
#include "ui/CustomizationsPanel.h"
#include "ui/MenuPictures.h"
#include "ui/UIPictures.h"
#include "world/BackgroundPictures.h"
#include "world/FishPictures.h"
#include "world/GatePictures.h"
#include "world/WorldPictures.h"

// GameScene::Build runs this before creating its first object, so no step may rely on the scene or
// its managers.
void GamePictures::Define() {
    engine::PictureLibrary::DefineBuiltins();
    UIPictures::Define();
    MenuPictures::Define();
    BadgePictures::Define();
    CustomizationsPanel::DefinePictures();
    PlayerLook::DefinePictures();
    WorldPictures::Define();
    FishPictures::Define();
    BackgroundPictures::Define();
    GatePictures::Define();
}
