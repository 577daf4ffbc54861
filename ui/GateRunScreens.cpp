/*
 * Builds the gate run's two round buttons and two pop-in panels as children of the canvas, all of
 * them hidden. The builders leave pointers in UIManager, which is how the screens are reached
 * later, and the buttons call back into UIManager through Hub. The scores panel is built as an
 * empty frame: its texts and rows are handed to a GateRunScoreHandler, which fills and switches
 * them once scores are on their way.
 */
#include "ui/GateRunScreens.h"

#include <string>

#include "core/GameManager.h"
#include "core/Managers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/ClipOnEnable.h"
#include "ui/GateRunScoreHandler.h"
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
constexpr Color kDim = Color::Hex(0x020814, 0.55f);
constexpr Color kYouColor = Color::Hex(0xffc76b);

// A panel over a shade that holds back every tap meant for the water below.
GameObject& Panel(engine::Scene& scene, GameObject& canvas, const char* name, Vec2 size,
                  const char* title, GameObject*& panel) {
    // The returned object is the root that holds both shade and panel, so switching it shows or
    // hides the two together. Callers put their contents into the panel handed back through the
    // last parameter, not into the root.
    GameObject& o = UIKit::Fill(scene, canvas, name);
    o.AddComponent<engine::ui::CanvasGroup>();
    UIKit::AddImage(UIKit::Fill(scene, o, "Dim"), "", kDim, true);
    panel = &UIKit::Rect(scene, o, "Panel", {kMiddle, {0, 0}, size});
    UIKit::AddImage(*panel, UIPictures::kPanel, UIKit::kWhite, true);
    // The title hangs from the panel's top edge and is 80 narrower than the panel: 860 for a width
    // of 940.
    UIKit::AddText(UIKit::Rect(scene, *panel, "Title", {{0.5f, 1}, {0, -110}, {size.x - 80, 100}}),
                   title, 60, FontStyle::Bold, UIKit::kWhite);
    auto& pop = o.AddComponent<ClipOnEnable>();
    // The name given to the player's clip list and the one in pop.clip must stay the same, or the
    // component would ask for a clip the player was not given.
    pop.player = &UIKit::Clips(o, {"PanelPopIn"});
    pop.clip = "PanelPopIn";
    o.SetActive(false);
    return o;
}

void BuildButtons(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    // The two buttons mirror each other: both sit 330 above the bottom edge, this one 170 in from
    // the left and the results button 170 in from the right.
    auto& help = UIKit::MakeButton(
        scene, canvas, "GateRunHelpButton", {{0, 0}, {170, 330}, {170, 170}},
        {UIPictures::kButtonRound, "?", 84, UIKit::kWhite}, {Hub(&UIManager::ShowGateRunInfo)});
    help.gameObject().SetActive(false);
    ui._gateRunHelpBtn = &help.gameObject();
    auto& results =
        UIKit::MakeButton(scene, canvas, "GateRunResultsButton", {{1, 0}, {-170, 330}, {170, 170}},
                          {UIPictures::kButtonRound, "", 0, UIKit::kWhite, UIPictures::kIconTrophy,
                           UIKit::kAmber, 88},
                          {Hub(&UIManager::GateRunResultsClicked)});
    results.gameObject().SetActive(false);
    ui._gateRunResultsBtn = &results.gameObject();
}

void BuildHelp(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject* panel = nullptr;
    GameObject& o =
        Panel(scene, canvas, "GateRunInfo", {940, 1300}, GateRunScreens::kHelpTitle, panel);
    GameObject& icon = UIKit::Rect(scene, *panel, "Gate", {kMiddle, {0, 390}, {180, 180}});
    UIKit::AddImage(icon, UIPictures::kIconGate, UIKit::kAmber);
    // Measured from the panel's middle, the text box reaches from 290 down to -350, which leaves
    // 10 below the gate icon and 65 above the button. A longer help text has to fit these 640
    // units.
    UIKit::AddText(UIKit::Rect(scene, *panel, "Text", {kMiddle, {0, -30}, {820, 640}}),
                   GateRunScreens::kHelpText, 40, FontStyle::Regular, UIKit::kWhite,
                   TextAnchor::MiddleCenter, true);
    UIKit::MakeButton(scene, *panel, "GateRunInfoCloseButton", {kMiddle, {0, -500}, {600, 170}},
                      {UIPictures::kButtonPrimary, "G O T  I T", 54, UIKit::kInk},
                      {Hub(&UIManager::HideGateRunInfo)});
    ui._gateRunInfo = &o;
}

