// The desktop's reminders: systemd user timers made with argument vectors, cancelled by
// their unit names, one command at a time; the schedule kept in the data folder where there
// is no user manager; the icons; and a real child process that shows no shell reads the text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/ChildProcess.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Log.h"
#include "services/DesktopNotifications.h"
#include "services/ReminderIcons.h"

namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

// A file that is missing or cannot be opened reads as an empty string, so a check that some text
// is absent also passes when there is no file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A session with a user manager, whose commands a test runs by hand.
struct FakeSystem {
    // The three program paths are only compared as text, since Runner() records commands and runs
    // none. The icon folder is named but not created, which lets a test see when it first appears.
    FakeSystem() {
        dir = engine::Paths::MakeTempDir("nerivo-reminders-");
        setup.userManager = true;
        setup.systemdRun = "/usr/bin/systemd-run";
        setup.systemctl = "/usr/bin/systemctl";
        setup.notifySend = "/usr/bin/notify-send";
        setup.iconFolder = dir + "/cache";
        setup.storeFolder = dir;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~FakeSystem() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Both callbacks hold this object's address, so a FakeSystem has to outlive the
    // DesktopNotifications using it; the tests declare sys first for that reason.
    DesktopNotifications::Runner Runner() {
        return {[this](const Argv& argv, std::string&) {
                    started.push_back(argv);
                    // The handle is the command's position counted from 1: the first command gets
                    // 1, the second 2.
                    return static_cast<int>(started.size());
                },
                [this](int handle, int& code) {
                    // Handles up to finished have ended. The exit code is read at the poll, not at
                    // the start, so a test may still choose it while the command runs.
                    if (handle > finished) return false;
                    code = exitCode;
                    return true;
                }};
    }
    // Lets the running command end; the next one starts at the update.
    void FinishOne(DesktopNotifications& d) {
        // With one command started, finished becomes 1: the update sees handle 1 as ended, and a
        // command it then starts gets handle 2, which counts as running until the next call.
        finished = static_cast<int>(started.size());
        d.Update();
    }
    std::string dir;
    DesktopNotifications::Setup setup;
    std::vector<Argv> started;
    int finished = 0;
    int exitCode = 0;
};

// Leaves the channel unset, so a channel seen later on the scheduled reminder comes from
// SetDefaultChannel. The id is the one CreateNotification gave.
LocalNotification Reminder(DesktopNotifications& d, const char* body, int day) {
    LocalNotification n = d.CreateNotification();
    n.body = body;
    n.deliveryTime = {2027, 3, day, 18, 0, 0};
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.badgeNumber = 1;
    return n;
}

TEST(DesktopNotifications, EachReminderIsATransientUserTimerRunningNotifySend) {
    FakeSystem sys;
    DesktopNotifications d(sys.setup, sys.Runner());
    // The probe has not ended yet here; until it fails, delivery counts as possible.
    ASSERT_TRUE(d.Delivers());
    ASSERT_EQ(sys.started.size(), 1u);
    EXPECT_EQ(sys.started[0], (Argv{"/usr/bin/systemctl", "--user", "show-environment"}))
        << "the manager must answer first";
    EXPECT_FALSE(fs::exists(sys.setup.iconFolder)) << "no drawing during the start-up";

    d.SetDefaultChannel("channel_id");
    const LocalNotification n = Reminder(d, "Baby turtles need your help!", 14);
    d.ScheduleNotification(n);
    EXPECT_TRUE(fs::exists(ReminderIcons::FileOf(sys.setup.iconFolder, "icon_0")));
    EXPECT_TRUE(fs::exists(ReminderIcons::FileOf(sys.setup.iconFolder, "icon_1")));
    EXPECT_EQ(sys.started.size(), 1u) << "one command at a time";
    sys.FinishOne(d);
    ASSERT_EQ(sys.started.size(), 2u);
    const std::string icons = sys.setup.iconFolder;
    // The first "--" ends the options of systemd-run and the second those of notify-send, so a
    // title or body starting with a dash stays plain text. The id in the unit name is what a later
    // cancel goes by.
    EXPECT_EQ(
        sys.started[1],
        (Argv{"/usr/bin/systemd-run", "--user", "--quiet", "--collect",
              "--unit=nerivo-reminder-" + std::to_string(n.id), "--description=Nerivo reminder",
              "--on-calendar=2027-03-14 18:00:00", "--timer-property=AccuracySec=1s", "--",
              "/usr/bin/notify-send", "--app-name=Nerivo", "--icon=" + icons + "/icon_0.png",
              "--hint=string:image-path:" + icons + "/icon_1.png", "--", "Nerivo",
              "Baby turtles need your help!"}));
    ASSERT_EQ(d.Scheduled().size(), 1u);
    EXPECT_EQ(d.Scheduled()[0].channelId, "channel_id");
}

TEST(DesktopNotifications, CancellingStopsOurTimersAndDropsSchedulesNotStarted) {
    FakeSystem sys;
    DesktopNotifications d(sys.setup, sys.Runner());
    // All four wait behind the probe, which the constructor started.
    for (int day : {11, 14, 19, 26}) d.ScheduleNotification(Reminder(d, "x", day));
    sys.FinishOne(d);  // the probe ends, the first timer starts
    ASSERT_EQ(sys.started.size(), 2u);
    // The running command is not counted: four timers less the one just started leaves 3.
    EXPECT_EQ(d.Pending(), 3u);
    d.CancelAllNotifications();
    EXPECT_TRUE(d.Scheduled().empty());
    // The one pending command is the stop itself, waiting for the first timer's command to end.
    EXPECT_EQ(d.Pending(), 1u) << "the three timers not yet made are not made at all";
    sys.FinishOne(d);
    ASSERT_EQ(sys.started.size(), 3u);
    // No shell expands the asterisk; systemctl receives the pattern and matches it against unit
    // names itself.
    EXPECT_EQ(sys.started[2],
              (Argv{"/usr/bin/systemctl", "--user", "--quiet", "stop", "nerivo-reminder-*.timer"}))
        << "runs after the timer that was being made, so it stops that one too";
    // Nothing is scheduled any more, yet cancelling by id still issues a stop for that unit name.
    // It waits until the previous stop ends.
    d.CancelNotification(7);
    sys.FinishOne(d);
    EXPECT_EQ(sys.started.back(),
              (Argv{"/usr/bin/systemctl", "--user", "--quiet", "stop", "nerivo-reminder-7.timer"}));
}

TEST(DesktopNotifications, WithoutAUserManagerTheScheduleIsKeptInTheDataFolder) {
    struct Case {
        const char* what;
        bool userManager;
        int probeExit;  // -1: no probe
    };
    const Case cases[] = {
        {"no user session", false, -1},
        {"a manager that does not answer", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSystem sys;
        sys.setup.userManager = c.userManager;
        engine::LogCapture log;
        DesktopNotifications d(sys.setup, sys.Runner());
        if (c.probeExit >= 0) {
            // Must be set before FinishOne, whose update polls the probe and reads the code.
            sys.exitCode = c.probeExit;
            // Scheduled while the probe is undecided, so this reminder has to move from the
            // command queue to the stored schedule once the probe fails.
            d.ScheduleNotification(Reminder(d, "You haven't played today, time to change it!", 11));
            sys.FinishOne(d);
            EXPECT_EQ(sys.started.size(), 1u) << "nothing after the failed probe";
        } else {
            EXPECT_TRUE(sys.started.empty());
            d.ScheduleNotification(Reminder(d, "You haven't played today, time to change it!", 11));
        }
        EXPECT_FALSE(d.Delivers());
        d.ScheduleNotification(Reminder(d, "Baby turtles need your help!", 14));
        int calm = 0;
        // Each matching line adds 1. Two reminders were scheduled, but the message may appear only
        // once.
        for (const std::string& l : log.Lines())
            calm += l.find("Reminders cannot be delivered on this desktop") != std::string::npos;
        EXPECT_EQ(calm, 1);
        const std::string store = ReadFile(sys.dir + "/reminders.txt");
        EXPECT_NE(store.find("2027-03-11T18:00\tYou haven't played today, time to change it!\n"),
                  std::string::npos)
            << store;
        EXPECT_NE(store.find("2027-03-14T18:00\tBaby turtles need your help!\n"),
                  std::string::npos);
        d.CancelAllNotifications();
        // Every reminder here is due at 18:00, so that text being gone means no entry is left.
        EXPECT_EQ(ReadFile(sys.dir + "/reminders.txt").find("18:00"), std::string::npos);
    }
}

TEST(ReminderIcons, TheSmallIsAWhiteGlowAndTheLargeAWindowOfWater) {
    const engine::Image small = ReminderIcons::DrawSmall();
    ASSERT_EQ(small.width, ReminderIcons::kSmallSize);
    // Pixel bytes are indexed from 0: red is 0, blue 2 and alpha 3.
    const uint8_t* mid = small.At(32, 32);
    EXPECT_EQ(mid[0], 255);
    EXPECT_EQ(mid[3], 255);
    EXPECT_EQ(small.At(0, 0)[3], 0) << "the corners stay clear";
    const engine::Image large = ReminderIcons::DrawLarge();
    ASSERT_EQ(large.width, ReminderIcons::kLargeSize);
    EXPECT_EQ(large.At(0, 0)[3], 0);
    const uint8_t* water = large.At(128, 236);
    EXPECT_EQ(water[3], 255);
    EXPECT_GT(water[2], water[0]) << "blue water";
    EXPECT_GT(water[2], large.At(128, 20)[2]) << "lighter towards the surface";
}

TEST(ChildProcess, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
    const std::string dir = engine::Paths::MakeTempDir("nerivo-spawn-");
    ASSERT_FALSE(dir.empty());
    // The program writes each argument on a line of its own.
    const std::string program = dir + "/echo-args";
    {
        // The inner block closes the stream before the spawn: the text must be flushed, and Linux
        // refuses to execute a file still open for writing.
        std::ofstream p(program);
        p << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << dir << "/out\"\n";
    }
    // A newly written file has no execute permission, which the spawn needs.
    fs::permissions(program, fs::perms::owner_all);
    // Quotes, a semicolon and both forms of command substitution: if a shell parsed this, touch
    // would create the pwned file looked for below.
    const std::string hostile = "\"; touch " + dir + "/pwned; echo $(id) `id` '";
    std::string error;
    const int pid = engine::ChildProcess::Spawn({program, "--", hostile, "two words"}, error);
    ASSERT_GT(pid, 0) << error;
    int code = -2;
    // Polls for at most 500 times 10 ms, about 5 seconds. If the child never ends, code should
    // still hold -2 and the next check fails instead of hanging.
    for (int i = 0; i < 500 && !engine::ChildProcess::Poll(pid, code); ++i) usleep(10000);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile(dir + "/out"), "--\n" + hostile + "\ntwo words\n");
    EXPECT_FALSE(fs::exists(dir + "/pwned"));
    // A program that does not exist is reported by Spawn itself, with a negative result and its
    // path in the error, not by a later exit code.
    EXPECT_LT(engine::ChildProcess::Spawn({dir + "/missing"}, error), 0);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_EQ(engine::ChildProcess::FindOnPath(program), program);
    EXPECT_EQ(engine::ChildProcess::FindOnPath("surely-no-such-program-here"), "");
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
