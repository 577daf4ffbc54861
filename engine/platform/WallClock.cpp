/*
 * Tells the local date and time, either from the system or from a pinned start plus the seconds
 * added since. The simulated path turns the start date into a day number, carries full days over
 * from the seconds and converts back, so month ends and leap years need no handling in Now.
 * SetSimulatedStart has to come before Advance, which otherwise adds nothing.
 */
#include "engine/platform/WallClock.h"

#include <cstring>
#include <ctime>

namespace engine {

namespace {
bool g_simulated = false;
LocalDateTime g_start;
double g_elapsed = 0;

// m must be 1 to 12, as it indexes the table. 1900 gets a 28-day February, 2000 a 29-day one.
int DaysInMonth(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : d[m - 1];
}
}  // namespace

int64_t WallClock::DaysFromCivil(int y, int m, int d) {
    // Howard Hinnant's algorithm, shifted so that 0001-01-01 is day 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down to their
    // 400-year era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Years start in March here, which puts the leap day last. 0001-01-01 becomes year 0, day (153
    // * 10 + 2) / 5 = 306, and the final - 306 makes it 0.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 0000-03-01 based -> 0001-01-01 based
}

void WallClock::CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing. On an era's last day, 146096, this gives 145999 /
    // 365 = 399; without the last term it would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

LocalDateTime WallClock::Now() {
    if (g_simulated) {
        // Fractions of a second are dropped. A start at 23:59:30 with 45.9 seconds elapsed gives
        // 86415, which is one day and 00:00:15.
        int64_t secs = static_cast<int64_t>(g_elapsed) + g_start.second + 60 * g_start.minute +
                       3600 * g_start.hour;
        int64_t days = DaysFromCivil(g_start.year, g_start.month, g_start.day) + secs / 86400;
        secs %= 86400;
        LocalDateTime t;
        CivilFromDays(days, t.year, t.month, t.day);
        t.hour = static_cast<int>(secs / 3600);
        t.minute = static_cast<int>(secs / 60 % 60);
        t.second = static_cast<int>(secs % 60);
        return t;
    }
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void WallClock::SetSimulatedStart(const LocalDateTime& start) {
    g_simulated = true;
    g_start = start;
    g_elapsed = 0;
}

void WallClock::Advance(double seconds) {
    if (g_simulated && seconds > 0) g_elapsed += seconds;
}

void WallClock::UseSystemClock() {
    g_simulated = false;
}

bool WallClock::Parse(const char* text, LocalDateTime& out) {
    // Exactly "DDDD-DD-DDTDD:DD": every digit a digit (no sign, no blank), nothing after.
    static const char kForm[] = "dddd-dd-ddTdd:dd";
    // The length is settled first, so the indexed reads below stay inside the text.
    if (!text || std::strlen(text) != sizeof kForm - 1) return false;
    for (size_t i = 0; i < sizeof kForm - 1; ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kForm[i] == 'd' ? !digit : text[i] != kForm[i]) return false;
    }
    auto num = [text](int at, int len) {
        int v = 0;
        for (int i = 0; i < len; ++i) v = v * 10 + (text[at + i] - '0');
        return v;
    };
    const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2);
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59)
        return false;
    out = {y, mo, d, h, mi, 0};
    return true;
}

}  // namespace engine
