// The scripted ad service: events come later (never inside a call), in order, and each of
// the four behaviours gives the outcome the simulator promises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_event_log.h"
#include "services/ScriptedAdSdk.h"

namespace {

using ads_test::EventLog;

// Steps of 0.1 add up with rounding, so the count can be one higher than expected: ten of them
// make slightly less than 1, and RunFor(sdk, 1) makes 11 updates. Use it only where a little extra
// time does no harm.
void RunFor(AdSdk& sdk, double seconds) {
    for (double t = 0; t < seconds; t += 0.1) sdk.Update(0.1);
}

TEST(ScriptedAdSdk, NothingArrivesInsideACall) {
    ScriptedAdSdk sdk;
    EventLog log(sdk);
    // Even with no start-up time, Init() only queues its events. They go out on the next Update(),
    // and one of zero seconds is enough.
    sdk.startupSeconds = 0;
    sdk.Init("0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(log.lines.empty());
    sdk.Update(0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"init", "available"}));
    log.lines.clear();
    ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
    sdk.ShowRewardedVideo("Revive");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable()) << "one video at a time";
    // The video opens and starts in the same update, but its end is still to come.
    sdk.Update(0.01);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"opened Revive", "started Revive"}));
}

TEST(ScriptedAdSdk, BehavioursGiveTheirOutcomes) {
    struct Case {
        ScriptedAdSdk::Behaviour behaviour;
        bool readyAfterStartup;
        std::vector<std::string> afterShow;
    };
    // A failed show reports the reason in place of the placement, so these lines do not contain
    // "SkipChallenge".
    const std::string failed = std::string("failed ") + ScriptedAdSdk::kShowFailedText;
    const std::string none = std::string("failed ") + ScriptedAdSdk::kNoVideoText;
    const Case cases[] = {
        {ScriptedAdSdk::Behaviour::Ready,
         true,
         {"opened SkipChallenge", "started SkipChallenge", "ended SkipChallenge",
          "rewarded SkipChallenge", "closed SkipChallenge"}},
        {ScriptedAdSdk::Behaviour::Close,
         true,
         {"opened SkipChallenge", "started SkipChallenge", "closed SkipChallenge"}},
        {ScriptedAdSdk::Behaviour::Fail, true, {failed}},
        {ScriptedAdSdk::Behaviour::None, false, {none}},
    };
    for (const Case& c : cases) {
        ScriptedAdSdk sdk(c.behaviour);
        EventLog log(sdk);
        sdk.Init("key");
        RunFor(sdk, 1);
        EXPECT_EQ(sdk.IsRewardedVideoAvailable(), c.readyAfterStartup);
        // Drops the start-up lines, so the comparison covers only what the show caused.
        log.lines.clear();
        // Shown even when no video is ready. With None the request is still taken, and its failure
        // arrives as an event.
        sdk.ShowRewardedVideo("SkipChallenge");
        RunFor(sdk, 2);
        EXPECT_EQ(log.lines, c.afterShow) << static_cast<int>(c.behaviour);
        EXPECT_FALSE(sdk.Playing());
    }
}

TEST(ScriptedAdSdk, FailuresOfTheService) {
    ScriptedAdSdk sdk;
    EventLog log(sdk);
    sdk.initFails = true;
    sdk.Init("key");
    RunFor(sdk, 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"initFailed scripted init failure"}));
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable()) << "a failed start never finds a video";
    // Set only now, as the service would otherwise throw from the calls above. These failures
    // leave the call as exceptions and not as events.
    sdk.throwOnCalls = true;
    EXPECT_THROW(sdk.IsRewardedVideoAvailable(), AdSdkError);
    EXPECT_THROW(sdk.ShowRewardedVideo("Revive"), AdSdkError);
}

TEST(AdEvent, SubscribersMayLeaveWhileRaised) {
    AdEvent<int> ev;
    std::vector<int> seen;
    int second = 0;
    // Captures the second id by reference, because that id exists only after the next Subscribe()
    // has returned.
    ev.Subscribe([&](int v) {
        seen.push_back(v);
        ev.Unsubscribe(second);
    });
    second = ev.Subscribe([&](int v) { seen.push_back(v * 10); });
    ev.Raise(1);  // the snapshot still reaches the second
    ev.Raise(2);
    // The first raise gives 1 and 1 * 10 = 10, although the second handler was removed in between.
    // The next raise reaches only the first handler and adds 2.
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(ev.SubscriberCount(), 1);
}

}  // namespace
