// The end-of-program handler and the fatal error report. exitHandler runs at
// every end of the program: it puts back the colour found at start-up, clears
// the screen unless in command-line mode, and after a run-time fault writes
// the report with the error number and the fault's two location numbers. The
// error number is the exit code.
//
// Error numbers:
//   1-133  the host's own error number (errno) of a failed file, device or
//          directory operation that nothing else handles
//   200    arithmetic fault (SIGFPE)
//   203    memory exhausted (operator new failed)
//   204    abort (SIGABRT, also an uncaught exception)
//   216    segmentation fault (SIGSEGV), stack exhaustion included
//   217    bus error (SIGBUS)
//   218    illegal instruction (SIGILL)
// Location numbers ("segment:offset"):
//   raised faults  the raising source file's number and line (platform/program.h)
//   signals        the faulting instruction's distance from the start of
//                  tarvo's image, as a 64 KiB segment and an offset; 0:0 when
//                  it lies outside tarvo's own code (in a system library)
//   out of memory  0:0
// Ends that are not faults give no report: SIGTERM and SIGHUP end the program
// with the terminal restored (exit codes 143 and 129); in command-line mode
// SIGINT stops the run in order and the program exits with 130; interactively
// SIGINT is ignored (platform/signals.h).
#pragma once

namespace tarvo {

struct Session;
class Screen;

constexpr int FaultOutOfMemory = 203;

// Called once at start-up, before anything is drawn: remembers the session for
// the handler, puts exitHandler in front of the end-of-program handler chain,
// and routes memory exhaustion and the fatal signals to the report.
void installExitHandler(Session& s);
// Takes exitHandler out of the chain again (the command-line "not found." end).
void removeExitHandler();
// From now on the report is shown on the screen of `s`; returns the session
// it was shown on before. A screen that is up for a while (the full-screen
// file prompt of a command-line run) takes the report and hands it back.
Session* reportOn(Session* s);

void exitHandler();

// The report's lines at the cursor, each ended by a line end.
void writeFaultReport(Screen& screen, int errorNumber, int segment, int offset);

}  // namespace tarvo
