// The system clock as the program shows it: local date and time. The
// environment variable TARVO_CLOCK ("YYYY-MM-DD HH:MM:SS") fixes the clock,
// so that dated output (page headings, file lists) is reproducible in tests.
#pragma once

namespace tarvo {

struct DateTime {
    int year;    // e.g. 2024
    int month;   // 1-12
    int day;     // 1-31
    int hour;    // 0-23
    int minute;  // 0-59
    int second;  // 0-59
};

DateTime currentDateTime();

}  // namespace tarvo
