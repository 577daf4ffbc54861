// The layout on narrow (9:20), usual (9:16) and wide (3:4) screens: every control of every
// screen lies on the screen, apart from the others, and is at least 48 dp across; texts fit
// their boxes, also the longest challenge sentences in the banner and the pause overlay.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../common/NonNull.h"
#include "engine/math/Rect.h"
#include "ui/MenuChallenges.h"
#include "ui/MenuShop.h"
#include "ui/UIScene.h"
#include "ui_fixture.h"

namespace {

using engine::Rect;

struct ScreenShape {
    const char* name;
    int width, height;
};
constexpr ScreenShape kScreens[] = {{"9:20", 432, 960}, {"9:16", 540, 960}, {"3:4", 720, 960}};

class LayoutFixture : public UiFixture {
protected:
    void SetUp() override {}

    // Pixels per dp, taking the screen for a phone 411 dp wide and 731 dp tall (9:16) or a
    // tablet; whichever side is shorter in dp decides.
    float PixelsPerDp() const {
        engine::Vec2 s = sim->scene().ScreenSize();
        return std::min(s.x / 411.f, s.y / 731.f);
    }
    Rect Bounds(const char* path) {
        engine::GameObject* o = UI(path);
        EXPECT_TRUE(o) << path;
        return o ? o->GetComponent<engine::ui::RectTransform>()->ScreenBounds() : Rect{};
    }
    // The controls of one screen: on the screen, at least 48 dp, not overlapping.
    void CheckControls(const std::vector<const char*>& paths) {
        engine::Vec2 s = scene().ScreenSize();
        std::vector<Rect> rects;
        for (const char* p : paths) {
            SCOPED_TRACE(p);
            ASSERT_TRUE(Shown(p));
            Rect r = Bounds(p);
            EXPECT_GE(r.min.x, -0.5f);
            EXPECT_GE(r.min.y, -0.5f);
            EXPECT_LE(r.max.x, s.x + 0.5f);
            EXPECT_LE(r.max.y, s.y + 0.5f);
            EXPECT_GE(std::min(r.Size().x, r.Size().y), 48 * PixelsPerDp());
            rects.push_back(r);
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect &a = rects[i], &b = rects[j];
                bool apart = a.max.x <= b.min.x + 0.5f || b.max.x <= a.min.x + 0.5f ||
                             a.max.y <= b.min.y + 0.5f || b.max.y <= a.min.y + 0.5f;
                EXPECT_TRUE(apart) << paths[i] << " overlaps " << paths[j];
            }
    }
};

TEST_F(LayoutFixture, EveryScreensControlsFitNarrowUsualAndWideScreens) {
    ads = ScriptedAdSdk::Behaviour::None;  // the watch-video button answers with the message
    for (const ScreenShape& sc : kScreens) {
        SCOPED_TRACE(sc.name);
        Boot(sc.width, sc.height);
        ToMainMenu();
        Seconds(0.5);  // the start button's pop
        CheckControls({"MainMenu/Modes/EndlessButton", "MainMenu/Modes/GateRunButton",
                       "MainMenu/StartButton", "MainMenu/ExpandMenu/ExpandButton"});
        // The title sits above the mode choice, whole on the screen.
        Rect title = Bounds("MainMenu/Title/TitleText");
        EXPECT_GT(title.min.y, Bounds("MainMenu/Modes/EndlessButton").max.y);
        EXPECT_LE(title.max.y, scene().ScreenSize().y);
        ASSERT_TRUE(Click("ExpandButton"));
        Seconds(0.5);
        CheckControls(
            {"MainMenu/ExpandMenu/Group/ChallengesButton",
             "MainMenu/ExpandMenu/Group/CustomizationsButton",
             "MainMenu/ExpandMenu/Group/ShopButton", "MainMenu/ExpandMenu/Group/BadgesButton",
             "MainMenu/ExpandMenu/Group/OptionsButton",
             "MainMenu/ExpandMenu/Group/LeaderboardsButton", "MainMenu/ExpandMenu/ExpandButton"});
        ASSERT_TRUE(Click("ExpandButton"));
        Seconds(0.5);

        ASSERT_TRUE(Click("StartButton"));
        ASSERT_TRUE(RunUntilState(GameState::PRERUN, 1));
        TapWater();
        Seconds(0.5);
        CheckControls({"Overlay/GameMenu/PauseButton"});
        // The score at the top, clear of the pause button and in the top band that is not
        // the play area.
        Rect score = Bounds("Overlay/GameMenu/Score");
        EXPECT_GT(score.min.y, scene().ScreenSize().y * 0.8f);
        ASSERT_TRUE(Click("PauseButton"));
        Seconds(0.5);
        CheckControls(
            {"Overlay/PauseMenu/Panel/ContinueButton", "Overlay/PauseMenu/Panel/PauseMenuButton"});
        ASSERT_TRUE(Click("PauseMenuButton"));
        Seconds(0.5);
        CheckControls({"ConfirmDialog/Panel/YesButton", "ConfirmDialog/Panel/NoButton"});
        ASSERT_TRUE(Click("NoButton"));
        ASSERT_TRUE(Click("ContinueButton"));
        ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1));
        ui()->BlackScreenRevive();  // spend the extra life
        gm()->GameOver();
        ui()->ShowReviveMenu();
        Seconds(0.5);
        CheckControls({"Overlay/ReviveMenu/Panel/WatchVideoButton"});
        ASSERT_TRUE(Click("WatchVideoButton"));
        Seconds(0.5);
        CheckControls({"NotificationDialog/Panel/OkButton"});
        ASSERT_TRUE(Click("OkButton"));
        ui()->ReviveExpired();
        Seconds(0.5);
        CheckControls({"Overlay/EndMenu/Panel/PlayAgainButton", "Overlay/EndMenu/Panel/MenuButton",
                       "Overlay/EndMenu/Panel/ShareButton"});
    }
}

