// The "is it time again?" test of the things done at a bounded rate while a
// listing runs: polling the keyboard, redrawing the terminal, sending the
// stream's buffer to a terminal. They are asked once per line or per write, a
// million times a second, and reading the clock would then cost more than the
// rest of a line's work; so the clock is read on every few calls only, which
// delays the answer by a few microseconds at that rate.
#pragma once

#include <chrono>

namespace tarvo {

class Throttle {
public:
    using Clock = std::chrono::steady_clock;

    explicit Throttle(Clock::duration interval) : interval_(interval) {}

    // True when the interval has passed since the last restart (or since the
    // last time this said so, which restarts it).
    bool due() {
        if (++calls_ < CallsPerClockRead) return false;
        calls_ = 0;
        const Clock::time_point now = Clock::now();
        if (now - last_ < interval_) return false;
        last_ = now;
        return true;
    }
    // The interval starts again now (the thing was just done for another reason).
    void restart() {
        calls_ = 0;
        last_ = Clock::now();
    }

private:
    static constexpr int CallsPerClockRead = 16;

    Clock::duration interval_;
    Clock::time_point last_{};
    int calls_ = CallsPerClockRead - 1;  // the first call reads the clock
};

}  // namespace tarvo
