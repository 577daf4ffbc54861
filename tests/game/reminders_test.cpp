// Daily reminders: the channel, the guards of Initialize, the cancel at creation, and the four
// reminders that leaving the app schedules and returning cancels, through the simulator's
// script commands and summary.
#include <stdexcept>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "services/NotificationManager.h"
#include "services/ScriptedNotifications.h"

namespace {

// Checks the daily reminders by taking the application focus away and giving it back, then reading
// the outcome from two sides. One is the "reminders" array cut out of the simulator's summary, the
// other the ScriptedNotifications platform, which keeps the channels, the calls in order and the
// scheduled notifications. Losing the focus schedules and gaining it cancels, so each test's
// sequence of Focus calls decides what is pending. The guards are tried on a second, uninitialised
// manager beside the game's own instance.
class RemindersFixture : public GameFixture {
protected:
    NotificationManager& nm() { return *NotificationManager::Instance(); }
    // The reference cast throws std::bad_cast if the manager holds another kind of platform. It is
    // looked up at each call, so the loop that boots again for each case keeps nothing from the
    // previous game.
    ScriptedNotifications& platform() {
        return dynamic_cast<ScriptedNotifications&>(*nm().Platform);
    }
    void Focus(bool focused) {
        scene().SetApplicationFocus(focused);
        Frames(1);
    }
    std::string Reminders() {
        const std::string s = sim->Summary();
        const size_t at = s.find("\"reminders\":");
        return at == std::string::npos ? "<none>" : s.substr(at, s.find(']', at) - at + 1);
    }
};

TEST_F(RemindersFixture, TheChannelIsRegisteredAndPendingRemindersAreCancelledAtStart) {
    ASSERT_EQ(platform().channels.size(), 1u);
    const NotificationChannel& c = platform().channels[0];
    EXPECT_EQ(c.id, "channel_id");
    EXPECT_EQ(c.name, "Default Game Channel");
    EXPECT_EQ(c.description, "Generic notifications");
    EXPECT_TRUE(c.showsBadge);
    EXPECT_FALSE(c.enableLights);
    EXPECT_TRUE(c.enableVibration);
    EXPECT_FALSE(c.highPriority);
    EXPECT_EQ(c.style, NotificationChannel::Style::Popup);
    EXPECT_EQ(c.lockScreenVisibility, NotificationChannel::Visibility::Public);
    EXPECT_EQ(platform().defaultChannel, "channel_id");
    // Stops the test before front() is read on an empty list. With "cancelAll" as the very first
    // recorded call, old reminders go before anything else is asked of the platform.
    ASSERT_FALSE(platform().calls.empty());
    EXPECT_EQ(platform().calls.front(), "cancelAll");
    EXPECT_EQ(Reminders(), "\"reminders\":[]");
}

TEST_F(RemindersFixture, LeavingSchedulesFourAtSixInTheEveningAndReturningCancelsThem) {
    struct Case {
        engine::LocalDateTime leftAt;
        std::string reminders;
    };
    // The days are 1, 4, 9 and 16 after the date of leaving, at 18:00: from 10 March they are 11,
    // 14, 19 and 26. The hour of leaving does not move them, so leaving at 19:00 on 31 December
    // still gives 1 January, 23 hours later.
    const Case cases[] = {
        {{2027, 3, 10, 10, 0, 0},
         "\"reminders\":[\"2027-03-11T18:00\",\"2027-03-14T18:00\",\"2027-03-19T18:00\","
         "\"2027-03-26T18:00\"]"},
        // Late in the evening: the same days, the first some 18.5 hours later.
        {{2027, 3, 10, 23, 30, 0},
         "\"reminders\":[\"2027-03-11T18:00\",\"2027-03-14T18:00\",\"2027-03-19T18:00\","
         "\"2027-03-26T18:00\"]"},
        // Across the turn of the year and a leap day.
        {{2027, 12, 31, 19, 0, 0},
         "\"reminders\":[\"2028-01-01T18:00\",\"2028-01-04T18:00\",\"2028-01-09T18:00\","
         "\"2028-01-16T18:00\"]"},
        {{2028, 2, 28, 8, 0, 0},
         "\"reminders\":[\"2028-02-29T18:00\",\"2028-03-03T18:00\",\"2028-03-08T18:00\","
         "\"2028-03-15T18:00\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reminders);
        date = c.leftAt;
        Boot();
        Focus(true);  // the window opens with the focus
        EXPECT_EQ(Reminders(), "\"reminders\":[]");
        Focus(false);
        EXPECT_EQ(Reminders(), c.reminders);
        const std::vector<LocalNotification> s = platform().Scheduled();
        // Must hold before the loop indexes kReminders with the same i and before s[3] is read
        // below. Scheduled() has to list them in the table's order.
        ASSERT_EQ(s.size(), 4u);
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].body, NotificationManager::kReminders[i].body);
            EXPECT_EQ(s[i].title, "") << "the game sets no title";
            EXPECT_EQ(s[i].smallIcon, "icon_0");
            EXPECT_EQ(s[i].largeIcon, "icon_1");
            EXPECT_EQ(s[i].badgeNumber, 1);
            EXPECT_EQ(s[i].channelId, "channel_id");
        }
        // "background" is the last call, so the scheduling must be done before the platform is
        // told of it.
        EXPECT_EQ(platform().calls.back(), "background");
        Focus(true);
        EXPECT_EQ(Reminders(), "\"reminders\":[]");
        // On return the order is fixed too: first "foreground", then "cancelAll" as the last call.
        EXPECT_EQ(platform().calls[platform().calls.size() - 2], "foreground");
        EXPECT_EQ(platform().calls.back(), "cancelAll");
        // Leaving again schedules a fresh four.
        Focus(false);
        const std::vector<LocalNotification> again = platform().Scheduled();
        ASSERT_EQ(again.size(), 4u);
        // Ids keep growing across batches, so the first new id lies above the last cancelled one
        // and none is used twice.
        EXPECT_GT(again[0].id, s[3].id);
    }
}

