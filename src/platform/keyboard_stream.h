// What the standard-input and terminal keyboards share: keys from the bytes of
// a file descriptor. keyPressed() is called for every listing line, so it looks
// at the descriptor at most every few milliseconds and otherwise only at keys
// already decoded. A waiting read first shows the screen (flush), then blocks.
// At the end of the input, or when it fails, no key is waiting and a waiting
// read returns Esc, so nothing ever hangs. The two subclasses differ only in
// how bytes become keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/keyboard.h"
#include "platform/throttle.h"

namespace tarvo {

class Screen;

class FdKeyboard : public Keyboard {
public:
    bool keyPressed() override;
    int readKey() override;
    bool atEnd() const { return atEnd_; }

protected:
    // `display` (may be null) is flushed before a waiting read and given the
    // chance of a bounded-rate redraw on every keyPressed().
    FdKeyboard(int fd, Screen* display);

    virtual void decode(const uint8_t* bytes, std::size_t count) = 0;
    // The bytes so far may continue (an escape sequence): worth a short wait.
    virtual bool awaitingRest() const { return false; }
    // The short wait passed without the rest.
    virtual void restTimedOut() {}
    // Around a blocking read (the terminal in raw mode only while waiting).
    virtual void beforeWait() {}
    virtual void afterWait() {}

    std::deque<int> keys_;

private:
    // Reads what is there (waiting up to timeoutMs, -1 for ever), then lets a
    // started escape sequence complete.
    void readInput(int timeoutMs);
    bool readOnce(int timeoutMs);

    int fd_;
    Screen* display_;
    bool atEnd_ = false;
    Throttle pollDue_;
};

// Standard input that is not a terminal: each byte is a key (0 followed by a
// scan code is an extended key). A line feed is Enter (13), and so is a
// carriage return followed by a line feed, so text files and `echo` work.
class StreamKeyboard : public FdKeyboard {
public:
    explicit StreamKeyboard(int fd = 0, Screen* display = nullptr) : FdKeyboard(fd, display) {}

protected:
    void decode(const uint8_t* bytes, std::size_t count) override;

private:
    bool afterCarriageReturn_ = false;
};

}  // namespace tarvo
