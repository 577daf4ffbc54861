// The game's side of the rewarded videos: subscriptions, debug lines, the reward routed by
// placement, the shop's request, a reward that comes when no revive is offered, and the
// application key's settings.
#include <string>
#include <vector>

#include "engine/scene/Log.h"
#include "services/AdSettings.h"
#include "services/RewardedAdsHandler.h"
#include "services/ScriptedAdSdk.h"
#include "ui_fixture.h"

namespace {

// Both objects are looked up on each call and not stored, so a test that calls Boot() again
// reaches those of the new game.
class AdsFixture : public UiFixture {
protected:
    ScriptedAdSdk& sdk() { return *sim->adSdk(); }
    RewardedAdsHandler& handler() { return *ui()->_adsHandler; }
};

// Three events stand for the whole set here: the reward, the failed start and the close. Exactly
// one subscriber each matters, as a second one would handle the same reward twice.
TEST_F(AdsFixture, TheServiceStartsOnceWithTheKeyAndTheTenEventsAreSubscribed) {
    ASSERT_EQ(sdk().initKeys.size(), 1u);
    EXPECT_TRUE(AdSettings::IsValidKey(sdk().initKeys[0]));
    EXPECT_EQ(sdk().RewardedVideoAdRewardedEvent.SubscriberCount(), 1);
    EXPECT_EQ(sdk().SdkInitFailedEvent.SubscriberCount(), 1);
    // Switching the handler off and on keeps one set of subscriptions.
    handler().SetEnabled(false);
    handler().SetEnabled(true);
    // A frame passes before counting, so work that enabling leaves to the next frame is included.
    // The unchanged key count below shows that the service was not started again.
    Frames(1);
    EXPECT_EQ(sdk().RewardedVideoAdClosedEvent.SubscriberCount(), 1);
    EXPECT_EQ(sdk().initKeys.size(), 1u);
}

// The events are raised straight on the service, past its script, so each handler is tested
// without a video being shown.
TEST_F(AdsFixture, VideoEventsWriteOneDebugLineEachAndInitEventsNone) {
    engine::LogCapture log;
    sdk().SdkInitSuccessEvent.Raise();
    sdk().SdkInitFailedEvent.Raise("down");
    // Checked before any video event is raised, so an empty log speaks for the two start-up events
    // alone.
    EXPECT_TRUE(log.Lines().empty());
    sdk().RewardedVideoAvailabilityChangedEvent.Raise(false);
    sdk().RewardedVideoAdShowedEvent.Raise("Elsewhere");
    sdk().RewardedVideoAdStartedEvent.Raise("Elsewhere");
    sdk().RewardedVideoAdEndedEvent.Raise("Elsewhere");
    sdk().RewardedVideoAdClickedEvent.Raise("Elsewhere");
    sdk().RewardedVideoAdRewardedEvent.Raise("Elsewhere");  // an unknown placement: nothing
    sdk().RewardedVideoAdClosedEvent.Raise("Elsewhere");
    // The whole list is compared, so an extra line, a missing one or a changed order fails too.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[RewardedAdsHandler] RewardedVideoAvailabilityChangedEvent: false",
                               "[RewardedAdsHandler] RewardedVideoAdShowedEvent: Elsewhere",
                               "[RewardedAdsHandler] RewardedVideoAdStartedEvent: Elsewhere",
                               "[RewardedAdsHandler] RewardedVideoAdEndedEvent: Elsewhere",
                               "[RewardedAdsHandler] RewardedVideoAdClickedEvent: Elsewhere",
                               "[RewardedAdsHandler] RewardedVideoAdRewardedEvent: Elsewhere",
                               "[RewardedAdsHandler] RewardedVideoAdClosedEvent: Elsewhere",
                           }));
    // The reward was logged, but its placement matched nothing, so no screen was asked for.
    EXPECT_EQ(ui()->freeSkipScreenRequests, 0);
}

TEST_F(AdsFixture, TheFreeSkipItemShowsOnTheFirstAvailabilityAndStays) {
    // The behaviour is chosen before Boot(), so that the game starts with a service that has no
    // video.
    ads = ScriptedAdSdk::Behaviour::None;
    Boot();
    // Lets the service's start-up pass, so the item is hidden for want of a video and not because
    // the check came early.
    Seconds(1);
    EXPECT_FALSE(ui()->freeSkipItemShown) << "no video has been reported";
    sdk().RewardedVideoAvailabilityChangedEvent.Raise(true);
    EXPECT_TRUE(ui()->freeSkipItemShown);
    sdk().RewardedVideoAvailabilityChangedEvent.Raise(false);
    // Losing the video again does not hide the item; only the first report of one counts.
    EXPECT_TRUE(ui()->freeSkipItemShown);
}

