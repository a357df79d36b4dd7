// The child-process plumbing of the yesno tests: fork and exec with a pipe or a
// pseudo-terminal, output collection with poll, and waiting with a deadline.
#include "yesno/child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace yesno_test {
namespace {

using Clock = std::chrono::steady_clock;

// Time left before the deadline in milliseconds, clamped at 0. It is usable as a poll timeout, and
// 0 tells callers that time is up.
int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Runs in the forked child: argv is the binary path, then the arguments, then a null pointer. If
// execv fails, _exit(127) ends the child without running the test process's exit handlers.
[[noreturn]] void execYesno(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(YESNO_BINARY));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(YESNO_BINARY, argv.data());
    _exit(127);
}

// Waits for the child until the deadline; kills it when the deadline passes.
void reap(pid_t child, Clock::time_point deadline, Outcome& outcome) {
    // Checks for the child every 5 ms. After the deadline it sends SIGKILL and then waits blocking
    // so no zombie is left; that kill is reported only as timedOut, never as signal.
    int status = 0;
    for (;;) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (msLeft(deadline) == 0) {
            outcome.timedOut = true;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        usleep(5000);
    }
    if (WIFEXITED(status)) {
        outcome.exited = !outcome.timedOut;
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status) && !outcome.timedOut) {
        outcome.signal = WTERMSIG(status);
    }
}

}  // namespace

Outcome runOnPipe(const std::vector<std::string>& args, const std::string& input) {
    int in[2], out[2];
    // When a pipe cannot be made, the default Outcome comes back: not exited, exitCode -1.
    if (pipe(in) != 0 || pipe(out) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // The child closes every original descriptor; if it kept in[1] open, its standard input
        // would never reach end of file.
        close(in[0]); close(in[1]); close(out[0]); close(out[1]);
        execYesno(args);
    }
    close(in[0]);
    // With out[1] closed here, read returns 0 once the child's copy closes, which ends the loop
    // below.
    close(out[1]);
    // yesno may end before it has read everything: a short write is fine.
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty()) (void)!write(in[1], input.data(), input.size());
    close(in[1]);

    Outcome outcome;
    auto deadline = Clock::now() + std::chrono::milliseconds(DeadlineMs);
    char buffer[256];
    for (;;) {
        struct pollfd fd = {out[0], POLLIN, 0};
        // Collection stops on the deadline, a poll error, end of file or a read error.
        if (poll(&fd, 1, msLeft(deadline)) <= 0) break;
        ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        outcome.output.append(buffer, size_t(got));
    }
    close(out[0]);
    // reap shares the same deadline, so output and exit together get DeadlineMs.
    reap(child, deadline, outcome);
    return outcome;
}

TerminalRun::TerminalRun(const std::vector<std::string>& args) {
    // Cooked mode with echo and signals, as a shell leaves a terminal, but no
    // output post-processing.
    struct termios mode {};
    // cfmakeraw clears every mode, and the flags below are added back. OPOST stays off, so
    // "\r\r\n" in the tests is exactly what yesno wrote. VINTR is byte 3, which the Ctrl-C test
    // types.
    cfmakeraw(&mode);
    cfsetspeed(&mode, B38400);
    mode.c_iflag |= ICRNL | IXON;
    mode.c_lflag |= ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
    mode.c_cc[VINTR] = 3;
    mode.c_cc[VQUIT] = 28;
    mode.c_cc[VSUSP] = 26;
    mode.c_cc[VEOF] = 4;
    mode.c_cc[VMIN] = 1;
    struct winsize size = {25, 80, 0, 0};
    if (openpty(&master_, &slave_, nullptr, &mode, &size) != 0) return;
    // Local modes before yesno runs, for comparison after it ends.
    initialLocalModes_ = localModes();

    child_ = fork();
    if (child_ == 0) {
        // A new session plus TIOCSCTTY makes the slave yesno's controlling terminal, so the
        // interrupt character delivers SIGINT to it.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, STDIN_FILENO);
        dup2(slave_, STDOUT_FILENO);
        dup2(slave_, STDERR_FILENO);
        close(master_);
        close(slave_);
        execYesno(args);
    }
}

TerminalRun::~TerminalRun() {
    if (child_ > 0) {
        int status;
        // Kills the child only if it is still running; finish sets child_ to -1, which skips this.
        if (waitpid(child_, &status, WNOHANG) == 0) {
            kill(child_, SIGKILL);
            waitpid(child_, &status, 0);
        }
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

void TerminalRun::readAvailable(int timeoutMs) {
    struct pollfd fd = {master_, POLLIN, 0};
    // At most one buffer per call; on a timeout nothing is appended.
    if (poll(&fd, 1, timeoutMs) <= 0) return;
    char buffer[256];
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) output_.append(buffer, size_t(got));
}

bool TerminalRun::waitForOutput(const std::string& text) {
    auto deadline = Clock::now() + std::chrono::milliseconds(DeadlineMs);
    // Only the end of the output is compared, so reading continues until the newest bytes match
    // the text or the deadline passes.
    auto endsWithText = [&] {
        return output_.size() >= text.size() && output_.compare(output_.size() - text.size(), text.size(), text) == 0;
    };
    while (!endsWithText()) {
        if (msLeft(deadline) == 0) return false;
        readAvailable(msLeft(deadline));
    }
    return true;
}

// Bytes written to the master pass through the line discipline as typed keys; a short write is not
// retried.
void TerminalRun::type(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }

Outcome TerminalRun::finish() {
    Outcome outcome;
    auto deadline = Clock::now() + std::chrono::milliseconds(DeadlineMs);
    reap(child_, deadline, outcome);
    child_ = -1;
    // The slave stays open here, so the master never reports the end: take
    // what is left without waiting.
    size_t before;
    // Drains in 50 ms rounds until a round adds nothing.
    do {
        before = output_.size();
        readAvailable(50);
    } while (output_.size() != before);
    outcome.output = output_;
    return outcome;
}

// Read from the slave, which this object keeps open, so it also works after yesno has ended.
unsigned TerminalRun::localModes() const {
    struct termios mode {};
    tcgetattr(slave_, &mode);
    return unsigned(mode.c_lflag);
}

}  // namespace yesno_test
