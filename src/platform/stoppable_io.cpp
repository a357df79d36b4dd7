// Writes and child waits that a stop cuts short (see stoppable_io.h). A
// descriptor that can block is written only as far as it has room, found by
// a poll that also watches the stop notice (signals.h), so a stop that comes
// while waiting, or just before, is seen at once. Ending children uses only
// async-signal-safe calls: it also runs from the end-of-program chain when a
// signal ends the program.
#include "platform/stoppable_io.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/program.h"
#include "platform/signals.h"

namespace tarvo {

namespace {

constexpr int StopGraceMs = 100;  // room in a pipe that is being emptied comes sooner
constexpr int ChildPollMs = 20;
constexpr int ChildTermGraceMs = 200;

bool outputStalled = false;  // a write after a stop found no room: later ones do not wait

constexpr size_t MaxTracked = 4;
std::array<volatile sig_atomic_t, MaxTracked> tracked{};  // child pids, 0 for a free slot

bool roomWithin(int fd, int milliseconds) {
    pollfd p{fd, POLLOUT, 0};
    return ::poll(&p, 1, milliseconds) > 0 && (p.revents & POLLOUT) != 0;
}

// Waits until fd takes bytes again (or reports an error, which the write
// then meets): true; false when a stop has come and, after a moment's grace
// (none once an earlier write has stalled), fd still has no room.
bool roomOrStop(int fd) {
    pollfd polled[2] = {{fd, POLLOUT, 0}, {stopNoticeFd(), POLLIN, 0}};
    while (!stopRequested() && ::poll(polled, 2, -1) <= 0) {
    }
    if (!stopRequested()) return true;
    if (!outputStalled && roomWithin(fd, StopGraceMs)) return true;
    outputStalled = true;
    return false;
}

// Waits a moment, or less when a stop comes meanwhile.
void pauseUnlessStopped(int milliseconds) {
    pollfd notice{stopNoticeFd(), POLLIN, 0};
    ::poll(&notice, 1, milliseconds);
}

void signalGroup(pid_t child, int signal) {
    if (kill(-child, signal) != 0) kill(child, signal);
}

// The child if it has ended (its status in status), 0 while it runs, -1
// when it cannot be waited for.
pid_t reaped(pid_t child, int& status) {
    pid_t result;
    do result = waitpid(child, &status, WNOHANG);
    while (result < 0 && errno == EINTR);
    return result;
}

int endChild(pid_t child) {
    int status = -1;
    signalGroup(child, SIGTERM);
    for (int waited = 0; waited < ChildTermGraceMs; waited += ChildPollMs) {
        const pid_t result = reaped(child, status);
        if (result != 0) return result == child ? status : -1;
        const timespec interval{0, ChildPollMs * 1'000'000L};
        nanosleep(&interval, nullptr);
    }
    signalGroup(child, SIGKILL);
    pid_t result;
    do result = waitpid(child, &status, 0);
    while (result < 0 && errno == EINTR);
    return result == child ? status : -1;
}

void untrack(pid_t child) {
    for (volatile sig_atomic_t& slot : tracked)
        if (slot == child) slot = 0;
}

void endTrackedChildren() {
    for (volatile sig_atomic_t& slot : tracked) {
        const pid_t child = slot;
        if (child == 0) continue;
        endChild(child);
        slot = 0;
    }
}

}  // namespace

int writeUntilStopped(int fd, std::string_view bytes) {
    // A descriptor that fstat refuses is left to the write to report.
    struct stat st;
    const bool mayBlock = fstat(fd, &st) == 0 && !S_ISREG(st.st_mode);
    while (!bytes.empty()) {
        size_t chunk = bytes.size();
        if (mayBlock) {
            if (!roomOrStop(fd)) return EINTR;
            // Room is at least this much: the write cannot block.
            chunk = std::min(chunk, size_t(PIPE_BUF));
        }
        const ssize_t n = ::write(fd, bytes.data(), chunk);
        if (n > 0) {
            bytes.remove_prefix(size_t(n));
        } else if (!(n < 0 && (errno == EINTR || errno == EAGAIN))) {
            return n < 0 ? errno : EIO;  // nothing written and no reason given
        }
    }
    return 0;
}

void trackChild(pid_t child) {
    static const bool endHandlerInstalled = (installEndHandler(endTrackedChildren), true);
    (void)endHandlerInstalled;
    for (volatile sig_atomic_t& slot : tracked) {
        if (slot != 0) continue;
        slot = child;
        return;
    }
}

int waitForChild(pid_t child) {
    int status = -1;
    for (;;) {
        if (stopRequested()) {
            status = endChild(child);
            break;
        }
        const pid_t result = reaped(child, status);
        if (result != 0) {
            if (result != child) status = -1;
            break;
        }
        pauseUnlessStopped(ChildPollMs);
    }
    untrack(child);
    return status;
}

void killTrackedChildren() {
    for (const volatile sig_atomic_t& slot : tracked)
        if (const pid_t child = slot; child != 0) signalGroup(child, SIGKILL);
}

}  // namespace tarvo
