// Output that fails in the middle of a command-line run: a disk that fills
// up, a directory that may not be written, a printer that cannot be opened.
// What must hold: the run stops with its message (a failed write) or the
// fatal error report (a file that cannot be created), the program exits with
// the failure's error number, the modules finished before keep their files
// and the interrupted module leaves none behind.
//
// A full disk is a file-size limit on the child (the write fails with EFBIG
// as it would with ENOSPC); permissions are tested as the user "nobody"
// when the tests run as root, for whom no permission bit holds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "e2e/fault_run_helpers.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

constexpr const char* DiskErrorMessage = "DISK ERROR (MAY BE FULL)--Press any key";
constexpr const char* PrinterMessage = "PRINTER NOT READY--Press any key";

// A main program and a called module SUB that is long enough to fill a
// small disk on its own.
void writeProgram(const FixtureRun& dir) {
    dir.write("MAIN.PRG", "x = 1\r\nDO SUB\r\nRETURN\r\n");
    std::string sub;
    for (int n = 0; n < 3000; ++n) sub += "y" + std::to_string(n) + " = " + std::to_string(n) + "\r\n";
    dir.write("SUB.PRG", sub);
}

RunSettings diskOf(long bytes) {
    RunSettings settings;
    settings.fileSizeLimit = bytes;
    return settings;
}

TEST(OutputFailures, FullDiskInTheSecondModuleDeletesOnlyItsFiles) {
    FixtureRun complete, dir;
    writeProgram(complete);
    writeProgram(dir);
    ASSERT_EQ(complete.run({"MAIN", "XMF"}).exitCode, 0);

    const RunResult r = dir.run({"MAIN", "XMF"}, diskOf(16 * 1024));
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, EFBIG) << r.out;
    EXPECT_EQ(occurrences(r.out, DiskErrorMessage), 1) << r.out;
    EXPECT_EQ(dir.read("MAIN.FLO"), complete.read("MAIN.FLO"));
    EXPECT_EQ(dir.read("MAIN.XRF"), complete.read("MAIN.XRF"));
    for (const char* gone : {"SUB.FLO", "SUB.XRF", "MAIN.GBL"}) EXPECT_FALSE(dir.exists(gone)) << gone;
}

TEST(OutputFailures, FullDiskDeletesTheOneOutputFile) {
    for (const char* options : {"XMO", "XMF(ALL.LST)"}) {
        SCOPED_TRACE(options);
        FixtureRun dir;
        writeProgram(dir);
        const RunResult r = dir.run({"MAIN", options}, diskOf(16 * 1024));
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, EFBIG) << r.out;
        EXPECT_EQ(occurrences(r.out, DiskErrorMessage), 1) << r.out;
        EXPECT_EQ(dir.files(), (std::vector<std::string>{"MAIN.PRG", "SUB.PRG"}));
    }
}

TEST(OutputFailures, ReadOnlyDirectoryEndsWithTheFaultReport) {
    FixtureRun dir;
    writeProgram(dir);
    makeReadOnly(dir);
    const RunResult screen = dir.run({"MAIN", "XM"}, asUser());
    if (!started(screen)) GTEST_SKIP() << "the program cannot be started as another user";
    EXPECT_EQ(screen.exitCode, 0) << "screen output needs no file: " << screen.out;

    const RunResult r = dir.run({"MAIN", "XMF"}, asUser());
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, EACCES) << r.out;
    EXPECT_NE(r.out.find(std::string(FaultReportStart) + std::to_string(EACCES) + " at "), std::string::npos)
        << r.out;
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"MAIN.PRG", "SUB.PRG"}));
    chmod(dir.path().c_str(), 0755);
}

