// Program services: the command line, the end-of-program handler chain at
// every kind of end, and the fault record.
#include "platform/program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/temp_dir.h"
#include "platform/text_output.h"

namespace tarvo {
namespace {

TEST(Program, CommandLineParameters) {
    // The arrays are mutable because argv is an array of char pointers; the nullptr closes it as
    // in main's argv.
    char name[] = "tarvo", first[] = "MAIN", second[] = "xm";
    char* argv[] = {name, first, second, nullptr};
    setCommandLine(3, argv);
    // The program name is not counted, so argc 3 gives two parameters, while paramStr(0) still
    // returns the name.
    EXPECT_EQ(paramCount(), 2);
    EXPECT_EQ(paramStr(0), "tarvo");
    EXPECT_EQ(paramStr(1), "MAIN");
    EXPECT_EQ(paramStr(2), "xm");
    // An index past the count or below zero yields an empty string rather than an error.
    EXPECT_EQ(paramStr(3), "");
    EXPECT_EQ(paramStr(-1), "");
    // Passing a zero count with a null argv clears the command line. programFilePath is still
    // non-empty afterwards, so it does not depend on the stored arguments.
    setCommandLine(0, nullptr);
    EXPECT_EQ(paramCount(), 0);
    EXPECT_FALSE(programFilePath().empty());
}

// These handlers print to stderr because EXPECT_EXIT matches its pattern against the child
// process's stderr; the trailing semicolons make the order visible.
void sayFirst() { std::fprintf(stderr, "first;"); }
void saySecond() { std::fprintf(stderr, "second;"); }
void sayRemoved() { std::fprintf(stderr, "removed;"); }
// reportFault reads the fault record from inside the end chain, so the expected text shows the
// record is filled before the handlers run.
void reportFault() {
    const FaultRecord& f = faultRecord();
    std::fprintf(stderr, "fault %d at %d:%d;", f.errorNumber, f.segment, f.offset);
}
// endAgain ends the program again from within the chain. The third case checks that the handlers
// still waiting run once and that the later exit code, 9, wins.
void endAgain() {
    std::fprintf(stderr, "again;");
    endProgram(9);
}

// faultLine holds the line number of faultHere, taken one line early; moving either line apart
// breaks the expected offset.
const int faultLine = __LINE__ + 1;
void faultHere() { TARVO_FAULT(5); }

// Each handler runs once, newest first; the rest of the chain runs after.
TEST(ProgramDeathTest, EveryEndRunsTheChainOnceNewestFirst) {
    // Each EXPECT_EXIT block runs in its own child process, so handlers installed in one block do
    // not carry over. Installing first, removed, second and then removing the middle one leaves
    // second then first, and the code 7 passes through unchanged.
    EXPECT_EXIT(
        {
            installEndHandler(sayFirst);
            installEndHandler(sayRemoved);
            installEndHandler(saySecond);
            removeEndHandler(sayRemoved);
            endProgram(7);
        },
        ::testing::ExitedWithCode(7), "^second;first;$");
    // std::exit also runs the chain, so handlers run on a plain exit as well as on endProgram.
    EXPECT_EXIT(
        {
            installEndHandler(sayFirst);
            std::exit(0);  // as a return from main does
        },
        ::testing::ExitedWithCode(0), "^first;$");
    // The chain runs second first. endAgain prints and calls endProgram(9), and first still runs
    // exactly once afterwards, so the exit code is 9, not 3.
    EXPECT_EXIT(
        {
            installEndHandler(sayFirst);
            installEndHandler(endAgain);
            installEndHandler(saySecond);
            endProgram(3);
        },
        ::testing::ExitedWithCode(9), "^second;again;first;$");
}

TEST(ProgramDeathTest, FaultsAreRecordedForTheHandlers) {
    // reportFault prints with %d, so segment 0x12 appears as 18 and offset 0x3456 as 13398. The
    // error number 216 is also the exit code.
    EXPECT_EXIT(
        {
            installEndHandler(reportFault);
            raiseFault(216, 0x12, 0x3456);
        },
        ::testing::ExitedWithCode(216), "^fault 216 at 18:13398;$");
    // For TARVO_FAULT the segment is this file's sourceFileId and the offset is the source line,
    // so the expected text is built at run time.
    const std::string expected = "^fault 5 at " + std::to_string(sourceFileId(__FILE__)) + ":" +
                                 std::to_string(faultLine) + ";$";
    EXPECT_EXIT(
        {
            installEndHandler(reportFault);
            faultHere();
        },
        ::testing::ExitedWithCode(5), expected);
}

TEST(ProgramDeathTest, UnhandledOutputFailuresEndThroughTheFaultPath) {
    // Opening in a missing directory ends the program with exit code ENOENT, and the handler sees
    // error number 2. The pattern is anchored only at its start, because the segment and offset
    // come from TextOutput's own source.
    EXPECT_EXIT(
        {
            installEndHandler(reportFault);
            TextOutput out;
            out.openOrFault("/nonexistent-dir/out.txt", TextOutput::Mode::Fresh);
        },
        ::testing::ExitedWithCode(ENOENT), "^fault 2 at ");
    // /dev/full accepts the open but refuses writes with ENOSPC. Either the write or the close
    // ends the program with that code, and with no handler installed, stderr is not checked.
    EXPECT_EXIT(
        {
            TextOutput out;
            out.openOrFault("/dev/full", TextOutput::Mode::Fresh);
            out.write("x");
            out.closeOrFault();
        },
        ::testing::ExitedWithCode(ENOSPC), "");
}

TEST(Program, SourceFileIdsDependOnTheBaseNameOnly) {
    // The static_assert shows sourceFileId can be evaluated at compile time and ignores
    // directories, so __FILE__ gives the same id whatever path the build uses.
    static_assert(sourceFileId("/a/b/text_input.cpp") == sourceFileId("text_input.cpp"));
    EXPECT_NE(sourceFileId("text_input.cpp"), sourceFileId("text_output.cpp"));
    // Every id fits in 16 bits.
    EXPECT_LE(sourceFileId("anything.cpp"), 0xFFFF);
}

TEST(Clock, FixedByTheEnvironmentOrTheHost) {
    {
        // TARVO_CLOCK fixes the time from a "YYYY-MM-DD HH:MM:SS" text. The inner scope puts the
        // variable back before the host case.
        testing::ScopedEnv fixed("TARVO_CLOCK", "1994-03-07 09:05:02");
        DateTime t = currentDateTime();
        EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second}),
                  (std::array{1994, 3, 7, 9, 5, 2}));
    }
    // The variable is unset explicitly so that a value set outside the test cannot fix the host
    // case. Host time varies, so only ranges are checked.
    testing::ScopedEnv unset("TARVO_CLOCK", nullptr);
    DateTime t = currentDateTime();
    EXPECT_GE(t.year, 2020);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31);
    EXPECT_TRUE(t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59);
}

}  // namespace
}  // namespace tarvo
