// The challenges menu in the whole game: opened from the main menu and over a finished run,
// collecting with the shipped swipe clips, the bar filling step by step with its level-ups,
// and what reaches the progress file when it closes.
#include <set>

#include "core/SaveFiles.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Paths.h"
#include "engine/render/ParticleSystem.h"
#include "progression/CustomizationManager.h"
#include "services/AudioManager.h"
#include "ui/MenuChallenges.h"
#include "ui_fixture.h"

namespace {

class ChallengesMenuFixture : public UiFixture {
protected:
    MenuChallenges& menu() { return *static_cast<MenuChallenges*>(ui()->_menuChallenges); }
    std::string Label() { return menu()._btnText->text; }
    float Bar() { return menu()._levelProgress->Value(); }
    bool Open() { return Shown("MenuChallenges"); }
    // The simulator's summary names this screen as the topmost.
    bool OnTop(const std::string& screen) {
        return sim->Summary().find("\"screen\":\"" + screen + "\"") != std::string::npos;
    }

    // The rows with these completed, at a level and progress, the bar showing it.
    void Given(std::initializer_list<int> completedRows, int level, float progress) {
        ChallengeManager& cm = challenges();
        cm.currentChallengeLevel = level;
        cm.UpdateChallengeCompletionValue();
        cm.currentLevelProgress = progress;
        for (int row : completedRows) {
            Challenge& c = cm.activeChallenges[static_cast<size_t>(row)];
            c.CurrentValue = c.RequiredValue;
            c.Completed = true;
        }
        ui()->MenuChallengesUpdateProgressBar();
    }
    void OpenFromMainMenu() {
        ToMainMenu();
        ASSERT_TRUE(OnTop("MainMenu"));
        ASSERT_TRUE(Click("ExpandButton"));
        Seconds(0.3);
        ASSERT_TRUE(Click("ChallengesButton"));
        Seconds(0.5);  // the slides
        ASSERT_TRUE(Open());
        ASSERT_FALSE(Shown("MainMenu"));
        ASSERT_TRUE(OnTop("Challenges"));
    }
    // Waits until the swipes have replaced their rows and the bar has stopped.
    bool WaitForCollect(double seconds = 8) {
        return RunUntil([&] { return !menu().IsCollecting(); }, seconds);
    }
    std::optional<GameData> SavedFile() {
        auto l = SaveFiles(engine::Paths::PersistentDataPath()).LoadGameData();
        if (l.status != SaveFiles::Status::Loaded) return std::nullopt;
        return l.record;
    }
    bool ChargingSoundPlays() { return AudioManager::Instance()->_chargingAudio->IsPlaying(); }
};

TEST_F(ChallengesMenuFixture, CollectingThreeAtLevelOneFromPointNineSavesLevelTwoAndNewChallenges) {
    OpenFromMainMenu();
    Given({0, 1, 2}, 1, 0.9f);
    menu().UpdateButton();
    EXPECT_EQ(Label(), "C O L L E C T");
    EXPECT_EQ(TextOf("MenuChallenges/Panel/Level"), "CHALLENGE LEVEL 1");
    std::set<ChallengeType> before;
    for (const Challenge& c : challenges().activeChallenges) before.insert(c.Type);

    ASSERT_TRUE(Click("ChallengesCollectButton"));
    EXPECT_EQ(Label(), "C L O S E");  // at once
    EXPECT_TRUE(ChargingSoundPlays());
    // The carried progress is known at once; the level rises when the bar gets there.
    EXPECT_NEAR(challenges().currentLevelProgress, 0.95f, 1e-4f);
    EXPECT_EQ(challenges().currentChallengeLevel, 1);
    ASSERT_TRUE(WaitForCollect());
    EXPECT_EQ(challenges().currentChallengeLevel, 2);
    EXPECT_FALSE(ChargingSoundPlays());
    EXPECT_NEAR(Bar(), 0.95f, MenuChallenges::kFillPerStep + 1e-4f);
    EXPECT_EQ(TextOf("MenuChallenges/Panel/Level"), "CHALLENGE LEVEL 2");

    ASSERT_TRUE(Click("ChallengesCollectButton"));  // now it closes
    std::optional<GameData> saved = SavedFile();
    ASSERT_TRUE(saved && saved->Challenges);
    EXPECT_EQ(saved->Challenges->CurrentLevel, 2);
    EXPECT_NEAR(saved->Challenges->CurrentProgress, 0.95f, 0.01f);
    ASSERT_EQ(saved->Challenges->ActiveChallenges.size(), 3u);
    std::set<ChallengeType> types;
    for (const Challenge& c : saved->Challenges->ActiveChallenges) {
        EXPECT_FALSE(c.Completed);
        EXPECT_EQ(c.CurrentValue, 0);
        EXPECT_FALSE(before.count(c.Type)) << "a collected kind came back at once";
        types.insert(c.Type);
    }
    EXPECT_EQ(types.size(), 3u);
    Seconds(0.5);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Shown("MainMenu"));
}

