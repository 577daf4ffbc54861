/*
 * Lays out the leaderboard panel and connects its parts to the LeaderboardScreen component. Build
 * makes the shade and panel, then the board tabs, the two time tabs, the score lines and the
 * status text, storing pointers to the parts the screen changes later. Tab buttons call the screen
 * directly, while the close button goes through the hub. The whole object is left inactive, and
 * the tabs show no selection until the screen's Open marks them.
 */
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/LeaderboardScreen.h"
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
constexpr float kRowTop = 300;
// Lines are 74 high, which leaves a gap of 8 between them.
constexpr float kRowStep = 82;
constexpr Color kOwnRow = Color::Hex(0x1e5f86);
constexpr Color kListRow = Color::Hex(0x0f3a5c);

// The columns stay inside the 900-wide line without touching: rank from -435 to -305, name from
// -280 to 240, value from 250 to 430.
LeaderboardScreen::Row MakeRow(engine::Scene& scene, GameObject& panel, const std::string& name,
                               float y, Color back) {
    LeaderboardScreen::Row r;
    GameObject& o = UIKit::Rect(scene, panel, name, {kMiddle, {0, y}, {900, 74}});
    UIKit::AddImage(o, UIPictures::kRow, back);
    r.root = &o;
    r.rank = &UIKit::AddText(UIKit::Rect(scene, o, "Rank", {kMiddle, {-370, 0}, {130, 70}}), "", 38,
                             FontStyle::Bold, UIKit::kAccent, TextAnchor::MiddleRight);
    r.name = &UIKit::AddText(UIKit::Rect(scene, o, "Name", {kMiddle, {-20, 0}, {520, 70}}), "", 38,
                             FontStyle::Regular, UIKit::kWhite, TextAnchor::MiddleLeft);
    r.value = &UIKit::AddText(UIKit::Rect(scene, o, "Value", {kMiddle, {340, 0}, {180, 70}}), "",
                              38, FontStyle::Bold, UIKit::kWhite, TextAnchor::MiddleRight);
    // Hidden until ShowScores has something to put in it.
    o.SetActive(false);
    return r;
}
}  // namespace

void LeaderboardScreenBuilder::Build(engine::Scene& scene, GameObject& canvas, UIManager& ui) {
    GameObject& o = UIKit::Fill(scene, canvas, "Leaderboards");
    o.AddComponent<engine::ui::CanvasGroup>();
    // The shade holds back every tap meant for the screens below.
    UIKit::AddImage(UIKit::Fill(scene, o, "Shade"), "", Color::Hex(0x020b1f, 0.6f), true);
    GameObject& panel = UIKit::Rect(scene, o, "Panel", {kMiddle, {0, 0}, {1000, 1640}});
    UIKit::AddImage(panel, UIPictures::kPanel, UIKit::kWhite, true);
    auto& screen = o.AddComponent<LeaderboardScreen>();
    UIKit::AddText(UIKit::Rect(scene, panel, "Title", {kMiddle, {0, 710}, {900, 100}}),
                   "L E A D E R B O A R D S", 58, FontStyle::Bold, UIKit::kWhite);
    static constexpr const char* kTabNames[LeaderboardScreen::kBoards] = {
        "LeaderboardHighscoreTab", "LeaderboardTurtlesTab", "LeaderboardGateRunTab",
        "LeaderboardLevelTab"};
    LeaderboardScreen* s = &screen;
    for (int i = 0; i < LeaderboardScreen::kBoards; ++i) {
        // Centres fall at -345, -115, 115 and 345, so tabs 220 wide stand 10 apart.
        const float x = -345.f + 230.f * static_cast<float>(i);
        // The click handler copies the pointer and the index, so each tab keeps its own board
        // number after the loop ends.
        auto& tab = UIKit::MakeButton(
            scene, panel, kTabNames[i], {kMiddle, {x, 580}, {220, 100}},
            {UIPictures::kButtonSecondary, LeaderboardScreen::kTabTitles[static_cast<size_t>(i)],
             30, UIKit::kWhite, "", UIKit::kWhite, 0},
            {[s, i] { s->SelectBoard(i); }});
        // MarkTabs swaps the sprite on this image to show the selection, and skips the tab if the
        // pointer is null.
        screen.tabFaces[static_cast<size_t>(i)] =
            tab.gameObject().GetComponent<engine::ui::Image>();
    }
    auto& today =
        UIKit::MakeButton(scene, panel, "LeaderboardTodayTab", {kMiddle, {-165, 460}, {310, 90}},
                          {UIPictures::kButtonSecondary, "T O D A Y", 32, UIKit::kWhite},
                          {[s] { s->SelectScope(TimeScope::Today); }});
    auto& allTime =
        UIKit::MakeButton(scene, panel, "LeaderboardAllTimeTab", {kMiddle, {165, 460}, {310, 90}},
                          {UIPictures::kButtonSecondary, "A L L  T I M E", 32, UIKit::kWhite},
                          {[s] { s->SelectScope(TimeScope::AllTime); }});
    screen.todayFace = today.gameObject().GetComponent<engine::ui::Image>();
    screen.allTimeFace = allTime.gameObject().GetComponent<engine::ui::Image>();
    // Line centres run from 300 down to 300 - 82 * 9 = -438.
    for (int i = 0; i < LeaderboardScreen::kRows; ++i)
        screen.rows[static_cast<size_t>(i)] =
            MakeRow(scene, panel, "Row" + std::to_string(i + 1),
                    kRowTop - kRowStep * static_cast<float>(i), kListRow);
    // One step below the last line and 30 further, at -550, so it reads as separate from the list.
    screen.own =
        MakeRow(scene, panel, "PlayerYou",
                kRowTop - kRowStep * static_cast<float>(LeaderboardScreen::kRows) - 30, kOwnRow);
    // Shares the middle of the panel with the lines; ShowLook shows the text only while the lines
    // are hidden.
    screen.status =
        &UIKit::AddText(UIKit::Rect(scene, panel, "Status", {kMiddle, {0, 0}, {820, 300}}),
                        LeaderboardScreen::kLoadingText, 42, FontStyle::Regular, UIKit::kCaption,
                        TextAnchor::MiddleCenter, true);
    UIKit::MakeButton(scene, panel, "LeaderboardsCloseButton", {kMiddle, {0, -705}, {560, 140}},
                      {UIPictures::kButtonPrimary, "C L O S E", 48, UIKit::kInk}, {[] {
                          // The hub is looked up at the time of the click, so the handler captures
                          // nothing.
                          if (UIManager* hub = UIManager::Instance()) hub->HideLeaderboards();
                      }});
    o.SetActive(false);
    ui._leaderboardScreen = &screen;
}
