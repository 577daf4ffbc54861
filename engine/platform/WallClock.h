#pragma once
#include <cstdint>

namespace engine {

// A local calendar date and time of day.
struct LocalDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// The local date and time the game believes it is. By default the system's; the simulator
// pins a start and lets it run with simulated real time.
class WallClock {
public:
    // The current local date and time.
    static LocalDateTime Now();
    // Pins the start: Now() is then start + elapsed real seconds reported by Advance.
    static void SetSimulatedStart(const LocalDateTime& start);
    // Adds simulated real seconds (ignored unless a simulated start is set).
    static void Advance(double seconds);
    // Back to the system clock.
    static void UseSystemClock();
    // Parses "YYYY-MM-DDTHH:MM"; false on any malformed or out-of-range field.
    static bool Parse(const char* text, LocalDateTime& out);
    // Days since 0001-01-01 of a proleptic Gregorian date.
    static int64_t DaysFromCivil(int year, int month, int day);
    static void CivilFromDays(int64_t days, int& year, int& month, int& day);
};

}  // namespace engine
