// Choosing the back ends, the terminal size check, and giving the terminal
// back on the ways out of the program. Each case runs in a child process on a
// pseudo-terminal of a chosen size, so the test needs no terminal of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/keyboard_script.h"
#include "platform/screen_grid.h"
#include "platform/terminal.h"

namespace tarvo {
namespace {

struct ChildResult {
    int exitCode = -1;
    std::string output;  // what the child sent to the terminal
    termios modeAfter{};
};

// What the terminal does with the request to resize its window (CSI 8 ;
// rows ; columns t): nothing, or what xterm does.
enum class ResizeRequests { Ignored, Honoured };

// Takes the size that the first resize request in output asks for, as a
// terminal window that grows does: the kernel learns it through the master.
void honourResizeRequest(int master, const std::string& output, bool& done) {
    const size_t start = output.find("\x1b[8;");
    const size_t end = output.find('t', start);
    if (done || start == std::string::npos || end == std::string::npos) return;
    int rows = 0, columns = 0;
    if (std::sscanf(output.c_str() + start, "\x1b[8;%d;%dt", &rows, &columns) != 2) return;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master, TIOCSWINSZ, &size);
    done = true;
}

// Runs `body` in a child whose standard input and output are a fresh
// pseudo-terminal of the given size; the child's exit code is what body returns
// (unless body leaves through exit() itself). Killed after ten seconds.
ChildResult runOnTerminal(int width, int height, const std::function<int()>& body,
                          ResizeRequests resizes = ResizeRequests::Ignored) {
    ChildResult result;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(width);
    size.ws_row = static_cast<unsigned short>(height);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return result;
    if (pid == 0) {
        setenv("TERM", "xterm", 1);
        std::_Exit(body());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    bool exited = false, resized = false;
    while (!exited) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
            char chunk[4096];
            const ssize_t n = ::read(master, chunk, sizeof chunk);
            if (n > 0) result.output.append(chunk, std::size_t(n));
            if (resizes == ResizeRequests::Honoured) honourResizeRequest(master, result.output, resized);
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
        } else if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            exited = true;
        }
    }
    // What is left to read, and the mode the child left the terminal in.
    tcgetattr(master, &result.modeAfter);
    for (;;) {
        pollfd p{master, POLLIN, 0};
        char chunk[4096];
        if (::poll(&p, 1, 0) <= 0) break;
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n <= 0) break;
        result.output.append(chunk, std::size_t(n));
    }
    ::close(master);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool cooked(const termios& mode) { return (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO); }

// The size check in the child: its reason on the terminal, 0 when large enough.
int checkSize() {
    std::string why;
    const bool ok = terminalLargeEnough(why);
    std::fputs(why.c_str(), stdout);
    std::fflush(stdout);
    return ok ? 0 : 1;
}

TEST(TerminalSize, EightyByTwentyFiveIsEnoughAndLessIsRefusedWithAReason) {
    EXPECT_EQ(runOnTerminal(80, 25, checkSize).exitCode, 0);
    EXPECT_EQ(runOnTerminal(132, 50, checkSize).exitCode, 0);
    const ChildResult narrow = runOnTerminal(79, 25, checkSize);
    EXPECT_EQ(narrow.exitCode, 1);
    EXPECT_NE(narrow.output.find("at least 80 columns and 25 rows; this one has 79 columns and 25 rows"),
              std::string::npos)
        << narrow.output;
    EXPECT_EQ(runOnTerminal(80, 24, checkSize).exitCode, 1);
}

