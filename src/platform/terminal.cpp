// The controlling terminal's size, input mode and restoration. (term.h defines
// a macro for every terminfo capability, `columns` and `lines` among them, so
// this file keeps away from such names.)
#include "platform/terminal.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <curses.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

namespace tarvo {

namespace {

// Plain data only: restoreTerminal may run inside a signal handler. Standard
// input and standard output may each be a terminal (the keyboard sets the one,
// the terminal library the other), and mostly they are the same one: each
// terminal's mode is remembered once, when it is first touched, so that what
// one side changed before the other came never passes for the original.
struct RememberedMode {
    int fd = -1;
    dev_t device = 0;
    termios mode;
};
RememberedMode remembered[2];
std::atomic<int> rememberedCount{0};
std::atomic<bool> rawInput{false};
int rawFd = -1;

bool deviceOf(int fd, dev_t& device) {
    struct stat status;
    if (fstat(fd, &status) != 0) return false;
    device = status.st_rdev;
    return true;
}

// The remembered mode of the terminal on fd, whichever descriptor it was remembered through.
const RememberedMode* modeOf(int fd) {
    dev_t device = 0;
    const bool known = deviceOf(fd, device);
    for (int i = 0; i < rememberedCount; ++i)
        if (remembered[i].fd == fd || (known && remembered[i].device == device)) return &remembered[i];
    return nullptr;
}

int resetFd = -1;
char resetBytes[256];
std::size_t resetLength = 0;
std::atomic<bool> resetPending{false};
std::atomic<bool> resetDone{false};

int envNumber(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : 0;
}

constexpr int NeededWidth = 80, NeededHeight = 25;

bool tooSmall(int width, int height) {
    // An unknown size (0) is trusted: the terminal library will find out.
    return (width > 0 && width < NeededWidth) || (height > 0 && height < NeededHeight);
}

bool measuredSize(int& width, int& height) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
    width = size.ws_col;
    height = size.ws_row;
    return true;
}

// The terminal window of 80x24 that most terminal programs open is one row
// short. They mostly take xterm's window-operations request to resize the
// text area (CSI 8 ; rows ; columns t) and tell the kernel the new size; the
// others ignore it. The terminal is asked for what is missing and given a
// moment to resize.
constexpr int ResizeWaitMs = 500, ResizePollMs = 10;

void askForSize(int& width, int& height) {
    const std::string request = "\x1b[8;" + std::to_string(std::max(height, NeededHeight)) + ";" +
                                std::to_string(std::max(width, NeededWidth)) + "t";
    if (::write(STDOUT_FILENO, request.data(), request.size()) != ssize_t(request.size())) return;
    for (int waited = 0; waited < ResizeWaitMs && tooSmall(width, height); waited += ResizePollMs) {
        const timespec pause{0, ResizePollMs * 1000000L};
        nanosleep(&pause, nullptr);
        measuredSize(width, height);
    }
}

}  // namespace

bool terminalLargeEnough(std::string& why) {
    if (!isatty(STDOUT_FILENO)) {
        why = "The menu needs a terminal on standard output (give a file name and an option word for a batch run).";
        return false;
    }
    int status = 0;
    const char* term = std::getenv("TERM");
    const std::string termName = "The terminal type \"" + std::string(term ? term : "") + "\" (TERM)";
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        why = termName + " is not known.";
        return false;
    }
    // The screen is drawn by placing the cursor; a terminal that cannot (TERM=dumb) would show nothing.
    const char* placeCursor = tigetstr("cup");
    const bool addressable = placeCursor && placeCursor != reinterpret_cast<const char*>(-1);
    del_curterm(cur_term);
    if (!addressable) {
        why = termName + " cannot place the cursor, which the screen needs.";
        return false;
    }
    int width = 0, height = 0;
    const bool measured = measuredSize(width, height);
    if (!measured) {
        width = envNumber("COLUMNS");
        height = envNumber("LINES");
    }
    const bool asked = measured && tooSmall(width, height);
    if (asked) askForSize(width, height);
    if (tooSmall(width, height)) {
        // Lines short enough for an 80-column terminal behind "tarvo: ".
        why = "The terminal is too small for the screen.\nIt needs at least 80 columns and 25 rows; this one has " +
              std::to_string(width) + " columns and " + std::to_string(height) + " rows\n" +
              (asked ? "and did not take that size when asked. " : "") +
              "Make the window at least 80x25 (drag its\ncorner, or set the size in the terminal's "
              "preferences) and start tarvo again.";
        return false;
    }
    return true;
}

void rememberTerminalModes(int fd) {
    const int count = rememberedCount;
    if (!isatty(fd) || modeOf(fd) || count == 2) return;
    if (!deviceOf(fd, remembered[count].device) || tcgetattr(fd, &remembered[count].mode) != 0) return;
    remembered[count].fd = fd;
    rememberedCount = count + 1;
    if (count == 0) std::atexit(restoreTerminal);
}

bool enterRawInput(int fd, bool keepSignals) {
    rememberTerminalModes(fd);
    const RememberedMode* original = modeOf(fd);
    if (!original) return false;
    termios raw = original->mode;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ECHONL | IEXTEN);
    if (!keepSignals) raw.c_lflag &= ~tcflag_t(ISIG);
    raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | INPCK);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    rawFd = fd;
    rawInput = true;
    return tcsetattr(fd, TCSANOW, &raw) == 0;
}

void leaveRawInput() {
    if (!rawInput.exchange(false)) return;
    if (const RememberedMode* original = modeOf(rawFd)) tcsetattr(rawFd, TCSANOW, &original->mode);
}

void setTerminalResetSequence(int fd, std::string_view bytes) {
    resetPending = false;
    resetLength = std::min(bytes.size(), sizeof resetBytes);
    if (resetLength > 0) std::memcpy(resetBytes, bytes.data(), resetLength);
    resetFd = fd;
    resetDone = false;
    resetPending = resetLength > 0;
}

void restoreTerminal() {
    if (resetPending.exchange(false)) {
        std::size_t done = 0;
        while (done < resetLength) {
            const ssize_t n = ::write(resetFd, resetBytes + done, resetLength - done);
            if (n <= 0) break;
            done += std::size_t(n);
        }
        resetDone = true;
    }
    // Every remembered mode is put back, raw input or not: full-screen drawing
    // changes the mode through the terminal library as well.
    rawInput = false;
    const int count = rememberedCount;
    for (int i = 0; i < count; ++i) tcsetattr(remembered[i].fd, TCSANOW, &remembered[i].mode);
}

bool terminalResetDone() { return resetDone; }

bool coloursRefused() {
    const char* value = std::getenv("NO_COLOR");
    return value && *value;
}

}  // namespace tarvo
