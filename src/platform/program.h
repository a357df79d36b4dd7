// Program services: the command line, the end of the program and the fault
// record. Every end of the program (a return from main, endProgram with an
// exit code, a run-time fault) runs the end-of-program handler chain exactly
// once, newest handler first, each handing over to the one installed before
// it. A run-time fault records an error number and two location numbers (the
// raising source file's id and line) that the fatal error report reads from
// an end handler; the error number becomes the exit code.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

namespace tarvo {

// Opens /dev/null on each of standard input, output and error that the
// program was started without, before anything else opens a file: a file
// that took descriptor 1 would otherwise receive the console lines.
void openClosedStandardDescriptors();
// Keeps argv for paramCount/paramStr and hooks the handler chain into the
// normal return from main. Called first thing in main.
void setCommandLine(int argc, char** argv);
// The number of parameters after the program name.
int paramCount();
// Parameter n as given (1 = first); 0 gives the program name as started;
// out of range gives an empty text.
std::string_view paramStr(int n);
// The running program's own file as it was at the start (from /proc/self/exe),
// empty if unknown; it stays the same for the whole session.
std::string programFilePath();

// A message the screen shows for the user (a file not found, the fault
// report) also goes to standard error as one line "tarvo: message", where
// scripts and logs look for it, once the echo is on: main turns it on for a
// batch job whose line stream goes to a file or a pipe. Allocates nothing.
void echoMessagesToStandardError(bool on);
void echoToStandardError(std::string_view message);

// An end-of-program handler. Handlers run newest first; when one returns, the
// handler installed before it runs (that is the hand-over). Each runs at most
// once, also when a handler itself ends the program again.
using EndHandler = void (*)();
void installEndHandler(EndHandler handler);
// Takes a handler out of the chain (wherever it sits); absent ones are ignored.
void removeEndHandler(EndHandler handler);
// Runs the chain, then exits with code. Safe to call again from a handler:
// the remaining handlers run and the first code given stays the exit code.
[[noreturn]] void endProgram(int code);
// The code the program is ending with (0 while it is not ending).
int endingExitCode();

// The run-time fault record. errorNumber 0: no fault happened.
struct FaultRecord {
    int errorNumber = 0;
    int segment = 0;   // source file id (raised faults) or code segment (signals)
    int offset = 0;    // line (raised faults) or offset in the segment (signals)
};
const FaultRecord& faultRecord();

// Records the fault and ends the program through the handler chain with
// errorNumber as the exit code. The signal handling calls this with the
// faulting address split into segment and offset.
[[noreturn]] void raiseFault(int errorNumber, int segment, int offset);
// The same with the location taken from the calling source line: segment is
// sourceFileId of the file, offset its line number.
[[noreturn]] void raiseFaultAt(int errorNumber,
                               std::source_location where = std::source_location::current());

// A stable 16-bit number for a source file: a hash of its base name, so the
// same file gives the same number in every build and on every machine.
constexpr int sourceFileId(std::string_view path) {
    size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    uint32_t hash = 2166136261u;
    for (char c : path) hash = (hash ^ uint8_t(c)) * 16777619u;
    return int((hash ^ (hash >> 16)) & 0xFFFF);
}

}  // namespace tarvo

// Ends the program with a run-time fault located at this source line.
#define TARVO_FAULT(errorNumber) ::tarvo::raiseFaultAt(errorNumber)