TEST_F(RemindersFixture, CallsOutOfOrderFailWithTheirErrors) {
    try {
        nm().Initialize({NotificationManager::GameChannel()});
        FAIL() << "a second Initialize must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), NotificationManager::kAlreadyInitialized);
    }
    NotificationManager fresh;  // never initialised
    // Passes only for a logic_error with exactly the kNotInitialized text. A call that returns is
    // recorded as a failure, and an exception of another type leaves the lambda and fails the
    // test.
    const auto expectGuard = [](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "a call before Initialize must fail";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), NotificationManager::kNotInitialized);
        }
    };
    expectGuard([&] { fresh.CreateNotification(); });
    // The guard comes before the null check: the same null on the initialised manager below is
    // quietly ignored.
    expectGuard([&] { fresh.ScheduleNotification(nullptr); });
    expectGuard([&] { fresh.CancelNotification(1); });
    expectGuard([&] { fresh.CancelAllNotifications(); });
    expectGuard([&] { fresh.GetLastNotification(); });
    fresh.OnApplicationFocus(false);  // nothing happens without a service
    // Scheduling an absent notification does nothing.
    nm().ScheduleNotification(nullptr);
    EXPECT_TRUE(platform().Scheduled().empty());
}

TEST_F(RemindersFixture, ADeliveredReminderIsKeptAsTheLastAndChangesNothingElse) {
    Focus(false);
    const int first = platform().Scheduled().front().id;
    platform().Deliver(first);
    Frames(1);
    ASSERT_NE(nm().GetLastNotification(), nullptr);
    EXPECT_EQ(nm().GetLastNotification()->id, first);
    // Four were scheduled and the delivered one has left the list, so the other three stay
    // pending.
    EXPECT_EQ(platform().Scheduled().size(), 3u);
}

}  // namespace
