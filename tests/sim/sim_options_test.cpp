// The simulator's command line: every option read as documented, and every bad one refused
// with a one-line message that names it.
#include <gtest/gtest.h>

#include "sim/SimOptions.h"

namespace {

using nerivo::SimOptions;

// Builds the argument list a main() would get, with the program's name in slot 0, so Parse's
// reading starts at slot 1. The pointers borrow from `args`, which is taken by value and lives
// until Parse has returned. No null pointer closes the list: the count alone marks its end.
bool ParseArgs(std::vector<std::string> args, SimOptions& o, std::string& error) {
    std::vector<const char*> argv{"nerivo-sim"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return SimOptions::Parse(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(SimOptions, DefaultsWithoutArguments) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseArgs({}, o, error));
    EXPECT_EQ(o.seconds, 5);
    EXPECT_EQ(o.fps, 60);
    EXPECT_EQ(o.refreshRate, 60);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_FALSE(o.date.has_value());
    EXPECT_TRUE(o.script.empty());
    EXPECT_FALSE(o.summary);
    EXPECT_FALSE(o.log);
    EXPECT_EQ(o.ads, ScriptedAdSdk::Behaviour::Ready);
    EXPECT_EQ(o.mode, "endless");
}

// The two flags without a value stand between options that have one. If --summary or --log took
// the next word as its value, --log or --screen would be lost and the checks below would fail.
TEST(SimOptions, EveryOptionIsRead) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseArgs({"--seconds",      "12.5",
                           "--fps",          "30",
                           "--seed",         "987654321012",
                           "--data-dir",     "/tmp/x",
                           "--date",         "2024-03-15T18:00",
                           "--script",       "in.txt",
                           "--summary",      "--log",
                           "--screen",       "720x1280",
                           "--ads",          "close",
                           "--refresh-rate", "144",
                           "--mode",         "gaterun"},
                          o, error))
        << error;
    EXPECT_EQ(o.seconds, 12.5);
    EXPECT_EQ(o.fps, 30);
    // Too large for 32 bits (the limit is 4294967295), so a seed cut to an int on the way would
    // show here.
    EXPECT_EQ(o.seed, 987654321012u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    // Stops the test when there is no date, because reading an empty optional on the next line is
    // undefined.
    ASSERT_TRUE(o.date.has_value());
    // The text gives no seconds, and they are read as 0. The extra parentheses keep the macro from
    // splitting the braces at their commas.
    EXPECT_EQ(*o.date, (engine::LocalDateTime{2024, 3, 15, 18, 0, 0}));
    EXPECT_EQ(o.script, "in.txt");
    EXPECT_TRUE(o.summary);
    EXPECT_TRUE(o.log);
    EXPECT_EQ(o.screenWidth, 720);
    EXPECT_EQ(o.screenHeight, 1280);
    EXPECT_EQ(o.ads, ScriptedAdSdk::Behaviour::Close);
    EXPECT_EQ(o.refreshRate, 144);
    EXPECT_EQ(o.mode, "gaterun");
}

TEST(SimOptions, BadCommandLinesAreRefusedWithAMessageNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        // Text the error must contain. It is the option's name even when the value is what is
        // wrong.
        std::string mentions;
    };
    // The numbers fail in different ways: 1e400 is beyond a double, "5s" and "12ab" have letters
    // after valid digits, and the long seed is beyond 64 bits. February 30 has the right form but
    // is no day. Names of modes and ad behaviours are case-sensitive, so "Ready" and "GateRun" are
    // refused. In "--summary --fps" the flag is fine and the last option lacks its value.
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"-s"}, "-s"},
        {{"seconds"}, "seconds"},
        {{"--seconds"}, "--seconds"},
        {{"--seconds", "abc"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e400"}, "--seconds"},
        {{"--seconds", "5s"}, "--seconds"},
        {{"--seconds", ""}, "--seconds"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "60.5"}, "--fps"},
        {{"--fps", "100000"}, "--fps"},
        {{"--fps", "-60"}, "--fps"},
        {{"--refresh-rate", "0"}, "--refresh-rate"},
        {{"--refresh-rate", "59.9"}, "--refresh-rate"},
        {{"--refresh-rate"}, "--refresh-rate"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--seed", "12ab"}, "--seed"},
        {{"--date", "2024-02-30T10:00"}, "--date"},
        {{"--date", "tomorrow"}, "--date"},
        {{"--date"}, "--date"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--script"}, "--script"},
        {{"--screen", "0x0"}, "--screen"},
        {{"--screen", "540"}, "--screen"},
        {{"--screen", "540x960x2"}, "--screen"},
        {{"--summary", "--fps"}, "--fps"},
        {{"--ads", "maybe"}, "--ads"},
        {{"--ads", "Ready"}, "--ads"},
        {{"--ads"}, "--ads"},
        {{"--mode"}, "--mode"},
        {{"--mode", "GateRun"}, "--mode"},
        {{"--mode", "gates"}, "--mode"},
        {{"--monkey"}, "--monkey"},
        {{"--monkey", "0"}, "--monkey"},
        {{"--monkey", "-5"}, "--monkey"},
        {{"--monkey", "1e6"}, "--monkey"},
        // The monkey's events are the only input: a bot or a script would fight it.
        {{"--monkey", "100", "--autoplay"}, "--monkey"},
        {{"--script", "in.txt", "--monkey", "100"}, "--monkey"},
        {{"--rss-every", "0"}, "--rss-every"},
        {{"--rss-every", "-1"}, "--rss-every"},
        {{"--rss-every"}, "--rss-every"},
    };
    for (const Case& c : cases) {
        std::string joined;
        // The quotes make an empty argument visible in a failure's trace.
        for (const std::string& a : c.args) joined += "'" + a + "' ";
        SCOPED_TRACE(joined);
        // Fresh for each case, so that options read before an earlier refusal cannot affect the
        // next one.
        SimOptions o;
        std::string error;
        EXPECT_FALSE(ParseArgs(c.args, o, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(SimOptions, TheMonkeyAndTheSoakOptionsAreRead) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseArgs({"--monkey", "1000000", "--rss-every", "3600"}, o, error)) << error;
    EXPECT_EQ(o.monkeyEvents, 1000000);
    EXPECT_EQ(o.rssEvery, 3600);
    // A second object keeps the monkey's events out of this command line, since --monkey together
    // with --autoplay is refused.
    SimOptions soak;
    ASSERT_TRUE(ParseArgs({"--autoplay", "--mode", "alternate"}, soak, error)) << error;
    EXPECT_EQ(soak.mode, "alternate");
}

// A repeated option is no error: the seed is first 3, then 4, and 4 stays.
TEST(SimOptions, LaterValuesWin) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseArgs({"--seed", "3", "--seed", "4"}, o, error));
    EXPECT_EQ(o.seed, 4u);
}

}  // namespace
