// Setting up and completing the extension outputs (see extension_outputs.h).
#include "report/extension_outputs.h"

#include <cstdio>
#include <string>

#include "config/settings.h"
#include "platform/program.h"
#include "report/report_hub.h"
#include "run/session.h"

namespace tarvo {

namespace {

// Run exit code for an input file that was not found. diagnosticsExitStatus names the file on
// standard error and turns this code into ExitUsageOrFile.
constexpr int ExitNotFound = 11;
constexpr int ExitFindings = 1;
constexpr int ExitUsageOrFile = 2;

// The end handler that reportFaultsOnStandardError installs. It writes its one line only when the
// fault record holds a nonzero error number, so a normal end writes nothing.
void writeFaultLine() {
    const FaultRecord& fault = faultRecord();
    if (fault.errorNumber != 0)
        std::fprintf(stderr, "tarvo: Tarvo v3.0 error %d at %d:%d\n", fault.errorNumber, fault.segment, fault.offset);
}

}  // namespace

void reportFaultsOnStandardError() { installEndHandler(writeFaultLine); }

void startExtensionOutputs(Session& s) {
    const RunExtensions& e = s.run.extensions;
    // With neither output asked for, no observer is made. Destination 'S' sends the listing to the
    // screen, which --diagnostics does not show.
    if (e.diagnostics.empty() && e.htmlDirectory.empty()) return;
    if (!e.diagnostics.empty()) options().destination = 'S';
    s.observer = std::make_unique<ReportHub>(e);
}

void finishExtensionOutputs(Session& s) {
    if (!s.observer) return;
    // Only startExtensionOutputs sets the observer, and always to a ReportHub, so the downcast
    // holds.
    static_cast<ReportHub&>(*s.observer).finish(s, s.run.extensions);
    s.observer.reset();
}

int diagnosticsExitStatus(const Session& s, int runExitCode, std::string_view inputName) {
    const RunExtensions& e = s.run.extensions;
    // Checked in order: not found, then any other run code, then write failure, then findings. For
    // example, code 0 with 3 warnings gives 1 only with failOnWarning.
    if (runExitCode == ExitNotFound) {
        std::fprintf(stderr, "tarvo: %.*s: not found\n", int(inputName.size()), inputName.data());
        return ExitUsageOrFile;
    }
    if (runExitCode != 0) return runExitCode;
    if (e.diagnosticsFailed) return ExitUsageOrFile;
    if (e.errorsFound > 0 || (e.failOnWarning && e.warningsFound > 0)) return ExitFindings;
    return 0;
}

}  // namespace tarvo
