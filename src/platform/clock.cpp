// The local date and time, or the fixed moment given in TARVO_CLOCK.
#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tarvo {

namespace {

// False, with now untouched, when TARVO_CLOCK is unset, does not hold six numbers as
// "year-month-day hour:minute:second", or has a field out of range.
bool fixedClock(DateTime& now) {
    const char* text = std::getenv("TARVO_CLOCK");
    if (!text) return false;
    DateTime t{};
    if (std::sscanf(text, "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second) != 6)
        return false;
    // Each field is checked only against a fixed range; the day is not compared with its month's
    // length.
    bool valid = t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
                 t.day <= 31 && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
                 t.second >= 0 && t.second <= 59;
    if (valid) now = t;
    return valid;
}

}  // namespace

DateTime currentDateTime() {
    DateTime now{};
    if (fixedClock(now)) return now;
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Seconds are held to 59, since tm_sec can be 60 for a leap second, matching the range
    // fixedClock accepts.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
}

}  // namespace tarvo