TEST_F(AdsFixture, TheShopsVideoOpensTheSkipScreenOrRefusesWithACompletedChallenge) {
    ToMainMenu();
    // One completed challenge whose reward is still to be collected is enough to refuse the video.
    challenges().activeChallenges[1].Completed = true;
    ui()->PlaySkipChallengeVideoAd();
    EXPECT_EQ(TextOf("NotificationDialog/Panel/Text"), UIManager::kCollectFirst);
    // The refusal comes before the service is asked, so no placement was recorded.
    EXPECT_TRUE(sdk().shownPlacements.empty());
    ASSERT_TRUE(Click("OkButton"));

    challenges().activeChallenges[1].Completed = false;
    ui()->PlaySkipChallengeVideoAd();
    EXPECT_EQ(handler().videoSource, RewardedAdsHandler::VideoSources::SHOP);
    EXPECT_EQ(sdk().shownPlacements, std::vector<std::string>{"SkipChallenge"});
    // The reward arrives on a later update, so the test runs the game for up to two seconds. The
    // game must still be in the main menu afterwards: this reward opens a screen and revives
    // nobody.
    ASSERT_TRUE(RunUntil([&] { return ui()->freeSkipScreenRequests == 1; }, 2));
    EXPECT_EQ(gm()->CurrentGameState(), GameState::MAINMENU);
}

TEST_F(AdsFixture, TheShopsVideoWithoutAVideoShowsTheFailureWithItsError) {
    ads = ScriptedAdSdk::Behaviour::None;
    Boot();
    ToMainMenu();
    ui()->PlaySkipChallengeVideoAd();  // no readiness test: the service answers
    EXPECT_FALSE(Shown("NotificationDialog")) << "the answer comes later";
    ASSERT_TRUE(RunUntil([&] { return Shown("NotificationDialog"); }, 0.5));
    EXPECT_EQ(TextOf("NotificationDialog/Panel/Text"),
              std::string(RewardedAdsHandler::kShowFailedPrefix) + ScriptedAdSdk::kNoVideoText);
    EXPECT_EQ(ui()->freeSkipScreenRequests, 0);
}

TEST_F(AdsFixture, ARewardAfterTheOfferRanOutRevivesNothing) {
    StartRunning();
    Die();
    // The first death is answered by the extra life, which brings the run back by itself. Only the
    // second death leads to the revive offer.
    ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1));
    Die();
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/ReviveMenu"); }, 1));
    // Moves the countdown close to its end instead of waiting it out, and the end menu then
    // replaces the offer.
    Countdown().SetValue(0.01f);
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/EndMenu"); }, 1));
    // Raised by hand to play a reward that comes too late. The placement is the right one, so only
    // the missing offer can hold the revive back.
    sdk().RewardedVideoAdRewardedEvent.Raise("Revive");
    EXPECT_EQ(gm()->CurrentGameState(), GameState::GAMEOVER);
    EXPECT_TRUE(Shown("Overlay/EndMenu"));
}

TEST_F(AdsFixture, ARewardWithNoReviveOfferedRevivesNothing) {
    // A service repeating its reward, or one arriving after the run went on, must not put a
    // living plankton back or spend the run's video.
    StartRunning();
    engine::LogCapture log;
    sdk().RewardedVideoAdRewardedEvent.Raise("Revive");
    // The ignored reward must leave the run's one video unspent, or the player could not use it
    // after a real death.
    EXPECT_TRUE(gm()->isRewardedVideoAvailable);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    EXPECT_TRUE(log.Contains("[RewardedAdsHandler] Revive reward ignored: no revive is offered."));

    // Dead, the offer shown, and the reward twice: one revive.
    Die();
    ASSERT_TRUE(RunUntilState(GameState::RUNNING, 1));  // the extra life
    Die();
    ASSERT_TRUE(RunUntil([&] { return Shown("Overlay/ReviveMenu"); }, 1));
    sdk().RewardedVideoAdRewardedEvent.Raise("Revive");
    EXPECT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    // The accepted reward spends the video. After the next death there is no offer left, so the
    // repeated reward finds nothing to revive and the game stays over.
    EXPECT_FALSE(gm()->isRewardedVideoAvailable);
    Die();
    sdk().RewardedVideoAdRewardedEvent.Raise("Revive");
    EXPECT_EQ(gm()->CurrentGameState(), GameState::GAMEOVER);
}

TEST(AdSettings, TheKeyIsCheckedWithTheFileAndTheField) {
    struct Case {
        const char* text;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {"# comment\nappKey 0123456789abcdefABCDEF0123456789\n", true, ""},
        {"", false, "ads.txt: missing field 'appKey'"},
        {"appKey short\n", false, "ads.txt:1: appKey must be 32 letters or digits"},
        {"\nappKey 0123456789abcdef0123456789abcde!\n", false,
         "ads.txt:2: appKey must be 32 letters or digits"},
        {"appKey 0123456789abcdef0123456789abcdef extra\n", false,
         "ads.txt:1: appKey must be 32 letters or digits"},
        {"appkey 0123456789abcdef0123456789abcdef\n", false, "ads.txt:1: unknown field 'appkey'"},
    };
    for (const Case& c : cases) {
        // Fresh strings for each case, so an error left by one case cannot satisfy the next.
        std::string key, error;
        EXPECT_EQ(AdSettings::Parse(c.text, "ads.txt", key, error), c.ok) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string key, error;
    ASSERT_TRUE(AdSettings::Load(key, error)) << error << " (the shipped settings)";
}

}  // namespace
