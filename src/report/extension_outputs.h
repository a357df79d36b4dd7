// The outputs that only a long option asks for, around one analysis run:
// --diagnostics (findings on standard output instead of the listing) and
// --html=DIR (the site beside whatever the run lists).
#pragma once

#include <string_view>

namespace tarvo {

struct Session;

// Before the run is set up: the pass gets its observer when an output is
// asked for. With --diagnostics the listing goes to the screen destination,
// which that mode does not show, so no file is written.
void startExtensionOutputs(Session& s);
// After the pass and the global cross-reference: completes the outputs.
void finishExtensionOutputs(Session& s);

// With --diagnostics no one sees the screen: a fault report is also written,
// in one line, to standard error when the program ends on a fault.
void reportFaultsOnStandardError();

// The exit status of a --diagnostics run that ended with runExitCode: 2 for
// an input file not found (named on standard error) or output that could not
// be written; else 1 with errors (or warnings, with --fail-on=warning), 0
// without; a stopped or failed run keeps its own code.
int diagnosticsExitStatus(const Session& s, int runExitCode, std::string_view inputName);

}  // namespace tarvo
