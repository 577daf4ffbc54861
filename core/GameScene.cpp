#include "core/GameScene.h"

#include <algorithm>

#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/GamePictures.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/JsonLine.h"
#include "engine/render/BackgroundGradient.h"
#include "engine/render/Camera.h"
#include "engine/render/UnderwaterEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "player/CameraHandler.h"
#include "player/DeathBoxPosition.h"
#include "player/DragIndication.h"
#include "player/PlayerHandler.h"
#include "player/PlayerLook.h"
#include "player/ScreenEdgeCollider.h"
#include "progression/BadgesManager.h"
#include "progression/ChallengeManager.h"
#include "progression/CustomizationCatalogue.h"
#include "progression/CustomizationManager.h"
#include "services/AudioManager.h"
#include "services/GameAudio.h"
#include "services/NotificationManager.h"
#include "services/RewardedAdsHandler.h"
#include "ui/SplashScreen.h"
#include "ui/UIManager.h"
#include "ui/UIScene.h"
#include "world/BackColorManager.h"
#include "world/BackgroundContent.h"
#include "world/FishContent.h"
#include "world/GateContent.h"
#include "world/GaterunbackGenerator.h"
#include "world/LevelContent.h"
#include "world/LevelGenerator.h"
#include "world/PortalGenerator.h"

using namespace engine;

namespace {

constexpr float kUnderwaterFadeSeconds = 0.4f;

// The game's layers.
void DefineLayers() {
    Layers::Define(8, "Player");
    Layers::Define(9, "Obstacle");
    Layers::Define(10, "RockFall");
    Layers::Define(11, "ScreenEdge");
    Layers::Define(12, "Background");
}

// One edge of the view, a child of the main camera so it moves with the view.
ScreenEdgeCollider& MakeEdge(Scene& scene, GameObject& camera, const char* name, Vec2 pos,
                             bool bottom) {
    GameObject& o = scene.CreateObject(name, &camera);
    o.transform().SetLocalPosition({0, 0, 10});  // the playfield plane z = 0
    o.SetTag(bottom ? "Bottom" : "ScreenEdge");
    o.SetLayer(bottom ? 0 : Layers::NameToLayer("ScreenEdge"));
    auto& col = o.AddComponent<EdgeCollider>();
    col.SetTrigger(bottom);
    col.friction = 0;
    auto& edge = o.AddComponent<ScreenEdgeCollider>();
    edge.col = &col;
    edge.pos = pos;
    edge.screenEdgeMask = Layers::NameToLayer("ScreenEdge");
    return edge;
}

// A clip player holding the named clips of the game's library.
ClipPlayer& Clips(GameObject& o, std::initializer_list<const char*> names) {
    auto& player = o.AddComponent<ClipPlayer>();
    for (const char* n : names)
        if (auto clip = GameContent::Clips().Clip(n)) player.AddClip(clip);
    return player;
}

}  // namespace

