// Signal handling on a POSIX host.
//
// The fatal signals run on an alternate stack (so that a stack overflow is
// caught too) and raise a run-time fault, which ends the program through the
// end-of-program chain: the fatal error report is drawn and the terminal
// restored. SIGTERM and SIGHUP end the program through the same chain.
//
// The chain does more than a signal handler strictly may (the fault could
// have struck inside the allocator). Two guards keep the program from hanging
// or looping: a fault inside the ending path re-enters the handler (the
// handlers are not blocked while they run), and a watchdog alarm fires when
// the ending path does not finish; both end the process at once with the
// terminal put back (restoreTerminal is async-signal-safe).
#include "platform/signals.h"

#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "platform/program.h"
#include "platform/stoppable_io.h"
#include "platform/terminal.h"

// Start and end of the program's own code, from the GNU linker.
extern "C" char __executable_start;
extern "C" char etext;

namespace tarvo {

namespace {

constexpr unsigned WatchdogSeconds = 5;

volatile sig_atomic_t interruptStops = 0;
volatile sig_atomic_t interruptFlag = 0;
volatile sig_atomic_t ending = 0;      // a signal has started the end of the program
volatile sig_atomic_t endingCode = 0;  // its exit code, for the last resort

alignas(16) char alternateStack[256 * 1024];

// A byte goes into this pipe when a stop is requested, so that a wait
// polling its read end wakes; the flag alone could be set just before the
// wait began.
int stopNotice[2] = {-1, -1};

void openStopNotice() {
    if (stopNotice[0] < 0 && pipe2(stopNotice, O_CLOEXEC | O_NONBLOCK) != 0) stopNotice[0] = stopNotice[1] = -1;
}

void noticeStop() {
    if (stopNotice[1] < 0) return;
    const char byte = 1;
    const ssize_t written = write(stopNotice[1], &byte, 1);
    (void)written;  // a full pipe has the notice already
}

// Puts the terminal back and leaves at once; only async-signal-safe calls.
[[noreturn]] void lastResort(int code) {
    restoreTerminal();
    _exit(code);
}

void onWatchdog(int) {
    lastResort(int(endingCode));
}

// Marks the start of a signal-driven end; a second one ends at once.
void beginEnding(int code) {
    if (ending) lastResort(int(endingCode));
    ending = 1;
    endingCode = code;
    noticeStop();
    alarm(WatchdogSeconds);
}

int faultNumber(int signal) {
    switch (signal) {
        case SIGFPE:
            return FaultArithmetic;
        case SIGABRT:
            return FaultAbort;
        case SIGBUS:
            return FaultBusError;
        case SIGILL:
            return FaultIllegalInstruction;
        default:
            return FaultSegmentation;
    }
}

const void* faultingInstruction(void* context) {
    auto* uc = static_cast<ucontext_t*>(context);
    if (!uc) return nullptr;
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.pc);
#else
    return nullptr;
#endif
}

void onFatal(int signal, siginfo_t*, void* context) {
    const int number = faultNumber(signal);
    beginEnding(number);
    int segment, offset;
    codeLocation(faultingInstruction(context), segment, offset);
    raiseFault(number, segment, offset);
}

// A stopped program leaves no printer command printing (their process
// groups are not the terminal's, so its Ctrl-C does not reach them).
void onEnd(int signal) {
    const int code = signal == SIGHUP ? ExitHangup : ExitTerminated;
    killTrackedChildren();
    beginEnding(code);
    endProgram(code);
}

void onInterrupt(int) {
    if (!interruptStops) return;
    killTrackedChildren();
    if (interruptFlag) {
        beginEnding(ExitInterrupted);
        endProgram(ExitInterrupted);
    }
    interruptFlag = 1;
    noticeStop();
}

void handle(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void installSignalHandlers() {
    openStopNotice();
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);

    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) {
        struct sigaction action {};
        action.sa_sigaction = onFatal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        sigaction(signal, &action, nullptr);
    }
    handle(SIGTERM, onEnd, SA_NODEFER);
    handle(SIGHUP, onEnd, SA_NODEFER);
    handle(SIGALRM, onWatchdog, 0);
    // A handler rather than "ignore", so that programs started from here
    // (a printer pipe) still get the ordinary Ctrl-C.
    handle(SIGINT, onInterrupt, SA_RESTART);
    handle(SIGXFSZ, SIG_IGN, 0);
}

void setInterruptStopsRun(bool stops) {
    openStopNotice();
    interruptStops = stops;
    // Where Ctrl-C stops the run, it also breaks off a blocked system call.
    handle(SIGINT, onInterrupt, stops ? 0 : SA_RESTART);
}

bool interruptRequested() {
    return interruptFlag != 0;
}

bool stopRequested() {
    return interruptFlag != 0 || ending != 0;
}

int stopNoticeFd() {
    return stopNotice[0];
}

void clearInterruptRequest() {
    interruptFlag = 0;
    char bytes[64];
    while (stopNotice[0] >= 0 && read(stopNotice[0], bytes, sizeof bytes) > 0) {
    }
}

StopSignalsHeld::StopSignalsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal);
    sigprocmask(SIG_BLOCK, &stops, &previous_);
}

StopSignalsHeld::~StopSignalsHeld() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void codeLocation(const void* instruction, int& segment, int& offset) {
    const auto pc = reinterpret_cast<uintptr_t>(instruction);
    const auto start = reinterpret_cast<uintptr_t>(&__executable_start);
    const auto end = reinterpret_cast<uintptr_t>(&etext);
    segment = offset = 0;
    if (pc < start || pc >= end) return;
    const uintptr_t distance = pc - start;
    segment = int((distance >> 16) & 0xFFFF);
    offset = int(distance & 0xFFFF);
}

}  // namespace tarvo
