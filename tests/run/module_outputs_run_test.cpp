// Whole runs over a main program that calls one module: the footer of an
// interactive run after a long module name, one output for the screen and the
// printer whatever the output file name, and a run whose global
// cross-reference meets a full disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "run/analysis_run.h"
#include "run/run_fixture.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

class ModuleOutputsRun : public SessionTest {
   protected:
    ModuleOutputsRun() {
        OptionDefaults& o = options();
        o.modules = 1;
        o.crossReference = o.errorsOnly = o.controlsOnly = o.nonStopScroll = 0;
        o.procedureToDisplay.assign("");
        o.firstLine = 1;
        o.lastLine = 0;
        setup().screenLines = 25;
        keyboard.releaseWhen = [] { return false; };
    }
    void program(const std::string& main, const std::string& called) {
        dir.write(main, "x = 1\r\nDO " + called + "\r\n? x\r\n");
        dir.write(called + ".PRG", "y = 2\r\n? y\r\n");
        s.run.InputFileName = main;
    }
};

TEST_F(ModuleOutputsRun, TheFooterShowsOnlyTheCurrentModule) {
    program("AVERYLONGMAINPROGRAM.PRG", "SUB");
    options().destination = 'F';
    options().outputFileName.assign("*.FLO");
    analysisRun(s);
    EXPECT_EQ(screen.rowText(25), std::string(17, ' ') + "Processing Module: SUB.PRG");
}

TEST_F(ModuleOutputsRun, ScreenAndPrinterAreOneOutputWhateverTheFileName) {
    program("MAIN.PRG", "SUB");
    options().crossReference = 1;
    s.run.CommandLineMode = true;
    options().outputFileName.assign("*.FLO");  // as the option word FP or FS leaves it
    options().destination = 'S';
    analysisRun(s);
    EXPECT_TRUE(s.run.SingleOutput);
    EXPECT_FALSE(fs::exists(dir / "MAIN.XRF"));

    // The printer gets every module's cross-reference right after its listing,
    // and the end of the run (form feed) after the last report.
    ScopedEnv printer("TARVO_LPT1", (dir / "PRINTER.OUT").c_str());
    setup().printerPort = '1';
    setup().formFeedEachModule = 1;
    setup().printerResetSequence.assign("");
    options().destination = 'P';
    analysisRun(s);
    EXPECT_TRUE(s.run.SingleOutput);
    const std::string printed = readFile(dir / "PRINTER.OUT");
    const size_t mainXref = printed.find("VARIABLES CROSS-REFERENCE FOR MAIN.PRG");
    const size_t subListing = printed.find(" y = 2");
    const size_t subXref = printed.find("VARIABLES CROSS-REFERENCE FOR SUB.PRG");
    ASSERT_NE(mainXref, std::string::npos);
    EXPECT_LT(printed.find(" ? x"), mainXref);
    EXPECT_LT(mainXref, subListing);
    EXPECT_LT(subListing, subXref);
    EXPECT_EQ(printed.back(), '\f');
}

TEST_F(ModuleOutputsRun, AFullDiskInTheGlobalCrossReferenceEndsTheRunThere) {
    program("MAIN.PRG", "SUB");
    OptionDefaults& o = options();
    o.crossReference = 1;
    o.destination = 'O';
    o.outputFileName.assign("*.PRN");  // one file per module
    fs::create_symlink("/dev/full", dir / "MAIN.GBL");
    s.run.CommandLineMode = true;
    EXPECT_EQ(runLoop(s), ENOSPC);
    EXPECT_EQ(countOnScreen("DISK ERROR (MAY BE FULL)--Press any key"), 1);
    EXPECT_TRUE(fs::exists(dir / "MAIN.FLO"));
    EXPECT_TRUE(fs::exists(dir / "SUB.FLO"));
    EXPECT_FALSE(fs::exists(dir / "MAIN.TOC"));  // no contents begun after the failure
}

}  // namespace
}  // namespace tarvo::testing
