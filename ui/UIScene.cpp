#include "ui/UIScene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "ui/BlackScreenHandler.h"
#include "ui/CanvasFit.h"
#include "ui/CustomizationsPanel.h"
#include "ui/DialogScreens.h"
#include "ui/GateRunScreens.h"
#include "ui/HouseVideoScreen.h"
#include "ui/LeaderboardScreen.h"
#include "ui/MenuPanels.h"
#include "ui/MenuScreens.h"
#include "ui/PauseMenu.h"
#include "ui/RunScreens.h"
#include "ui/UIAnimator.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UIPictures.h"

void UIScene::Build(engine::Scene& scene, UIManager& ui) {
    UIPictures::Define();

    engine::GameObject& root = scene.CreateObject("UI");
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.referenceResolution = {kReferenceWidth, kReferenceHeight};
    root.AddComponent<CanvasFit>().canvas = &canvas;

    MenuScreens::BuildMainMenu(scene, root, ui);
    MenuScreens::BuildSplash(scene, root, ui);
    MenuScreens::BuildTutorial(scene, root, ui);
    GateRunScreens::Build(scene, root, ui);

    // The overlay animator's object: its clips reach the screens of a run by path and its
    // events reach the relays and the black screen's fade.
    engine::GameObject& overlay = UIKit::Fill(scene, root, "Overlay");
    RunScreens::Build(scene, overlay, ui);
    auto& anim = UIKit::StateMachine(overlay, "UIOverlay");
    auto& relays = overlay.AddComponent<UIAnimator>();
    relays.anim = &anim;
    auto& black = overlay.AddComponent<BlackScreenHandler>();
    black._blackScreenAnimator = &UIKit::Clips(overlay, {BlackScreenHandler::kClip});
    ui._pauseMenuAnimator = &anim;
    ui._uiAnimator = &relays;

    // The menus lie over the run's screens: the challenges menu is also shown over a finished
    // run.
    MenuPanels::Build(scene, root, ui);
    CustomizationsPanel::Build(scene, root, ui);
    LeaderboardScreenBuilder::Build(scene, root, ui);
    DialogScreens::BuildBanner(scene, root, ui);
    DialogScreens::BuildDialogs(scene, root, ui);
    if (ui._pauseMenu) ui._pauseMenu->dialog = ui._confirmDialog;
    MenuScreens::BuildSkipIntro(scene, root, ui);
    // Videos play over everything.
    ui._houseVideo = &HouseVideoScreen::Build(scene, root);
}
