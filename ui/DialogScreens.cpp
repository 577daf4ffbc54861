#include "ui/DialogScreens.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ClipOnEnable.h"
#include "ui/ConfirmationDialog.h"
#include "ui/MenuPictures.h"
#include "ui/TopNotification.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UIPictures.h"

using engine::Color;
using engine::FontStyle;
using engine::GameObject;
using engine::Vec2;
using engine::ui::TextAnchor;

namespace {

constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr float kDimAlpha = 0.9f;

// A dialog: a shade that holds back every tap meant for the screens below, and a panel.
GameObject& Dialog(engine::Scene& scene, GameObject& canvas, const char* name, GameObject*& panel) {
    GameObject& o = UIKit::Fill(scene, canvas, name);
    o.AddComponent<engine::ui::CanvasGroup>();
    // Dark enough that nothing of the screen below can be read through it.
    UIKit::AddImage(UIKit::Fill(scene, o, "Dim"), "", Color::Hex(0x020814, kDimAlpha), true);
    panel = &UIKit::Rect(scene, o, "Panel", {kMiddle, {0, 0}, {900, 540}});
    UIKit::AddImage(*panel, MenuPictures::kPanelOpaque, UIKit::kWhite, true);
    auto& pop = o.AddComponent<ClipOnEnable>();
    pop.player = &UIKit::Clips(o, {"PanelPopIn"});
    pop.clip = "PanelPopIn";
    o.SetActive(false);
    return o;
}

}  // namespace

void DialogScreens::BuildBanner(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    MenuPictures::Define();
    // Waits above the top edge; its clip brings it down and takes it back up.
    GameObject& o =
        UIKit::Rect(scene, canvas, "TopNotification", {{0.5f, 1}, {0, 260}, {1000, 222}});
    // Opaque: the score and the pause button never show through it.
    UIKit::AddImage(o, MenuPictures::kBannerOpaque);
    GameObject& icon = UIKit::Rect(scene, o, "Icon", {{0, 0.5f}, {110, 0}, {130, 130}});
    auto& image = UIKit::AddImage(icon, UIPictures::kIconChallenge, UIKit::kAmber);
    auto& title = UIKit::AddText(UIKit::Rect(scene, o, "Title", {kMiddle, {90, 50}, {780, 60}}), "",
                                 34, FontStyle::Bold, UIKit::kAccent, TextAnchor::MiddleLeft);
    auto& description =
        UIKit::AddText(UIKit::Rect(scene, o, "Description", {kMiddle, {90, -30}, {780, 110}}), "",
                       34, FontStyle::Regular, UIKit::kWhite, TextAnchor::MiddleLeft, true);
    auto& tn = o.AddComponent<TopNotification>();
    tn._anim = &UIKit::StateMachine(o, "TopNotification");
    tn._title = &title;
    tn._description = &description;
    tn._image = &image;
    tn._badge = UIPictures::kIconBadge;
    tn._challenge = UIPictures::kIconChallenge;
    ui._topNotification = &tn;
}

void DialogScreens::BuildDialogs(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject* panel = nullptr;
    GameObject& confirm = Dialog(scene, canvas, "ConfirmDialog", panel);
    auto& question =
        UIKit::AddText(UIKit::Rect(scene, *panel, "Text", {kMiddle, {0, 85}, {800, 240}}), "", 42,
                       FontStyle::Regular, UIKit::kWhite, TextAnchor::MiddleCenter, true);
    auto& cd = confirm.AddComponent<ConfirmationDialog>();
    cd._confirmationText = &question;
    ConfirmationDialog* d = &cd;
    // The answer that loses the run is the quiet one; keeping it is the call to action.
    UIKit::MakeButton(scene, *panel, "YesButton", {kMiddle, {-195, -165}, {340, 150}},
                      {UIPictures::kButtonSecondary, "Y E S", 50, UIKit::kWhite},
                      {[d] { d->OnResult(ConfirmationDialog::kYes); }});
    UIKit::MakeButton(scene, *panel, "NoButton", {kMiddle, {195, -165}, {340, 150}},
                      {UIPictures::kButtonPrimary, "N O", 50, UIKit::kInk},
                      {[d] { d->OnResult(ConfirmationDialog::kNo); }});
    ui._confirmDialog = &cd;

    GameObject& note = Dialog(scene, canvas, "NotificationDialog", panel);
    auto& message =
        UIKit::AddText(UIKit::Rect(scene, *panel, "Text", {kMiddle, {0, 80}, {800, 250}}), "", 42,
                       FontStyle::Regular, UIKit::kWhite, TextAnchor::MiddleCenter, true);
    // Closing the message also lets a revive countdown stopped for a video run again.
    UIKit::MakeButton(scene, *panel, "OkButton", {kMiddle, {0, -165}, {380, 150}},
                      {UIPictures::kButtonPrimary, "O K", 52, UIKit::kInk}, {[] {
                          if (UIManager* u = UIManager::Instance()) {
                              u->HideNotificationDialog();
                              u->ReviveResumeUpdating();
                          }
                      }});
    ui._notificationDialog = &note;
    ui._notificationText = &message;
}