namespace nerivo {

void GameScene::Build(Scene& scene) {
    DefineLayers();
    GamePictures::Define();
    // Every component wakes once the whole scene is assembled and set.
    scene.BeginBuild();

    // Managers.
    GameObject& managers = scene.CreateObject("Managers");
    auto& gm = scene.CreateObject("GameManager", &managers).AddComponent<GameManager>();
    auto& ui = scene.CreateObject("UIManager", &managers).AddComponent<UIManager>();
    scene.CreateObject("ChallengeManager", &managers).AddComponent<ChallengeManager>();
    scene.CreateObject("BadgesManager", &managers).AddComponent<BadgesManager>();
    auto& looks =
        scene.CreateObject("CustomizationManager", &managers).AddComponent<CustomizationManager>();
    looks.SetCatalogue(GameContent::Customizations());
    GameAudio::Build(scene, &managers);  // the listener, AudioManager and its sources
    ui._adsHandler =
        &scene.CreateObject("RewardedAdsHandler", &managers).AddComponent<RewardedAdsHandler>();
    scene.CreateObject("NotificationManager", &managers).AddComponent<NotificationManager>();

    // The playfield camera: orthographic, looking along +z from z = -10.
    GameObject& main = scene.CreateObject("Main Camera");
    main.SetTag("MainCamera");
    main.transform().SetLocalPosition({0, kSurfaceY, -10});  // slides down after the splash
    auto& cam = main.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 9;
    cam.depth = 1;

    // The background camera: perspective, drawn first, carries the gradient and the water.
    GameObject& parallax = scene.CreateObject("Parallax Camera");
    parallax.transform().SetLocalPosition({0, kSurfaceY, -10});
    auto& pc = parallax.AddComponent<Camera>();
    pc.orthographic = false;
    pc.fieldOfView = 60;
    pc.depth = 0;
    pc.cullingMask = Layers::Bit(Layers::NameToLayer("Background"));
    cam.cullingMask = Layers::kAll & ~pc.cullingMask;
    auto& water = parallax.AddComponent<BackgroundGradient>();
    water.gradient = CustomizationCatalogue::DefaultWater();
    // A switch of the underwater look (on at the start of a run, off once the plankton climbs
    // on) cross-fades, the effect and the gradient's direction together.
    water.fadeSeconds = kUnderwaterFadeSeconds;
    // Off in the scene; the game switches it on at start-up where the device runs it.
    auto& underwater = parallax.AddComponent<UnderwaterEffect>();
    underwater.fadeSeconds = kUnderwaterFadeSeconds;
    underwater.SetEnabled(false);
    auto& painter = parallax.AddComponent<BackColorManager>();
    painter._backGradient = &water;
    looks.backColorManager = &painter;
    BackgroundContent::Build(scene, parallax, painter);
    const FishContent::Built ambient = FishContent::Build(
        scene, std::max(LevelGenerator::kMostBlocksOut, GaterunbackGenerator::kMostBacksOut));
    looks.fishManager = ambient.levelStart;

    // The plankton.
    GameObject& player = scene.CreateObject("Player");
    player.SetTag("Player");
    player.SetLayer(Layers::NameToLayer("Player"));
    player.transform().SetLocalPosition({0, -5, 0});
    auto& rig = player.AddComponent<Rigidbody>();
    rig.SetMass(0.1f);
    rig.SetLinearDrag(2.5f);
    rig.SetGravityScale(0);
    rig.SetFreezeRotation(true);
    rig.SetBullet(true);
    auto& body = player.AddComponent<CircleCollider>();
    body.SetRadius(0.3f);
    body.bounciness = 0.6f;
    body.friction = 0;
    auto& ph = player.AddComponent<PlayerHandler>();
    ph._rig = &rig;
    ph._playerCollider = &body;
    PlayerLook::Build(scene, player, ph);
    looks._glow = ph.dashGlow_PS;
    looks._trailAlpha = looks._trailAlphaRenderer = ph.dashAlpha_PS;
    looks._trailAdd = looks._trailAddRenderer = ph.dashAdd_PS;
    looks._bounce = ph.bounce_PS;
    looks._fallDown = ph.fallDown_PS;

    // Cameras follow the plankton.
    auto& orthoHandler = main.AddComponent<CameraHandler>();
    orthoHandler.player = &player;
    orthoHandler._slideDownAnimation = "OrtographicCameraSlideDown";
    orthoHandler._cameraAnimator = &Clips(main, {"OrtographicCameraSlideDown"});
    auto& parallaxHandler = parallax.AddComponent<CameraHandler>();
    parallaxHandler.player = &player;
    parallaxHandler.isParallax = true;
    parallaxHandler._slideDownAnimation = "ParallaxCameraSlideDown";
    parallaxHandler._cameraAnimator = &Clips(parallax, {"ParallaxCameraSlideDown"});
    ui._ortographicCam = &orthoHandler;
    ui._parallaxCam = &parallaxHandler;

    // The three edges of the view and the box below it, on one body that follows the camera:
    // Box2D carries them along inside its step, so a dash meets a wall that moves.
    main.AddComponent<Rigidbody>().SetFollowObject(true);
    MakeEdge(scene, main, "LeftEdge", {-1, 0}, false);
    MakeEdge(scene, main, "RightEdge", {1, 0}, false);
    ScreenEdgeCollider& bottom = MakeEdge(scene, main, "BottomEdge", {0, -1}, true);
    GameObject& deathBox = scene.CreateObject("DeathBox", &main);
    deathBox.transform().SetLocalPosition({0, 0, 10});
    deathBox.SetTag("DeathBox");
    auto& box = deathBox.AddComponent<BoxCollider>();
    box.SetSize({40, 2});
    box.SetTrigger(true);
    deathBox.AddComponent<DeathBoxPosition>().col = &box;

    // Aiming.
    GameObject& aim = scene.CreateObject("DragIndication");
    auto& drag = aim.AddComponent<DragIndication>();
    drag.player = &ph;
    drag.hitMask = Layers::GetMask("Default", "Obstacle", "RockFall", "ScreenEdge");
    PlayerLook::BuildAim(scene, aim, drag);
    looks._dragIndication = drag.lr;

    // The Endless world: the block templates and their generator.
    gm._levelGenerator = &LevelContent::Build(scene, GameContent::Blocks(), &GameContent::Clips());
    // Every level block brings its own fish.
    for (GameObject* block : LevelContent::Templates(*gm._levelGenerator))
        FishContent::AddSceneryFish(scene, *block, ambient.kinds);

    // The gate run: the gate and background templates and their generators.
    const GateContent::Built gateRun =
        GateContent::Build(scene, GameContent::GateRun(), player.transform().Position().y);
    gm.endlessPlayerDrag = rig.LinearDrag();
    gm.gateRunPlayerDrag = GameContent::GateRun().planktonDrag;
    gm._portalGenerator = gateRun.portals;
    gm._gaterunBackGenerator = gateRun.backs;
    // So does every piece of the gate run's background.
    if (gateRun.backs)
        for (GameObject* piece : gateRun.backs->origBackgrounds)
            if (piece) FishContent::AddSceneryFish(scene, *piece, ambient.kinds);

    gm._player = &ph;
    gm._bottomCollider = &bottom;
    gm.perspectiveCamera = &pc;

    // Every screen, overlay and dialog, handed to the hub.
    ui._player = &ph;
    UIScene::Build(scene, ui);
    if (ui._splashScreen)
        if (GameObject* fish = ui._splashScreen->gameObject().Find("Fish"))
            painter._splashFish = fish->GetComponent<engine::ui::Image>();
    scene.EndBuild();
}

void GameScene::WriteSummary(const Scene&, JsonLine& out) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    out.Add("gameState", GameStateName(gm->CurrentGameState()));
    if (gm->_player) out.Add("playerState", PlayerStateName(gm->_player->CurrentPlayerState()));
    out.Add("mode", gm->isPlayingEndless ? "Endless" : "GateRun");
    out.Add("score", gm->CurrentScore);
    out.Add("totalScore", static_cast<long long>(gm->TotalScore));
    out.Add("turtles", gm->CurrentTurtles);
    out.Add("difficulty", gm->GameDifficulty);
    if (const PortalGenerator* gates = gm->_portalGenerator) {
        out.Add("gatesPassed", gates->GatesPassed());
        out.Add("bestCombo", gates->BestCombo());
    }
    if (UIManager* ui = UIManager::Instance()) out.Add("screen", ui->TopScreenName());
    out.Add("signedIn", gm->gameService && gm->gameService->Authenticated());
}

}  // namespace nerivo
