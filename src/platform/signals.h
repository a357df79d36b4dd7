// The host's signals. A fatal signal (segmentation fault, bus error, abort,
// arithmetic fault, illegal instruction) becomes a run-time fault (raiseFault)
// located at the faulting instruction, so the fatal error report shows it and
// the terminal is restored. SIGTERM and SIGHUP end the program in order.
// SIGINT (the terminal's Ctrl-C) is ignored interactively; in command-line
// mode it raises a flag that the writer tests, so that the run stops as Q at a
// prompt would, and a second SIGINT ends the program at once. There it also
// cuts short whatever the program is blocked in (a write to a full pipe, the
// wait for a printer command): such waits give up once a stop is requested.
// SIGTERM, SIGHUP and a SIGINT that stops a run also end the printer commands
// that are running (stoppable_io.h). SIGXFSZ is ignored: a file that outgrows
// the size limit fails its write (EFBIG) as a full disk does, instead of
// killing the program.
#pragma once

#include <csignal>

namespace tarvo {

// Error numbers of the signal faults (beyond the host's errno values).
constexpr int FaultArithmetic = 200;          // SIGFPE
constexpr int FaultAbort = 204;               // SIGABRT, also an uncaught exception
constexpr int FaultSegmentation = 216;        // SIGSEGV, stack exhaustion included
constexpr int FaultBusError = 217;            // SIGBUS
constexpr int FaultIllegalInstruction = 218;  // SIGILL
// Exit codes of the orderly ends, as shells report a signal: 128 + its number.
constexpr int ExitInterrupted = 130;  // SIGINT in command-line mode
constexpr int ExitHangup = 129;       // SIGHUP
constexpr int ExitTerminated = 143;   // SIGTERM

// Installs the handlers (fatal ones on an alternate stack, so that stack
// exhaustion is reported too). SIGINT starts out ignored.
void installSignalHandlers();

// true: SIGINT requests an orderly stop (command-line mode); false: ignored.
void setInterruptStopsRun(bool stops);
// Cheap enough for every line: reads one flag.
bool interruptRequested();
// A Ctrl-C that stops the run, or a signal that is ending the program: a wait
// for a pipe, a printer command or a key must not go on.
bool stopRequested();
// Readable from the moment a stop is requested: a wait that polls it too
// cannot miss a stop that came just before it began. -1 while no handler
// that could request one is installed.
int stopNoticeFd();
void clearInterruptRequest();

// While one lives, SIGINT, SIGTERM and SIGHUP wait: a program that tarvo
// starts is tracked (stoppable_io.h) before a stop can look for it.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// The location of an instruction as the fault record shows it: its distance
// from the start of tarvo's image split into a 64 KiB segment and an offset;
// 0:0 outside tarvo's own code.
void codeLocation(const void* instruction, int& segment, int& offset);

}  // namespace tarvo
