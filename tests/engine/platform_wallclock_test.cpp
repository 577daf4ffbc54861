// The wall clock: parsing "YYYY-MM-DDTHH:MM", the simulated date running with real time
// across days, months and leap years, and the calendar arithmetic under it.
#include <gtest/gtest.h>

#include "engine/platform/WallClock.h"

namespace {

using engine::LocalDateTime;
using engine::WallClock;

TEST(WallClockParse, Table) {
    struct Case {
        const char* text;
        bool ok;
        LocalDateTime value;
    };
    // 2000 is divisible by 400 and so has a 29 February; 1900 is divisible by 100 but not by 400
    // and has none. The rows with a sign, a space or a letter in a digit's place are as long as a
    // good text, so checking the length alone would let them through.
    const Case cases[] = {
        {"2024-03-15T18:00", true, {2024, 3, 15, 18, 0, 0}},
        {"0001-01-01T00:00", true, {1, 1, 1, 0, 0, 0}},
        {"9999-12-31T23:59", true, {9999, 12, 31, 23, 59, 0}},
        {"2024-02-29T12:30", true, {2024, 2, 29, 12, 30, 0}},
        {"2000-02-29T00:00", true, {2000, 2, 29, 0, 0, 0}},
        {"1900-02-29T00:00", false, {}},
        {"2023-02-29T00:00", false, {}},
        {"2024-04-31T00:00", false, {}},
        {"2024-13-01T00:00", false, {}},
        {"2024-00-10T00:00", false, {}},
        {"2024-01-00T00:00", false, {}},
        {"2024-01-01T24:00", false, {}},
        {"2024-01-01T23:60", false, {}},
        {"0000-01-01T00:00", false, {}},
        {"2024-01-01 10:00", false, {}},
        {"2024/01/01T10:00", false, {}},
        {"2024-1-01T10:00", false, {}},
        {"2024-01-01T10:00:00", false, {}},
        {"2024-01-01T10:0", false, {}},
        {"2024-01-01T10:00Z", false, {}},
        {"+024-01-01T10:00", false, {}},
        {" 024-01-01T10:00", false, {}},
        {"2024-+1-01T10:00", false, {}},
        {"2024-01- 1T10:00", false, {}},
        {"2024-01-01T-1:00", false, {}},
        {"2024-01-01T1a:00", false, {}},
        {"", false, {}},
        {"garbage", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The sevens stand for a value the caller already had. No row expects them, so a refused
        // text that wrote even some of the fields shows up below.
        LocalDateTime out{7, 7, 7, 7, 7, 7};
        EXPECT_EQ(WallClock::Parse(c.text, out), c.ok);
        if (c.ok)
            EXPECT_EQ(out, c.value);
        else
            EXPECT_EQ(out, (LocalDateTime{7, 7, 7, 7, 7, 7}));  // left alone
    }
    LocalDateTime out;
    EXPECT_FALSE(WallClock::Parse(nullptr, out));
}

TEST(WallClockSimulated, RunsWithTheSimulatedSeconds) {
    struct Case {
        LocalDateTime start;
        double seconds;
        LocalDateTime now;
    };
    // 59.9 seconds reads as second 59: the fraction is dropped, not rounded. 2024 has 366 days, so
    // that many days from 1 January end on 1 January 2025.
    const Case cases[] = {
        {{2024, 3, 15, 18, 0, 0}, 0, {2024, 3, 15, 18, 0, 0}},
        {{2024, 3, 15, 18, 0, 0}, 59.9, {2024, 3, 15, 18, 0, 59}},
        {{2024, 3, 15, 18, 0, 0}, 3600 * 6, {2024, 3, 16, 0, 0, 0}},
        {{2024, 2, 28, 23, 59, 0}, 60, {2024, 2, 29, 0, 0, 0}},
        {{2023, 2, 28, 23, 59, 0}, 60, {2023, 3, 1, 0, 0, 0}},
        {{2024, 12, 31, 23, 30, 0}, 1800, {2025, 1, 1, 0, 0, 0}},
        {{2024, 1, 1, 0, 0, 0}, 86400.0 * 366, {2025, 1, 1, 0, 0, 0}},
        {{2024, 3, 15, 18, 0, 0}, 86400.0 * 16, {2024, 3, 31, 18, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.year << "-" << c.start.month << "-"
                                        << c.start.day << " + " << c.seconds << " s");
        // The clock is shared state, so each row sets its own start instead of carrying on from
        // the date the row before ended at.
        WallClock::SetSimulatedStart(c.start);
        // In many small steps, as the simulator advances it frame by frame.
        double left = c.seconds;
        // Six hours go in as six steps of 3600. The last step takes just what is left, so the loop
        // ends at exactly zero.
        while (left > 0) {
            double step = std::min(left, 3600.0);
            WallClock::Advance(step);
            left -= step;
        }
        // Had this counted, the first row would read 17:59:55 instead of 18:00:00.
        WallClock::Advance(-5);  // ignored
        EXPECT_EQ(WallClock::Now(), c.now);
    }
    // Without this the simulated date would stay for later tests in the same process.
    WallClock::UseSystemClock();
    WallClock::Advance(1e9);  // ignored on the system clock
    EXPECT_GE(WallClock::Now().year, 2020);
}

TEST(WallClockCalendar, DaysRoundTrip) {
    EXPECT_EQ(WallClock::DaysFromCivil(1, 1, 1), 0);
    EXPECT_EQ(WallClock::DaysFromCivil(1, 1, 2), 1);
    // 1969 years of 365 days plus 477 leap days (492 - 19 + 4).
    EXPECT_EQ(WallClock::DaysFromCivil(1970, 1, 1), 719162);
    EXPECT_EQ(WallClock::DaysFromCivil(2000, 3, 1) - WallClock::DaysFromCivil(2000, 2, 28), 2);
    EXPECT_EQ(WallClock::DaysFromCivil(1900, 3, 1) - WallClock::DaysFromCivil(1900, 2, 28), 1);
    // Day 3652058 is 9999-12-31, so the loop stays within four-digit years. A stride of 997 days
    // is two years and about 267 days, which moves the samples through the months.
    for (int64_t d = 0; d < 3652059; d += 997) {
        int y, m, day;
        WallClock::CivilFromDays(d, y, m, day);
        ASSERT_EQ(WallClock::DaysFromCivil(y, m, day), d) << y << "-" << m << "-" << day;
    }
}

}  // namespace
