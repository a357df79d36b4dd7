// Keys from a file descriptor: polling, waiting, the end of input.
#include "platform/keyboard_stream.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "platform/screen.h"
#include "platform/signals.h"

namespace tarvo {

namespace {
constexpr auto PollInterval = std::chrono::milliseconds(4);
constexpr int EscapeDelayMs = 25;  // the rest of an escape sequence comes at once; a lone Esc does not
}

// poll() passes over a negative descriptor: no input at all is an ended one.
FdKeyboard::FdKeyboard(int fd, Screen* display) : fd_(fd), display_(display), atEnd_(fd < 0), pollDue_(PollInterval) {}

bool FdKeyboard::keyPressed() {
    if (display_) display_->flushIfDue();
    if (!keys_.empty()) return true;
    if (atEnd_ || !pollDue_.due()) return false;
    readInput(0);
    return !keys_.empty();
}

int FdKeyboard::readKey() {
    // A stop ends the wait as the end of the input would: with Esc.
    while (keys_.empty() && !atEnd_ && !stopRequested()) {
        if (display_) display_->flush();
        beforeWait();
        readInput(-1);
        afterWait();
    }
    if (keys_.empty()) return KeyEsc;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

void FdKeyboard::readInput(int timeoutMs) {
    if (!readOnce(timeoutMs)) return;
    while (awaitingRest() && !atEnd_)
        if (!readOnce(EscapeDelayMs)) restTimedOut();
    if (atEnd_ && awaitingRest()) restTimedOut();
}

// True when bytes came.
bool FdKeyboard::readOnce(int timeoutMs) {
    // A signal ends the wait without bytes (EINTR): readKey then shows the
    // screen again before waiting on, which redraws it after a terminal
    // resize. A stop ends it too (readKey then sees the stop).
    pollfd polled[2] = {{fd_, POLLIN, 0}, {stopNoticeFd(), POLLIN, 0}};
    pollfd& p = polled[0];
    const int ready = ::poll(polled, 2, timeoutMs);
    if (ready <= 0 || p.revents == 0) {
        if (ready < 0 && errno != EINTR) atEnd_ = true;
        return false;
    }
    if (p.revents & POLLNVAL) {
        atEnd_ = true;
        return false;
    }
    uint8_t bytes[256];
    ssize_t n;
    do {
        n = ::read(fd_, bytes, sizeof bytes);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        if (n == 0 || errno != EAGAIN) atEnd_ = true;
        return false;
    }
    decode(bytes, std::size_t(n));
    return true;
}

void StreamKeyboard::decode(const uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        if (b == '\n') {
            if (!afterCarriageReturn_) keys_.push_back(KeyEnter);
        } else {
            keys_.push_back(b);
        }
        afterCarriageReturn_ = b == '\r';
    }
}

}  // namespace tarvo
