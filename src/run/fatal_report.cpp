// The end-of-program handler. It needs the screen and the run-wide state, so
// installExitHandler remembers the session; the handler itself takes no
// arguments because it runs from the program's end-of-program chain (also on
// a fault raised by a signal or by memory exhaustion).
#include "run/fatal_report.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "platform/program.h"
#include "platform/signals.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

Session* reportSession = nullptr;

// Released when memory runs out, so that the report itself can still be drawn.
constexpr size_t MemoryReserveBytes = 256 * 1024;
char* memoryReserve = nullptr;

void outOfMemory() {
    delete[] memoryReserve;
    memoryReserve = nullptr;
    raiseFault(FaultOutOfMemory, 0, 0);
}

constexpr std::string_view ReportLines[] = {
    "",
    "Please check to see if there is a newer version of Tarvo",
    "before reporting this error.  If there is not, it would",
    "be appreciated if you could write down the above error",
    "message and send it to:",
    "",
    "         The Tarvo maintainers",
    "         through the issue tracker of the Tarvo project",
    "         (see \"Reporting problems\" in its README)",
    "",
    "If there were any special circumstances Tarvo was being",
    "operated under, I would appreciate the details.  Thanks!",
    "",
};

// What an error number of the report stands for, in a few words.
std::string meaningOf(int errorNumber) {
    switch (errorNumber) {
        case FaultArithmetic:
            return "arithmetic fault";
        case FaultOutOfMemory:
            return "memory exhausted";
        case FaultAbort:
            return "abort";
        case FaultSegmentation:
            return "segmentation fault";
        case FaultBusError:
            return "bus error";
        case FaultIllegalInstruction:
            return "illegal instruction";
        default:
            return std::strerror(errorNumber);
    }
}

}  // namespace

void installExitHandler(Session& s) {
    reportSession = &s;
    installEndHandler(exitHandler);
    if (!memoryReserve) memoryReserve = new char[MemoryReserveBytes];
    std::set_new_handler(outOfMemory);
    installSignalHandlers();
}

void removeExitHandler() {
    removeEndHandler(exitHandler);
}

Session* reportOn(Session* s) {
    Session* const before = reportSession;
    reportSession = s;
    return before;
}

void writeFaultReport(Screen& screen, int errorNumber, int segment, int offset) {
    // The report starts a line of its own, also after command-line output.
    if (screen.whereX() != 1) screen.lineEnd();
    screen.write("\xFE Tarvo v3.0 error " + std::to_string(errorNumber) + " at " + IntToText(segment, 4) + ":" +
                 IntToText(offset, 4));
    echoToStandardError("error " + std::to_string(errorNumber) + " at " + std::to_string(segment) + ":" +
                        std::to_string(offset) + " (" + meaningOf(errorNumber) + ")");
    screen.lineEnd();
    for (std::string_view line : ReportLines) {
        screen.write(line);
        screen.lineEnd();
    }
}

void exitHandler() {
    if (!reportSession) return;
    Session& s = *reportSession;
    Screen& screen = s.screen;
    screen.setTextAttr(s.run.SavedTextAttr);
    if (!s.run.CommandLineMode) {
        screen.setWindow({});
        screen.clearWindow();
    }
    const FaultRecord& fault = faultRecord();
    if (fault.errorNumber != 0)
        writeFaultReport(screen, fault.errorNumber, fault.segment, fault.offset);
    screen.flush();
}

}  // namespace tarvo