// Texts that do not wrap fit their box; wrapping ones fit their lines into its height.
void CheckTextsFit(engine::GameObject& root) {
    std::vector<engine::ui::Text*> texts;
    root.GetComponentsInChildren(texts, true);
    for (engine::ui::Text* t : texts) {
        if (t->text.empty()) continue;
        SCOPED_TRACE(t->gameObject().Name() + ": " + t->text);
        engine::Vec2 box =
            NonNull(t->gameObject().GetComponent<engine::ui::RectTransform>()).Size();
        if (!t->wrap) {
            EXPECT_LE(t->PreferredWidth(), box.x * 1.02f);
            continue;
        }
        float height = static_cast<float>(t->Lines().size()) * t->fontSize * 1.2f * t->lineSpacing;
        EXPECT_LE(height, box.y * 1.05f);
        EXPECT_LE(t->PreferredWidth(), box.x * 1.02f);
    }
}

// Shows every object of the UI (hidden screens too) and lays them out.
void ShowEverything(engine::Scene& scene, engine::GameObject& o) {
    o.SetActive(true);
    for (int i = 0; i < o.ChildCount(); ++i) ShowEverything(scene, *o.Child(i));
}

TEST_F(UiFixture, TextsFitTheirBoxesWithTheLongestSentencesOfTheGame) {
    ToMainMenu();
    engine::GameObject& root = *scene().Find("UI");
    ShowEverything(scene(), root);
    engine::ui::UISystem::Find(scene())->UpdateLayout();
    CheckTextsFit(root);
    // The sentences the banner and the pause overlay carry: every challenge at a high level,
    // the badge news, the messages of the dialogs.
    ChallengeManager& cm = challenges();
    cm.currentChallengeLevel = 60;
    std::vector<std::string> sentences;
    for (const Challenge& t : cm.challengeTemplates) {
        Challenge c = t;
        c.CurrentValue = 1;
        cm.SetChallengeDescriptionAndRequiredValue(c);
        sentences.push_back(cm.GetChallengeDescriptionForUI(c));
    }
    sentences.push_back("You have earned new badge! Check it in main menu.");
    ASSERT_GT(sentences.size(), 40u);
    auto* description = ui()->_topNotification->_description;
    auto* row = ui()->_pauseMenu->_challengeDescriptions[0];
    auto* menuRow = static_cast<MenuChallenges*>(ui()->_menuChallenges)->_challengeDescriptions[0];
    auto* skipRow = ui()->_menuShop->_skipChallengeFreeText[0];
    for (const std::string& s : sentences) {
        description->text = s;
        row->text = s;
        menuRow->text = s;
        skipRow->text = s;
        CheckTextsFit(root);
    }
    for (const char* s :
         {UIManager::kVideoNotAvailable, UIManager::kVideoProblem, UIManager::kCollectFirst,
          UIManager::kProgressUnreadable, UIManager::kOptionsUnreadable, PauseMenu::kConfirmText,
          MenuShop::kCollectFirst,
          "Save baby turtle by hitting it to get an extra point! It will follow you "
          "for a while."}) {
        ui()->_notificationText->text = s;
        ui()->_confirmDialog->_confirmationText->text = s;
        CheckTextsFit(root);
    }
    ui()->_topNotification->_title->text = TopNotification::kChallengeTitle;
    CheckTextsFit(root);
}

}  // namespace
