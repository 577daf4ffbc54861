// The desktop's house videos: the service's start-up and timing, and the viewer drawn over
// the game with its close button and the ducked sound.
#include <string>
#include <vector>

#include "ad_event_log.h"
#include "engine/audio/AudioListener.h"
#include "services/HouseAdSdk.h"
#include "services/RewardedAdsHandler.h"
#include "ui/HouseVideoScreen.h"
#include "ui_fixture.h"

namespace {

using ads_test::EventLog;

// Steps at 60 updates a second, as a game would, so events due at different times fall in
// different updates. Adding 0.5 rounds to the nearest count: 0.1 s is 6 steps, even if the product
// comes out just below 6.
void Advance(HouseAdSdk& sdk, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) sdk.Update(1.0 / 60);
}

TEST(HouseAdSdk, StartsAfterAMomentAndAFilmWatchedToTheEndRewardsThenCloses) {
    HouseAdSdk sdk;
    EventLog r(sdk);
    sdk.ShowRewardedVideo("Revive");  // before Init: refused, answered later
    sdk.Init("any");
    EXPECT_TRUE(r.lines.empty());
    // The refusal is answered well before the service is ready, so an early request does not wait
    // for the start-up.
    Advance(sdk, 0.1);
    EXPECT_EQ(r.lines,
              std::vector<std::string>{std::string("failed ") + HouseAdSdk::kNotReadyText});
    r.lines.clear();
    // With the 0.1 s already spent this stops 0.1 s short of the start-up time, and the 0.2 s
    // below crosses it. The margins keep the rounding of many small steps from deciding the
    // result.
    Advance(sdk, HouseAdSdk::kStartupSeconds - 0.2);
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
    Advance(sdk, 0.2);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"init", "available"}));
    ASSERT_TRUE(sdk.IsRewardedVideoAvailable());

    r.lines.clear();
    sdk.ShowRewardedVideo("Revive");
    EXPECT_TRUE(sdk.Playing());
    EXPECT_TRUE(r.lines.empty());
    sdk.ShowRewardedVideo("Revive");  // a second one while the first plays
    // Stops 0.1 s before the film ends: no reward may have come yet. The next 0.2 s crosses the
    // end.
    Advance(sdk, HouseAdSdk::kFilmSeconds - 0.1);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"opened Revive", "started Revive",
                                                 std::string("failed ") + HouseAdSdk::kBusyText}))
        << "the busy answer comes after the film has opened";
    EXPECT_TRUE(sdk.Playing());
    r.lines.clear();
    Advance(sdk, 0.2);
    // The reward comes before the close, so a listener that acts on the close already knows the
    // outcome.
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{"ended Revive", "rewarded Revive", "closed Revive"}));
    EXPECT_FALSE(sdk.Playing());
    EXPECT_TRUE(sdk.IsRewardedVideoAvailable()) << "the house always has another film";
}

TEST(HouseAdSdk, ClosingBeforeTheEndGivesNoReward) {
    HouseAdSdk sdk;
    EventLog r(sdk);
    sdk.Init("any");
    Advance(sdk, HouseAdSdk::kStartupSeconds + 0.1);
    const int first = sdk.Film();
    sdk.ShowRewardedVideo("SkipChallenge");
    EXPECT_NE(sdk.Film(), first) << "each show plays the next film";
    Advance(sdk, 2);
    // Drops the lines for opening and starting, so what follows can only come from Close().
    r.lines.clear();
    sdk.Close();
    EXPECT_TRUE(r.lines.empty()) << "answered on the next update";
    Advance(sdk, 0.1);
    EXPECT_EQ(r.lines, std::vector<std::string>{"closed SkipChallenge"});
    sdk.Close();  // nothing is playing
    // Gives a second close or a late reward time to show up. The count must stay at the one line
    // from before.
    Advance(sdk, 6);
    EXPECT_EQ(r.lines.size(), 1u);
}

class HouseVideoFixture : public UiFixture {
protected:
    void SetUp() override {
        // Set before Boot(), so that the game starts with the house service in place of the
        // scripted one.
        houseVideos = true;
        Boot();
    }
};

TEST_F(HouseVideoFixture, TheFilmCoversTheGameDucksTheSoundAndClosesWithoutAReward) {
    ToMainMenu();
    // The item appears when a video is first reported, so it serves here as the sign that the
    // service has started.
    ASSERT_TRUE(RunUntil([&] { return ui()->freeSkipItemShown; }, 3));
    EXPECT_FALSE(Shown("HouseVideo/Film"));
    ui()->PlaySkipChallengeVideoAd();
    Frames(2);
    ASSERT_TRUE(Shown("HouseVideo/Film"));
    // The sound is given a second to settle at its ducked level before it is compared.
    Seconds(1);
    EXPECT_NEAR(engine::AudioListener::Duck(), HouseVideoScreen::kDuckGain, 1e-4);
    // The film holds back taps meant for the menu below.
    ASSERT_NE(ui()->_startGameBtn, nullptr);
    const engine::Vec2 at = ui()->_startGameBtn->gameObject()
                                .GetComponent<engine::ui::RectTransform>()
                                ->ScreenBounds()
                                .Center();
    // Casts at the centre of the start button, where a tap would land. The hit may be any part of
    // the film's screen, so its parents are searched for the viewer.
    engine::ui::Graphic* hit = engine::ui::UISystem::For(scene()).Raycast(at);
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit->gameObject().GetComponentInParent<HouseVideoScreen>(), nullptr)
        << hit->gameObject().Name();
    ASSERT_TRUE(Click("VideoCloseButton"));
    Frames(2);
    EXPECT_FALSE(Shown("HouseVideo/Film"));
    EXPECT_EQ(ui()->freeSkipScreenRequests, 0);
    // The back button closes a playing video the same way, and nothing when none plays.
    auto* screen = UI("HouseVideo")->GetComponent<HouseVideoScreen>();
    // The result tells whether the press was used. False leaves it to the rest of the game.
    EXPECT_FALSE(screen->HandleBack());
    ui()->PlaySkipChallengeVideoAd();
    Frames(2);
    ASSERT_TRUE(Shown("HouseVideo/Film"));
    EXPECT_TRUE(screen->HandleBack());
    Frames(2);
    EXPECT_FALSE(Shown("HouseVideo/Film"));
    EXPECT_EQ(ui()->freeSkipScreenRequests, 0);
    // After the film has closed the sound returns to exactly 1, with a second allowed for it.
    Seconds(1);
    EXPECT_EQ(engine::AudioListener::Duck(), 1.f);
}

TEST_F(HouseVideoFixture, AFilmWatchedToTheEndRevives) {
    StartRunning();
    Die();
    ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1));
    // The extra life answered the first death, so this second one brings up the offer with the
    // video button.
    Die();
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/ReviveMenu"); }, 1));
    ASSERT_TRUE(Click("WatchVideoButton"));
    Frames(2);
    ASSERT_TRUE(Shown("HouseVideo/Film"));
    EXPECT_EQ(TextOf("HouseVideo/Film/RewardHint"), "Watch to the end to climb on");
    // Stops shortly before the film ends: the run must still be over, as only the full film earns
    // the revive.
    Seconds(HouseAdSdk::kFilmSeconds - 0.5);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::GAMEOVER);
    // The offer must stand still behind the film. If it ran out meanwhile, the reward would find
    // nothing to revive.
    EXPECT_FALSE(ui()->_reviveMenu->isUpdating);
    ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1));
    EXPECT_FALSE(gm()->isRewardedVideoAvailable);
    Frames(1);
    EXPECT_FALSE(Shown("HouseVideo/Film"));
}

}  // namespace