// A module whose cross-reference file, or whose source, cannot be opened
// ends the program with the fault report; the listing file already created
// for that module must not stay behind, empty, beside the complete files of
// the modules before it.
TEST(OutputFailures, FileThatCannotBeOpenedLeavesNoPartialFilesOfItsModule) {
    for (const char* locked : {"SUB.XRF", "SUB.PRG"}) {
        SCOPED_TRACE(locked);
        FixtureRun dir;
        writeProgram(dir);
        if (std::string(locked) == "SUB.XRF") {
            dir.write(locked, "");
            chmod((dir.path() + "/" + locked).c_str(), 0444);
        } else {
            makeUnreadable(dir, locked);
        }
        ASSERT_TRUE(makeWritableForUser(dir));
        const RunResult r = dir.run({"MAIN", "XMF"}, asUser());
        if (!started(r)) GTEST_SKIP() << "the program cannot be started as another user";
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, EACCES) << r.out;
        EXPECT_NE(r.out.find(FaultReportStart), std::string::npos) << r.out;
        EXPECT_TRUE(dir.exists("MAIN.FLO") && dir.exists("MAIN.XRF"));
        EXPECT_FALSE(dir.exists("SUB.FLO")) << "the interrupted module's listing stayed behind";
        if (std::string(locked) == "SUB.PRG") {
            EXPECT_FALSE(dir.exists("SUB.XRF"));
        }
    }
}

// The one output file named after a module that the run reaches only later:
// when the run gets there it stops with the message, and the module's file
// is as it was before the run, with no copy of it left behind.
TEST(OutputFailures, OutputOverALaterModuleIsUndoneAndStopsTheRun) {
    FixtureRun dir;
    writeProgram(dir);
    const std::string sub = dir.read("SUB.PRG");
    const RunResult r = dir.run({"MAIN", "XMF(sub.prg)"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, EEXIST) << r.out;
    EXPECT_EQ(occurrences(r.out, "Output file SUB.PRG is the same as the input file SUB.PRG."), 1) << r.out;
    EXPECT_EQ(dir.read("SUB.PRG"), sub);
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"MAIN.PRG", "SUB.PRG"}));
}

// A run over the files of an earlier run replaces them in place: the same
// names and permission bits, nothing else left in the directory. When it
// ends with the fault report in the middle of a module, the files that
// module's partial outputs replaced are back as they were.
TEST(OutputFailures, RunOverEarlierOutputsLeavesOnlyItsOwnFiles) {
    FixtureRun dir;
    writeProgram(dir);
    ASSERT_TRUE(makeWritableForUser(dir));
    const RunResult first = dir.run({"MAIN", "XMF"}, asUser());
    if (!started(first)) GTEST_SKIP() << "the program cannot be started as another user";
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const std::vector<std::string> files = dir.files();
    const std::string listing = dir.read("MAIN.FLO");
    const std::string listingPath = dir.path() + "/MAIN.FLO";
    chmod(listingPath.c_str(), 0600);

    EXPECT_EQ(dir.run({"MAIN", "XMF"}, asUser()).exitCode, 0);
    EXPECT_EQ(dir.files(), files);
    EXPECT_EQ(dir.read("MAIN.FLO"), listing);
    struct stat st {};
    ASSERT_EQ(stat(listingPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string subListing = dir.read("SUB.FLO");
    makeUnreadable(dir, "SUB.PRG");
    const RunResult fault = dir.run({"MAIN", "XMF"}, asUser());
    EXPECT_EQ(fault.exitCode, EACCES) << fault.out;
    EXPECT_EQ(dir.files(), files);
    EXPECT_EQ(dir.read("SUB.FLO"), subListing);
}

TEST(OutputFailures, PrinterThatCannotBeOpenedStopsTheRun) {
    FixtureRun dir;
    writeProgram(dir);
    dir.write("subdir/keep", "");
    const struct {
        std::string target;
        int error;
    } printers[] = {
        {"/nonexistent/directory/printer", ENOENT},
        {dir.path() + "/subdir", EISDIR},
    };
    for (const auto& printer : printers) {
        SCOPED_TRACE(printer.target);
        RunSettings settings;
        settings.env = {{"TARVO_LPT1", printer.target}};
        const RunResult r = dir.run({"MAIN", "XMP"}, settings);
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, printer.error) << r.out;
        EXPECT_EQ(occurrences(r.out, PrinterMessage), 1) << r.out;
        EXPECT_EQ(r.out.find("Module SUB.PRG"), std::string::npos) << "the run went on: " << r.out;
    }
}

}  // namespace
}  // namespace tarvo::e2e
