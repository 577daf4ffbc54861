/*
 * Converts between .NET ticks, their 64-bit wire form and calendar dates. Dates pass through a day
 * number counted from 1970-01-01, which kDaysBeforeUnix shifts to the tick origin of 0001-01-01.
 * Bits and dates are checked before a DateTime is built from them, because the constructor clamps
 * ticks out of range instead of refusing them.
 */
#include "nrbf/DateTime.h"

#include <ctime>

namespace nrbf {

namespace {

constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;

// Days from 1970-01-01 to the given date (proleptic Gregorian), after H. Hinnant's algorithm.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the last months of the previous year, which puts the leap day
    // at the year's end. 1970-01-01 becomes year 1969 with doy 306 and doe 135080, and the result
    // is 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil.
constexpr CalendarDate CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

// 0001-01-01, the origin of .NET ticks, counted from 1970-01-01.
constexpr std::int64_t kDaysBeforeUnix = -DaysFromCivil(1, 1, 1);

constexpr int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<DateTime> DateTime::FromBits(std::uint64_t bits) {
    const auto ticks = static_cast<std::int64_t>(bits & kTickMask);
    // 62 bits can hold more than kMaxTicks, so the range needs its own test.
    if (ticks > kMaxTicks) return std::nullopt;
    return DateTime(ticks, static_cast<DateTimeKind>(bits >> 62));
}

std::optional<DateTime> DateTime::FromDate(CalendarDate date, DateTimeKind kind) {
    // The month is tested before DaysInMonth runs, since that indexes its table with month - 1.
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    const std::int64_t days = DaysFromCivil(date.year, static_cast<unsigned>(date.month),
                                            static_cast<unsigned>(date.day)) +
                              kDaysBeforeUnix;
    return DateTime(days * kTicksPerDay, kind);
}

DateTime DateTime::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return DateTime(0, DateTimeKind::Local);
    const auto today =
        FromDate({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, DateTimeKind::Local);
    return today.value_or(DateTime(0, DateTimeKind::Local));
}

CalendarDate DateTime::Date() const {
    // The integer division drops the time of day.
    return CivilFromDays(ticks_ / kTicksPerDay - kDaysBeforeUnix);
}

}  // namespace nrbf
