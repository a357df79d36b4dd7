// The terminal side of yesno: raw mode on standard input, its restoration from
// the destructor and from signal handlers, and a key reader that drops the
// escape sequences a terminal sends for keys that have no character.
#include "console.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace yesno {
namespace {

// What the terminal was before raw mode; read by the signal handlers, so it is
// a plain global set once before they are installed.
struct termios savedMode;
volatile sig_atomic_t rawModeOn = 0;

constexpr int KeyEsc = 27;
// A terminal writes an escape sequence in one piece; bytes that follow an Esc
// within this time belong to it.
constexpr int SequenceGapMs = 30;
// No key sequence is longer; the bound keeps a stray '[' from eating keys.
constexpr int MaxSequenceBytes = 16;

void enterRawMode() {
    struct termios raw = savedMode;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_iflag &= ~tcflag_t(ICRNL | INLCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0) rawModeOn = 1;
}

void leaveRawMode() {
    if (rawModeOn) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedMode);
        rawModeOn = 0;
    }
}

// Ctrl-C, Ctrl-\ and termination end the program as they would without raw
// mode, with the terminal given back first.
void onEndingSignal(int signo) {
    int savedErrno = errno;
    leaveRawMode();
    signal(signo, SIG_DFL);
    raise(signo);
    errno = savedErrno;
}

void onContinue(int);

// Ctrl-Z: give the shell a normal terminal while stopped.
void onStop(int) {
    int savedErrno = errno;
    leaveRawMode();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    errno = savedErrno;
}

// Back from a stop: raw mode again, and the stop handler again.
void onContinue(int) {
    int savedErrno = errno;
    signal(SIGTSTP, onStop);
    if (!rawModeOn) enterRawMode();
    errno = savedErrno;
}

void installHandlers() {
    for (int signo : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) signal(signo, onEndingSignal);
    signal(SIGTSTP, onStop);
    signal(SIGCONT, onContinue);
}

bool byteWithin(int timeoutMs, unsigned char& byte) {
    struct pollfd in = {STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, timeoutMs) <= 0) return false;
    return read(STDIN_FILENO, &byte, 1) == 1;
}

// After an Esc: a CSI sequence (Esc '[' ... final byte 0x40-0x7E), an SS3
// sequence (Esc 'O' and one byte) or Alt with a key (Esc and one byte).
void skipEscapeSequence() {
    unsigned char byte;
    if (!byteWithin(SequenceGapMs, byte)) return;
    if (byte == 'O') {
        byteWithin(SequenceGapMs, byte);
    } else if (byte == '[') {
        for (int n = 0; n < MaxSequenceBytes && byteWithin(SequenceGapMs, byte); ++n)
            if (byte >= 0x40 && byte <= 0x7E) break;
    }
}

}  // namespace

Console::Console() {
    // A closed output must not kill the prompt before it can answer.
    signal(SIGPIPE, SIG_IGN);
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedMode) != 0) return;
    terminal_ = true;
    installHandlers();
    enterRawMode();
}

Console::~Console() {
    if (terminal_) leaveRawMode();
}

int Console::readKey() {
    for (;;) {
        unsigned char byte;
        ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1) return EndOfInput;
        if (terminal_ && byte == KeyEsc) {
            skipEscapeSequence();
            continue;
        }
        return byte;
    }
}

void Console::write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t done = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return;
        bytes.remove_prefix(size_t(done));
    }
}

}  // namespace yesno