// The request asks for 80x25 at least, keeping a larger side as it is; a
// terminal that takes it goes on, one that ignores it is refused with the
// size needed and the way to get it. A large enough one is never asked.
TEST(TerminalSize, SmallTerminalIsAskedToResizeFirst) {
    const struct {
        int width, height;
        ResizeRequests resizes;
        const char* request;  // nullptr: none is sent
        int exitCode;
    } cases[] = {
        {80, 24, ResizeRequests::Honoured, "\x1b[8;25;80t", 0},
        {100, 20, ResizeRequests::Honoured, "\x1b[8;25;100t", 0},
        {80, 24, ResizeRequests::Ignored, "\x1b[8;25;80t", 1},
        {80, 25, ResizeRequests::Honoured, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const ChildResult r = runOnTerminal(c.width, c.height, checkSize, c.resizes);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_EQ(r.output.find("\x1b[8;") != std::string::npos, c.request != nullptr) << r.output;
        if (c.request) {
            EXPECT_EQ(r.output.substr(0, std::string(c.request).size()), c.request) << r.output;
        }
        if (c.exitCode == 1) {
            EXPECT_NE(r.output.find("this one has 80 columns and 24 rows\r\nand did not take that size when "
                                    "asked. Make the window at least 80x25"),
                      std::string::npos)
                << r.output;
        }
    }
}

TEST(TerminalSize, OutputThatIsNoTerminalIsRefused) {
    const ChildResult r = runOnTerminal(80, 25, [] {
        const int terminal = dup(STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        std::string why;
        const bool ok = terminalLargeEnough(why);
        (void)!::write(terminal, why.data(), why.size());
        return ok ? 0 : 1;
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("needs a terminal on standard output"), std::string::npos) << r.output;
}

TEST(Console, HeadlessScreenComesWithAnEmptyScriptedKeyboard) {
    std::unique_ptr<Screen> screen = makeScreen(ScreenKind::Headless);
    ASSERT_NE(dynamic_cast<GridScreen*>(screen.get()), nullptr);
    std::unique_ptr<Keyboard> keyboard = makeKeyboard(ScreenKind::Headless, *screen);
    ASSERT_NE(dynamic_cast<ScriptKeyboard*>(keyboard.get()), nullptr);
    EXPECT_FALSE(keyboard->keyPressed());
    EXPECT_EQ(keyboard->readKey(), KeyEsc);
}

TEST(Console, StreamSendsItsLastRowWhenTheProgramExits) {
    const ChildResult r = runOnTerminal(80, 25, []() -> int {
        setenv("NO_COLOR", "1", 1);
        static std::unique_ptr<Screen> screen;  // never destroyed: exit() must still send the row
        screen = makeScreen(ScreenKind::Stream);
        screen->write("first");
        screen->lineEnd();
        screen->write("unfinished");
        std::exit(0);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "first\r\nunfinished\r\n");
}

TEST(Console, CommandLineKeysInRawModeAndTheModeComesBackAtExit) {
    const ChildResult r = runOnTerminal(80, 25, []() -> int {
        static std::unique_ptr<Screen> screen = makeScreen(ScreenKind::Stream);
        static std::unique_ptr<Keyboard> keyboard = makeKeyboard(ScreenKind::Stream, *screen);
        termios mode{};
        tcgetattr(STDIN_FILENO, &mode);
        const bool raw = !(mode.c_lflag & (ICANON | ECHO)) && (mode.c_lflag & ISIG);  // Ctrl-C stays SIGINT
        std::exit(raw ? 0 : 1);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(cooked(r.modeAfter));
}

TEST(Console, RestoreTerminalMayRunTwiceWithoutTheExitHandlers) {
    const ChildResult r = runOnTerminal(80, 25, []() -> int {
        enterRawInput(STDIN_FILENO, false);
        restoreTerminal();
        restoreTerminal();
        termios mode{};
        tcgetattr(STDIN_FILENO, &mode);
        enterRawInput(STDIN_FILENO, false);
        restoreTerminal();
        std::_Exit(cooked(mode) ? 0 : 1);  // as a fatal-signal path ends
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(cooked(r.modeAfter));
}

// Not a test of the drawing: the full-screen back end starts, and at exit gives
// the terminal back (cooked mode, alternate screen left) and leaves what was on
// its screen as plain lines.
TEST(Console, FullScreenGivesTheTerminalBackAndLeavesItsLastScreen) {
    const ChildResult r = runOnTerminal(80, 25, []() -> int {
        static std::unique_ptr<Screen> screen = makeScreen(ScreenKind::Terminal);
        static std::unique_ptr<Keyboard> keyboard = makeKeyboard(ScreenKind::Terminal, *screen);
        termios mode{};
        tcgetattr(STDIN_FILENO, &mode);
        if (mode.c_lflag & (ICANON | ECHO | ISIG)) std::exit(1);
        screen->clearWindow();
        screen->write("\xFE Tarvo v3.0 error 216");
        screen->lineEnd();
        screen->flush();
        std::exit(0);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(cooked(r.modeAfter));
    const std::size_t leftAlternate = r.output.rfind("\x1b[?1049l");
    ASSERT_NE(leftAlternate, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("■ Tarvo v3.0 error 216\r\n", leftAlternate), std::string::npos) << r.output;
}

// The program's own ending may give the terminal back first and clear the
// screen afterwards: then nothing of the last screen is left behind.
TEST(Console, FullScreenClearedAfterFinishLeavesNothing) {
    const ChildResult r = runOnTerminal(80, 25, []() -> int {
        static std::unique_ptr<Screen> screen = makeScreen(ScreenKind::Terminal);
        screen->write("MENU LINE");
        screen->flush();
        screen->finish();
        screen->clearWindow();
        std::exit(0);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(cooked(r.modeAfter));
    const std::size_t leftAlternate = r.output.rfind("\x1b[?1049l");
    ASSERT_NE(leftAlternate, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("MENU LINE", leftAlternate), std::string::npos) << r.output;
}

}  // namespace
}  // namespace tarvo