TEST_F(ChallengesMenuFixture, WithNothingCompletedTheButtonClosesAndSaves) {
    OpenFromMainMenu();
    EXPECT_EQ(Label(), "C L O S E");
    challenges().currentLevelProgress = 0.4f;  // only the save can bring this to the file
    ASSERT_TRUE(Click("ChallengesCollectButton"));
    std::optional<GameData> saved = SavedFile();
    ASSERT_TRUE(saved && saved->Challenges);
    EXPECT_NEAR(saved->Challenges->CurrentProgress, 0.4f, 1e-6f);
    EXPECT_TRUE(Shown("MainMenu"));
    Seconds(0.5);
    EXPECT_FALSE(Open());
}

TEST_F(ChallengesMenuFixture, RowsOneAndThreeSwipeInOrderAndOnlyTheyAreReplaced) {
    OpenFromMainMenu();
    Given({0, 2}, 1, 0.f);
    const ChallengeType middle = challenges().activeChallenges[1].Type;
    const ChallengeType first = challenges().activeChallenges[0].Type;
    const ChallengeType last = challenges().activeChallenges[2].Type;
    ASSERT_TRUE(Click("ChallengesCollectButton"));
    EXPECT_EQ(Label(), "C L O S E");
    engine::ClipPlayer& clips = *menu()._challengesAnimator;
    EXPECT_EQ(clips.CurrentClip(), "MenuChallenge1Swipe");
    EXPECT_EQ(clips.QueuedCount(), 1);
    EXPECT_NEAR(challenges().currentLevelProgress, 0.70f, 1e-5f);
    // The first row is replaced while it is away, the third only after it.
    ASSERT_TRUE(RunUntil([&] { return challenges().activeChallenges[0].Type != first; }, 1));
    EXPECT_EQ(challenges().activeChallenges[2].Type, last);
    EXPECT_EQ(clips.CurrentClip(), "MenuChallenge1Swipe");
    ASSERT_TRUE(RunUntil([&] { return clips.CurrentClip() == "MenuChallenge3Swipe"; }, 1));
    ASSERT_TRUE(WaitForCollect());
    EXPECT_NE(challenges().activeChallenges[2].Type, last);
    EXPECT_EQ(challenges().activeChallenges[1].Type, middle);
    for (engine::ui::RectTransform* row : menu()._challengeRects)
        EXPECT_NEAR(row->anchoredPosition.x, 0.f, 1e-3f);  // every row back in place
    // Below the bar's end: it fills to the progress and stops without a level-up.
    EXPECT_EQ(challenges().currentChallengeLevel, 1);
    EXPECT_GE(Bar(), 0.70f - 1e-4f);
    EXPECT_LT(Bar(), 0.70f + MenuChallenges::kFillPerStep);
    EXPECT_FALSE(menu().startUpdating);
    EXPECT_FALSE(ChargingSoundPlays());
}

TEST_F(ChallengesMenuFixture,
       FromZeroThreeCollectedLevelUpOnceWithItsEffectsAndCarryPointZeroFive) {
    CustomizationManager::Instance()->RequiredLevels = {0, 0, 2, 8, 14};
    OpenFromMainMenu();
    Given({0, 1, 2}, 1, 0.f);
    ASSERT_TRUE(Click("ChallengesCollectButton"));
    // 134 steps of 0.0075 reach the end of the bar (2.68 s).
    ASSERT_TRUE(RunUntil([&] { return challenges().currentChallengeLevel == 2; }, 3.2));
    EXPECT_GT(scene().clock().Time(), 0.f);
    EXPECT_TRUE(menu()._levelNumberAnimator->IsPlaying(MenuChallenges::kLevelNumberClip));
    EXPECT_LT(Bar(), 0.01f);  // restarted from the minimum
    EXPECT_NEAR(challenges().challengeCompletionValue, 0.35f, 1e-6f);
    // The level text and the notice change 0.5 s after the number starts to swell.
    EXPECT_EQ(TextOf("MenuChallenges/Panel/Level"), "CHALLENGE LEVEL 1");
    Seconds(0.55);
    EXPECT_EQ(TextOf("MenuChallenges/Panel/Level"), "CHALLENGE LEVEL 2");
    EXPECT_NEAR(menu()._newCustomizationsInfo->color.a, 0.78431f, 1e-4f);
    EXPECT_TRUE(menu()._levelUpPS->IsEmitting() || menu()._levelUpPS->ParticleCount() > 0);
    ASSERT_TRUE(WaitForCollect());
    EXPECT_EQ(challenges().currentChallengeLevel, 2);  // one level-up only
    EXPECT_NEAR(Bar(), 0.05f, MenuChallenges::kFillPerStep);
    EXPECT_FALSE(ChargingSoundPlays());
    // The next filling of the menu hides the notice again.
    menu().UpdateChallenges();
    EXPECT_EQ(menu()._newCustomizationsInfo->color.a, 0.f);
}