void BuildScores(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject* panel = nullptr;
    GameObject& o =
        Panel(scene, canvas, "GateRunScores", {940, 1300}, GateRunScreens::kScoresTitle, panel);
    // The handler sits on the root, not on the panel, so the object reached through
    // ui._gateRunScores is the whole screen with its shade.
    auto& h = o.AddComponent<GateRunScoreHandler>();
    // Names, Scores and Players must get the same index for one row, as the handler writes and
    // shows them by that index. The rank is fixed text, since a row's place is its rank.
    for (int i = 0; i < GateRunScoreHandler::kRows; ++i) {
        const auto k = static_cast<size_t>(i);
        // Rows step down by 135 and are 120 high, so 15 stays free between them: the centres are
        // 330, 195, 60, -75 and -210.
        GameObject& row =
            UIKit::Rect(scene, *panel, "Row" + std::to_string(i + 1),
                        {kMiddle, {0, 330.f - 135.f * static_cast<float>(i)}, {840, 120}});
        UIKit::AddImage(row, UIPictures::kRow, Color::Hex(0x1d4e7a, 0.9f));
        UIKit::AddText(UIKit::Rect(scene, row, "Rank", {{0, 0.5f}, {70, 0}, {100, 100}}),
                       std::to_string(i + 1) + ".", 44, FontStyle::Bold, UIKit::kAccent);
        h.Names[k] =
            &UIKit::AddText(UIKit::Rect(scene, row, "Name", {kMiddle, {-40, 0}, {480, 100}}), "",
                            40, FontStyle::Regular, UIKit::kWhite, TextAnchor::MiddleLeft);
        h.Scores[k] =
            &UIKit::AddText(UIKit::Rect(scene, row, "Score", {{1, 0.5f}, {-100, 0}, {180, 100}}),
                            "", 44, FontStyle::Bold, UIKit::kWhite, TextAnchor::MiddleRight);
        h.Players[k] = &row;
        row.SetActive(false);
    }
    // The extra row sits 155 below the fifth instead of 135, which sets it apart from the list.
    // Its name is fixed text; the handler gets pointers just to the rank and the score.
    GameObject& you = UIKit::Rect(scene, *panel, "PlayerYou", {kMiddle, {0, -365}, {840, 120}});
    UIKit::AddImage(you, UIPictures::kRow, Color::Hex(0x3b2a10, 0.9f));
    h.YouPos = &UIKit::AddText(UIKit::Rect(scene, you, "Rank", {{0, 0.5f}, {80, 0}, {140, 100}}),
                               "", 40, FontStyle::Bold, kYouColor);
    UIKit::AddText(UIKit::Rect(scene, you, "Name", {kMiddle, {-40, 0}, {480, 100}}),
                   GateRunScoreHandler::kYou, 40, FontStyle::Bold, kYouColor,
                   TextAnchor::MiddleLeft);
    h.YouScore =
        &UIKit::AddText(UIKit::Rect(scene, you, "Score", {{1, 0.5f}, {-100, 0}, {180, 100}}), "",
                        44, FontStyle::Bold, kYouColor, TextAnchor::MiddleRight);
    you.SetActive(false);
    h.PlayerYou = &you;
    // This message and the loading one share a centre and lie over the rows' area, so the handler
    // must not show them together or with the rows. Both start hidden, so until the handler is
    // called the panel holds just its title and close button.
    GameObject& none = UIKit::Rect(scene, *panel, "NoScoreText", {kMiddle, {0, 100}, {800, 300}});
    UIKit::AddText(none, GateRunScreens::kNoScores, 46, FontStyle::Regular, UIKit::kCaption,
                   TextAnchor::MiddleCenter, true);
    none.SetActive(false);
    h.NoScoreText = &none;
    GameObject& loading =
        UIKit::Rect(scene, *panel, "LoadingScoreText", {kMiddle, {0, 100}, {800, 200}});
    UIKit::AddText(loading, GateRunScreens::kLoading, 46, FontStyle::Regular, UIKit::kCaption,
                   TextAnchor::MiddleCenter, true);
    loading.SetActive(false);
    h.LoadingScoreText = &loading;
    UIKit::MakeButton(scene, *panel, "GateRunScoresCloseButton", {kMiddle, {0, -520}, {600, 160}},
                      {UIPictures::kButtonPrimary, "C L O S E", 54, UIKit::kInk},
                      {Hub(&UIManager::HideGateRunScores)});
    ui._gateRunScores = &h;
}

}  // namespace

// No builder reads what another has stored in ui, so their order decides only the order of the
// children on the canvas: buttons first, then the panels.
void GateRunScreens::Build(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    BuildButtons(scene, canvas, ui);
    BuildHelp(scene, canvas, ui);
    BuildScores(scene, canvas, ui);
}
