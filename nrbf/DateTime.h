#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace nrbf {

// The kind bits of a .NET date-time (its top two bits on the wire).
enum class DateTimeKind : std::uint8_t {
    Unspecified = 0,
    Utc = 1,
    Local = 2,
    LocalAmbiguousDst = 3,  // a local time inside the repeated hour of a daylight-saving change
};

// A day of the proleptic Gregorian calendar.
struct CalendarDate {
    int year = 1;
    int month = 1;
    int day = 1;

    auto operator<=>(const CalendarDate&) const = default;
};

// A .NET date-time: 100 ns ticks since 0001-01-01 00:00 plus the kind, as the format stores it.
class DateTime {
public:
    static constexpr std::int64_t kTicksPerDay = 864'000'000'000;
    static constexpr std::int64_t kMaxTicks =
        3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    // 0001-01-01 00:00, kind unspecified (the value of an unset .NET date-time).
    constexpr DateTime() = default;

    // The given ticks, clamped to [0, kMaxTicks], and kind.
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind)
        : ticks_(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), kind_(kind) {}

    // Decodes the 64-bit wire form; nullopt when the ticks lie past 9999-12-31.
    static std::optional<DateTime> FromBits(std::uint64_t bits);

    // Midnight of a calendar date; nullopt for a date that does not exist or lies outside 1..9999.
    static std::optional<DateTime> FromDate(CalendarDate date,
                                            DateTimeKind kind = DateTimeKind::Local);

    // Midnight of today's date on this machine's local clock, kind Local.
    static DateTime Today();

    // The 64-bit wire form: ticks in the low 62 bits, kind in the top two.
    constexpr std::uint64_t Bits() const {
        return static_cast<std::uint64_t>(ticks_) | (static_cast<std::uint64_t>(kind_) << 62);
    }

    // The calendar date the ticks fall on (the time of day is dropped).
    CalendarDate Date() const;

    // 100 ns ticks since 0001-01-01 00:00.
    constexpr std::int64_t Ticks() const { return ticks_; }
    // Local, UTC or unspecified, as stored.
    constexpr DateTimeKind Kind() const { return kind_; }

    constexpr bool operator==(const DateTime&) const = default;

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace nrbf