TEST_F(ChallengesMenuFixture, ALevelThatUnlocksNothingShowsNoNotice) {
    CustomizationManager::Instance()->RequiredLevels = {0, 0, 2, 8, 14};
    OpenFromMainMenu();
    Given({0, 1, 2}, 2, 0.f);
    ASSERT_TRUE(Click("ChallengesCollectButton"));
    ASSERT_TRUE(WaitForCollect());
    EXPECT_EQ(challenges().currentChallengeLevel, 3);
    EXPECT_EQ(menu()._newCustomizationsInfo->color.a, 0.f);
}

TEST_F(ChallengesMenuFixture, ASecondTapDuringTheSwipesCollectsNothingTwice) {
    OpenFromMainMenu();
    Given({1}, 1, 0.f);
    ASSERT_TRUE(Click("ChallengesCollectButton"));
    ASSERT_TRUE(Click("ChallengesCollectButton"));  // the row is still on its way out
    ASSERT_TRUE(Click("ChallengesCollectButton"));
    EXPECT_NEAR(challenges().currentLevelProgress, 0.35f, 1e-5f);
    EXPECT_EQ(menu()._challengesAnimator->QueuedCount(), 0);
    EXPECT_TRUE(Open());
}

TEST_F(ChallengesMenuFixture, ClosingWhileTheBarFillsKeepsTheLevelUpInTheFile) {
    OpenFromMainMenu();
    Given({0, 1, 2}, 1, 0.f);
    ASSERT_TRUE(Click("ChallengesCollectButton"));
    // The rows are replaced well before the bar is full; then the button closes.
    ASSERT_TRUE(RunUntil([&] { return !challenges().AnyCompleted(); }, 2));
    ASSERT_EQ(challenges().currentChallengeLevel, 1);
    ASSERT_TRUE(Click("ChallengesCollectButton"));
    EXPECT_FALSE(ChargingSoundPlays());
    std::optional<GameData> saved = SavedFile();
    ASSERT_TRUE(saved && saved->Challenges);
    EXPECT_EQ(saved->Challenges->CurrentLevel, 2);
    EXPECT_NEAR(saved->Challenges->CurrentProgress, 0.05f, 1e-4f);
    EXPECT_FALSE(menu().startUpdating);
}

TEST_F(ChallengesMenuFixture, ADamagedProgressOfSeveralBarsLevelsUpOnceABarAndStops) {
    OpenFromMainMenu();
    Given({0}, 1, 2.5f);
    ASSERT_TRUE(Click("ChallengesCollectButton"));
    ASSERT_TRUE(WaitForCollect(12));
    EXPECT_EQ(challenges().currentChallengeLevel, 3);
    EXPECT_NEAR(challenges().currentLevelProgress, 0.85f, 1e-4f);
    EXPECT_FALSE(ChargingSoundPlays());
}

TEST_F(ChallengesMenuFixture, ARunEndingWithACompletedChallengeShowsThePanelOverTheGameOver) {
    StartRunning();
    EXPECT_TRUE(OnTop("Hud"));
    Die();  // the extra life
    ASSERT_TRUE(RunUntilState(GameState::RUNNING, 2));
    Die();  // the video offer
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/ReviveMenu"); }, 1));
    Given({1}, 1, 0.f);
    Countdown().SetValue(0.01f);
    ASSERT_TRUE(RunUntil([&] { return Open(); }, 1));
    EXPECT_EQ(menu()._panelRect->anchoredPosition.x, 0.f);
    EXPECT_FALSE(Shown("Overlay/EndMenu"));
    EXPECT_FALSE(Shown("Overlay/GameMenu"));
    EXPECT_EQ(Label(), "C O L L E C T");
    ASSERT_TRUE(Click("ChallengesCollectButton"));
    ASSERT_TRUE(WaitForCollect());
    ASSERT_TRUE(Click("ChallengesCollectButton"));
    EXPECT_EQ(menu()._panelRect->anchoredPosition.x, 800.f);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Shown("Overlay/EndMenu"));
    EXPECT_TRUE(OnTop("GameOver"));
    EXPECT_NEAR(SavedFile()->Challenges->CurrentProgress, 0.35f, 1e-5f);
}

}  // namespace
