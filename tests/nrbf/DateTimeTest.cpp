/*
 * Exercises the conversions between calendar dates, tick counts from midnight of 0001-01-01 and
 * the 64-bit wire form that holds ticks and kind together. FromDate and FromBits return an
 * optional, so each test checks for a value before it uses the result, or expects none for input
 * outside the calendar or tick range. The round trips start from ticks, go through Date or Bits
 * and must come back to the same number.
 */
#include "nrbf/DateTime.h"

#include <gtest/gtest.h>

namespace {

using nrbf::CalendarDate;
using nrbf::DateTime;
using nrbf::DateTimeKind;

// Known .NET tick counts of midnights.
TEST(DateTime, MidnightTicksOfKnownDates) {
    struct Case {
        CalendarDate date;
        std::int64_t ticks;
    };
    // 2000-02-29 is 31 + 28 = 59 days after January 1. kMaxTicks is the last tick of 9999-12-31,
    // so one more tick minus a whole day is that day's midnight.
    const Case cases[] = {
        {{1, 1, 1}, 0},
        {{1, 1, 2}, DateTime::kTicksPerDay},
        {{1970, 1, 1}, 621355968000000000},
        {{2000, 1, 1}, 630822816000000000},
        {{2000, 2, 29}, 630822816000000000 + 59 * DateTime::kTicksPerDay},
        {{9999, 12, 31}, DateTime::kMaxTicks + 1 - DateTime::kTicksPerDay},
    };
    for (const Case& c : cases) {
        const auto t = DateTime::FromDate(c.date, DateTimeKind::Local);
        ASSERT_TRUE(t.has_value()) << c.date.year << "-" << c.date.month << "-" << c.date.day;
        EXPECT_EQ(t->Ticks(), c.ticks) << c.date.year << "-" << c.date.month << "-" << c.date.day;
        EXPECT_EQ(t->Date(), c.date);
        EXPECT_EQ(t->Kind(), DateTimeKind::Local);
    }
}

TEST(DateTime, RejectsDatesThatDoNotExist) {
    // 1900 is divisible by 100 but not by 400, so it has no February 29, while 2000 below has one.
    const CalendarDate bad[] = {{0, 1, 1},     {10000, 1, 1}, {2023, 2, 29}, {1900, 2, 29},
                                {2024, 13, 1}, {2024, 0, 1},  {2024, 4, 31}, {2024, 1, 0}};
    for (const CalendarDate& d : bad) {
        EXPECT_FALSE(DateTime::FromDate(d).has_value()) << d.year << "-" << d.month << "-" << d.day;
    }
    EXPECT_TRUE(DateTime::FromDate({2000, 2, 29}).has_value());
    EXPECT_TRUE(DateTime::FromDate({2024, 2, 29}).has_value());
}

// Every few days across the whole range: date -> ticks -> date is the identity, and consecutive
// dates are one day of ticks apart.
TEST(DateTime, CalendarRoundTripAcrossTheRange) {
    // Day 0 has tick count 0, so the strict comparison below needs a start value under zero.
    std::int64_t previous = -1;
    for (std::int64_t day = 0; day * DateTime::kTicksPerDay <= DateTime::kMaxTicks; day += 97) {
        // The extra 12345 ticks make Date() drop a time of day; FromDate must then land exactly on
        // the midnight.
        const DateTime t(day * DateTime::kTicksPerDay + 12345, DateTimeKind::Utc);
        const CalendarDate d = t.Date();
        const auto midnight = DateTime::FromDate(d, DateTimeKind::Utc);
        ASSERT_TRUE(midnight.has_value());
        ASSERT_EQ(midnight->Ticks(), day * DateTime::kTicksPerDay);
        ASSERT_GT(midnight->Ticks(), previous);
        previous = midnight->Ticks();
    }
}

TEST(DateTime, WireBitsCarryTheKindInTheTopTwoBits) {
    // The value is below 2^62, so OR-ing in the kind cannot disturb the tick bits.
    const std::int64_t ticks = 638000000000000000;
    const struct {
        DateTimeKind kind;
        std::uint64_t top;
    } cases[] = {{DateTimeKind::Unspecified, 0},
                 {DateTimeKind::Utc, 1ull << 62},
                 {DateTimeKind::Local, 2ull << 62},
                 {DateTimeKind::LocalAmbiguousDst, 3ull << 62}};
    for (const auto& c : cases) {
        const DateTime t(ticks, c.kind);
        EXPECT_EQ(t.Bits(), static_cast<std::uint64_t>(ticks) | c.top);
        const auto back = DateTime::FromBits(t.Bits());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, t);
    }
}

TEST(DateTime, BitsBeyondTheLastTickAreRejected) {
    EXPECT_TRUE(DateTime::FromBits(static_cast<std::uint64_t>(DateTime::kMaxTicks)).has_value());
    EXPECT_FALSE(
        DateTime::FromBits(static_cast<std::uint64_t>(DateTime::kMaxTicks) + 1).has_value());
    // Local kind with the 62 tick bits set: the kind is valid, and the ticks alone are out of
    // range.
    EXPECT_FALSE(DateTime::FromBits((2ull << 62) | ((1ull << 62) - 1)).has_value());
}

TEST(DateTime, TodayIsALocalMidnight) {
    const DateTime today = DateTime::Today();
    EXPECT_EQ(today.Kind(), DateTimeKind::Local);
    EXPECT_EQ(today.Ticks() % DateTime::kTicksPerDay, 0);
    EXPECT_GE(today.Date(), (CalendarDate{2024, 1, 1}));
}

}  // namespace
