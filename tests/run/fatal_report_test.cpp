// The fatal error report: its text, and every kind of end in a child process
// (raised faults, signals, memory exhaustion, SIGTERM, SIGINT in both modes)
// with the exit code and what the screen held at the very end.
#include "run/fatal_report.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>

#include "platform/keyboard_script.h"
#include "platform/program.h"
#include "platform/screen_grid.h"
#include "platform/signals.h"
#include "run/session.h"

namespace tarvo {
namespace {

// The location is printed as "%4d: %3d", so 17 and 345 become "  17: 345".
TEST(FatalReport, TextOnTheScreen) {
    GridScreen screen;
    writeFaultReport(screen, 2, 17, 345);
    EXPECT_EQ(screen.rowText(1), "\xFE Tarvo v3.0 error 2 at   17: 345");
    const char* expected[] = {
        "",
        "Please check to see if there is a newer version of Tarvo",
        "before reporting this error.  If there is not, it would",
        "be appreciated if you could write down the above error",
        "message and send it to:",
        "",
    };
    // Rows 2 to 7 hold fixed text.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(screen.rowText(2 + i), expected[i]);
    // Only the nine-space indent of rows 8 to 10 is checked, not their text. The cursor then ends
    // on row 15.
    for (int row = 8; row <= 10; ++row) {
        std::string line = screen.rowText(row);
        EXPECT_EQ(line.find_first_not_of(' '), 9u)
            << "contact lines are indented by nine: " << line;
    }
    EXPECT_EQ(screen.rowText(11), "");
    EXPECT_EQ(screen.rowText(12), "If there were any special circumstances Tarvo was being");
    EXPECT_EQ(screen.rowText(13), "operated under, I would appreciate the details.  Thanks!");
    EXPECT_EQ(screen.rowText(14), "");
    EXPECT_EQ(screen.whereY(), 15);
}

// When the cursor is mid-row, the report starts on the next row and the text before it stays.
TEST(FatalReport, StartsOnALineOfItsOwn) {
    GridScreen screen;
    screen.write("half a line");
    writeFaultReport(screen, 216, 0, 0);
    EXPECT_EQ(screen.rowText(1), "half a line");
    EXPECT_EQ(screen.rowText(2), "\xFE Tarvo v3.0 error 216 at    0:   0");
}

// The child's screen, shown on standard error by an end handler installed
// before exitHandler (so it runs after it). 0xFE shows as '#', and the
// current attribute and the cleared cells' attribute are given too.
GridScreen* childScreen = nullptr;

// The attribute of cell (80,25) stands for the cells a clear leaves behind. '#' replaces 0xFE so
// the death-test patterns can match plain ASCII on standard error.
void showChildScreen() {
    std::fprintf(stderr, "<screen attr=%d cell=%d>\n", childScreen->textAttr(),
                 childScreen->cell(80, 25).attr);
    for (int row = 1; row <= 25; ++row) {
        std::string text = childScreen->rowText(row);
        for (char& c : text)
            if (c == '\xFE') c = '#';
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::fprintf(stderr, "</screen>\n");
}

// A session whose screen shows a menu-like first row, with the report installed.
Session& childSession(bool commandLine) {
    // These are static so they outlive this function and the handlers installed here can still
    // reach them when the program ends.
    static GridScreen screen;
    static ScriptKeyboard keys;
    static Session s{screen, keys};
    childScreen = &screen;
    installEndHandler(showChildScreen);
    // The saved attribute 0x1E shows as 30 and the current 0x4F as 79 in the patterns, so each
    // test can tell whether the exit handler restored the attribute.
    s.run.SavedTextAttr = 0x1E;
    s.run.CommandLineMode = commandLine;
    screen.setTextAttr(0x4F);
    screen.write("output so far");
    installExitHandler(s);
    return s;
}

class FatalEnd : public ::testing::Test {
   protected:
    // The "threadsafe" style runs each death-test child by starting the test binary again.
    FatalEnd() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Interactively, the end restores the saved attribute and clears the screen with it, so the cells
// are also 30 and the report starts on row 1.
TEST_F(FatalEnd, RaisedFaultInteractivelyClearsTheScreenAndReports) {
    EXPECT_EXIT(
        {
            childSession(false);
            raiseFault(5, 12, 345);
        },
        ::testing::ExitedWithCode(5),
        "<screen attr=30 cell=30>\n# Tarvo v3.0 error 5 at   12: 345\n\nPlease check");
}

// In command-line mode the attribute is restored but the screen is not cleared: cell (80,25) keeps
// 7, and the report follows "output so far" on a new row.
TEST_F(FatalEnd, InCommandLineModeTheReportFollowsTheOutput) {
    EXPECT_EXIT(
        {
            childSession(true);
            raiseFault(13, 1, 2);
        },
        ::testing::ExitedWithCode(13),
        "<screen attr=30 cell=7>\noutput so far\n# Tarvo v3.0 error 13 at    1:   2\n");
}

// A normal end clears the screen and writes only empty rows, no report.
TEST_F(FatalEnd, NormalEndClearsTheScreenWithoutReport) {
    EXPECT_EXIT(
        {
            childSession(false);
            endProgram(0);
        },
        ::testing::ExitedWithCode(0), "<screen attr=30 cell=30>\n\n(\n)*</screen>");
}

// With the handler removed, nothing restores or clears: attribute 79 and the output remain.
TEST_F(FatalEnd, RemovedHandlerLeavesTheScreenAlone) {
    EXPECT_EXIT(
        {
            childSession(false);
            removeExitHandler();
            endProgram(11);
        },
        ::testing::ExitedWithCode(11), "<screen attr=79 cell=7>\noutput so far\n");
}

// The pattern demands a nonzero location, so a real fault must report where it happened, not "0:
// 0".
TEST_F(FatalEnd, SegmentationFaultIsReportedAtTheFaultingInstruction) {
    EXPECT_EXIT(
        {
            childSession(false);
            // The address comes from a volatile at run time, so the compiler
            // neither sees nor removes the store into unmapped memory.
            volatile uintptr_t unmapped = 16;
            volatile int* nowhere = reinterpret_cast<volatile int*>(unmapped);
            *nowhere = 1;
        },
        ::testing::ExitedWithCode(FaultSegmentation),
        "# Tarvo v3.0 error 216 at +([1-9][0-9]*: *[0-9]+|0: *[1-9][0-9]*)\n");
}

// Starting from 1, n only grows, so recursion goes on until the stack runs out. Each frame holds
// 512 bytes, and the addition after the call keeps the call from becoming a jump.
int depth(int n) {
    volatile char pad[512];
    pad[0] = char(n);
    return n == 0 ? 0 : depth(n + 1) + pad[0];
}

TEST_F(FatalEnd, StackExhaustionIsReported) {
    EXPECT_EXIT(
        {
            childSession(false);
            std::printf("%d\n", depth(1));
        },
        ::testing::ExitedWithCode(FaultSegmentation), "# Tarvo v3.0 error 216 at");
}

struct SignalCase {
    int signal;
    int errorNumber;
};

// Each fatal signal raised in a child ends with its own error number in both the exit code and the
// report.
TEST_F(FatalEnd, FatalSignalsHaveTheirErrorNumbers) {
    const SignalCase cases[] = {
        {SIGSEGV, 216}, {SIGBUS, 217}, {SIGABRT, 204}, {SIGFPE, 200}, {SIGILL, 218}};
    for (const SignalCase& c : cases) {
        EXPECT_EXIT(
            {
                childSession(false);
                std::raise(c.signal);
            },
            ::testing::ExitedWithCode(c.errorNumber),
            "# Tarvo v3.0 error " + std::to_string(c.errorNumber) + " at")
            << c.signal;
    }
}

// std::terminate aborts, and the abort is reported as 204.
TEST_F(FatalEnd, AbortFromAnUncaughtExceptionIsReported) {
    EXPECT_EXIT(
        {
            childSession(false);
            // Where an exception that nothing catches ends.
            std::terminate();
        },
        ::testing::ExitedWithCode(FaultAbort), "# Tarvo v3.0 error 204 at");
}

// Calling the installed new handler directly has no fault address, so the report shows location 0:
// 0.
TEST_F(FatalEnd, MemoryExhaustionGoesThroughTheReport) {
    EXPECT_EXIT(
        {
            childSession(false);
            std::get_new_handler()();
        },
        ::testing::ExitedWithCode(FaultOutOfMemory), "# Tarvo v3.0 error 203 at    0:   0\n");
}

#if !defined(__SANITIZE_ADDRESS__)
// Asking for 2^62 bytes cannot succeed, so the allocation failure must reach the same report.
// Printing p keeps the allocation from being dropped.
TEST_F(FatalEnd, FailedAllocationGoesThroughTheReport) {
    EXPECT_EXIT(
        {
            childSession(false);
            volatile size_t huge = size_t(1) << 62;
            char* p = new char[huge];
            std::printf("%p\n", static_cast<void*>(p));
        },
        ::testing::ExitedWithCode(FaultOutOfMemory), "# Tarvo v3.0 error 203 at");
}
#endif

// SIGTERM and SIGHUP end in order with their own exit codes and no report. The interactive end
// clears the screen; the command-line end keeps the output.
TEST_F(FatalEnd, TerminateAndHangupEndInOrderWithoutReport) {
    EXPECT_EXIT(
        {
            childSession(false);
            std::raise(SIGTERM);
        },
        ::testing::ExitedWithCode(ExitTerminated), "<screen attr=30 cell=30>\n\n(\n)*</screen>");
    EXPECT_EXIT(
        {
            childSession(true);
            std::raise(SIGHUP);
        },
        ::testing::ExitedWithCode(ExitHangup),
        "<screen attr=30 cell=7>\noutput so far\n(\n)*</screen>");
}

// Interactively, SIGINT neither ends the program nor sets the request, so endProgram(3) is
// reached.
TEST_F(FatalEnd, InterruptIsIgnoredInteractively) {
    EXPECT_EXIT(
        {
            childSession(false);
            std::raise(SIGINT);
            std::raise(SIGINT);
            if (!interruptRequested()) endProgram(3);
        },
        ::testing::ExitedWithCode(3), "");
}

// With setInterruptStopsRun(true), one SIGINT only sets the request, and clearInterruptRequest
// resets it. Of the next two, the second ends the program with ExitInterrupted before
// endProgram(5).
TEST_F(FatalEnd, InterruptInCommandLineModeRequestsAStopAndASecondEnds) {
    EXPECT_EXIT(
        {
            childSession(true);
            setInterruptStopsRun(true);
            std::raise(SIGINT);
            if (!interruptRequested()) endProgram(3);
            clearInterruptRequest();
            if (interruptRequested()) endProgram(4);
            std::raise(SIGINT);
            std::raise(SIGINT);
            endProgram(5);
        },
        ::testing::ExitedWithCode(ExitInterrupted),
        "<screen attr=30 cell=7>\noutput so far\n(\n)*</screen>");
}

}  // namespace
}  // namespace tarvo
