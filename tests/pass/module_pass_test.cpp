// The module pass over a small program of two modules: one listing file per
// module or one for all, the screen banners, a missing module, the footer of
// an interactive run, and what a quit or a failed write leaves behind.
#include "pass/module_pass.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "modules/discovery.h"
#include "output/run_files.h"
#include "run/analysis_run.h"
#include "run/run_fixture.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

// MAIN.PRG calls SUB, which has a file, and MISSING, which has none. The options turn off
// everything but the plain listing, so each listed line is the source line behind one blank, and
// command-line mode keeps page stops away.
class ModulePassTest : public SessionTest {
   protected:
    ModulePassTest() {
        dir.write("MAIN.PRG", "* main\r\nx = 1\r\nDO SUB\r\nDO MISSING\r\n? x\r\n");
        dir.write("SUB.PRG", "* sub\r\ny = 2\r\n? y\r\n");
        OptionDefaults& o = options();
        o.modules = 1;
        o.crossReference = 0;
        o.errorsOnly = o.controlsOnly = o.suppressComments = o.lineNumbers = o.wordFixup = 0;
        o.procedureToDisplay.assign("");
        o.firstLine = 1;
        o.lastLine = 0;
        s.run.CommandLineMode = true;
        s.run.InputFileName = "MAIN.PRG";
        // Keys stay unread until a test releases them with pressInModule.
        keyboard.releaseWhen = [] { return false; };
    }
    // The run's steps up to and including the module pass, and the end of
    // the run's files.
    void pass(char destination, std::string_view outputFile) {
        options().destination = destination;
        options().outputFileName.assign(outputFile);
        initialiseRun(s);
        // Only MAIN is registered here; SUB and MISSING are reached by the pass through MAIN's DO
        // lines.
        addModule(s, s.run.InputFileName);
        s.run.RunState = ' ';
        // An output name that starts or ends with '*', such as "*.FLO", gives one file per module;
        // any other name gives one file for the whole run.
        s.run.SingleOutput = !(outputFile.starts_with('*') || outputFile.ends_with('*'));
        ModulePass(s);
        finishRunFiles(s);
    }
    // Keys pressed once the pass has reached module n.
    void pressInModule(int n, std::string_view keys) {
        keyboard.push(keys);
        // The release test reads ModuleIndex each time, so with n = 2 the keys stay unread through
        // MAIN and are read once SUB is under way.
        keyboard.releaseWhen = [this, n] { return s.modules.ModuleIndex >= n; };
    }
    bool exists(const std::string& name) const { return fs::exists(dir / name); }
};

TEST_F(ModulePassTest, OneFilePerModule) {
    pass('F', "*.FLO");
    EXPECT_EQ(readFile(dir / "MAIN.FLO"),
              " * main\r\n x = 1\r\n DO SUB\r\n DO MISSING\r\n ? x\r\n");
    EXPECT_EQ(readFile(dir / "SUB.FLO"), " * sub\r\n y = 2\r\n ? y\r\n");
    EXPECT_FALSE(exists("MISSING.FLO"));
}

// The leftover text is gone: the first module starts the file anew and the second one's lines
// follow it.
TEST_F(ModulePassTest, OneFileForAllModulesIsCreatedByTheFirst) {
    dir.write("ALL.LST", "left from an earlier run\r\n");
    pass('F', "ALL.LST");
    EXPECT_EQ(
        readFile(dir / "ALL.LST"),
        " * main\r\n x = 1\r\n DO SUB\r\n DO MISSING\r\n ? x\r\n * sub\r\n y = 2\r\n ? y\r\n");
    EXPECT_FALSE(exists("MAIN.FLO"));
}

TEST_F(ModulePassTest, ScreenBannersAndTheMissingModule) {
    setup().screenColumns = 80;
    pass('S', "(screen)");
    // Gives the first row whose text is exactly the given text, or 0 when no row matches.
    auto rowOf = [this](std::string_view text) {
        for (int row = 1; row <= ScreenRows; ++row)
            if (screen.rowText(row) == text) return row;
        return 0;
    };
    // The rule is one narrower than the 80 screen columns.
    const std::string rule(79, char(196));
    EXPECT_EQ(screen.rowText(1), rule);
    EXPECT_EQ(screen.rowText(2), "\xFE Module MAIN.PRG");
    EXPECT_EQ(screen.cell(1, 2).attr, setup().selectedColor);
    EXPECT_EQ(screen.rowText(3), " * main");
    const int sub = rowOf("\xFE Module SUB.PRG");
    ASSERT_GT(sub, 3);
    EXPECT_EQ(screen.rowText(sub - 1), rule);
    const int missing = rowOf("\xFE Module MISSING.PRG not found--possibly a procedure");
    ASSERT_GT(missing, sub);
    EXPECT_EQ(screen.cell(1, missing).attr, setup().errorColor);
    // The missing module's banner follows the end line of the run and is drawn in the error
    // colour.
    EXPECT_EQ(screen.rowText(missing - 1), "[End of program -- Tarvo found no errors]");
    // Each banner and rule is a counted screen line.
    EXPECT_EQ(s.run.PageLineCount, missing);
}

// SUB now defines a procedure named MISSING, so "DO MISSING" finds it and no not-found banner is
// shown.
TEST_F(ModulePassTest, ACalledProcedureIsNotReportedMissing) {
    dir.write("SUB.PRG", "PROCEDURE MISSING\r\nRETURN\r\n");
    pass('S', "(screen)");
    EXPECT_EQ(countOnScreen("not found"), 0);
}

// The window ends at row 23, so row 25 stays free for the footer, which holds the current module
// name from column 37 (index 36 of the row text) in the footer colour; the window is left as it
// was.
TEST_F(ModulePassTest, TheFooterShowsTheModuleInAnInteractiveRun) {
    s.run.CommandLineMode = false;
    screen.setWindow({1, 1, 80, 23});
    pass('F', "*.FLO");
    EXPECT_EQ(screen.rowText(25).substr(36), "SUB.PRG");
    EXPECT_EQ(screen.cell(37, 25).attr, setup().footerColor);
    EXPECT_EQ(screen.window().bottom, 23);
    EXPECT_EQ(countOnScreen("\xFE Module SUB.PRG"), 1);
}

// Esc and "y" become readable once SUB is reached, ending the run with 'Q': MAIN's listing and
// cross-reference stay, SUB gets neither, and MISSING is never reached.
TEST_F(ModulePassTest, QuittingKeepsTheFilesOfEarlierModules) {
    options().crossReference = 1;
    pressInModule(2, "\x1by");
    pass('F', "*.FLO");
    EXPECT_EQ(s.run.RunState, 'Q');
    EXPECT_TRUE(exists("MAIN.FLO"));
    EXPECT_TRUE(exists("MAIN.XRF"));
    EXPECT_FALSE(exists("SUB.FLO"));
    EXPECT_FALSE(exists("SUB.XRF"));
    EXPECT_EQ(countOnScreen("MISSING"), 0);  // the pass stopped before it
}

// With a single output file for the whole run, quitting removes that file.
TEST_F(ModulePassTest, QuittingDeletesTheOneOutputFileOfTheRun) {
    pressInModule(2, "\x1bq");
    pass('O', "ALL.PRN");
    EXPECT_EQ(s.run.RunState, 'Q');
    EXPECT_FALSE(exists("ALL.PRN"));
}

// SUB.FLO is a link to /dev/full, so writing SUB's listing fails with ENOSPC: the pass stops with
// 'Q' after showing the disk message, keeps MAIN's files and removes SUB's cross-reference.
TEST_F(ModulePassTest, AFullDiskStopsThePassAndRemovesTheModulesPartialFiles) {
    options().crossReference = 1;
    fs::create_symlink("/dev/full", dir / "SUB.FLO");
    pass('F', "*.FLO");
    EXPECT_EQ(s.run.RunState, 'Q');
    EXPECT_EQ(s.output.writeError, ENOSPC);
    EXPECT_EQ(countOnScreen("DISK ERROR (MAY BE FULL)--Press any key"), 1);
    EXPECT_TRUE(exists("MAIN.FLO"));
    EXPECT_TRUE(exists("MAIN.XRF"));
    EXPECT_FALSE(exists("SUB.XRF"));
    // Only plain files are deleted: the link to the device stays.
    EXPECT_TRUE(fs::is_symlink(dir / "SUB.FLO"));
    EXPECT_TRUE(fs::exists("/dev/full"));
}

// The environment variable sends printer port 1 to a file; although two modules are printed, the
// setup sequence appears once, at the very start.
TEST_F(ModulePassTest, ThePrinterSetupSequenceStartsTheFirstModuleOnly) {
    ScopedEnv printer("TARVO_LPT1", (dir / "PRINTER.OUT").c_str());
    setup().printerPort = '1';
    setup().printerSetupSequence.assign("<setup>");
    pass('P', "(printer)");
    const std::string printed = readFile(dir / "PRINTER.OUT");
    EXPECT_EQ(printed.find("<setup>"), 0u);
    EXPECT_EQ(printed.find("<setup>", 1), std::string::npos);
}

// With the program extension set to "prg", the name "*.PRG" gives MAIN.prg for MAIN.PRG; the names
// are matched regardless of case, the output is refused and the source stays unchanged.
TEST_F(ModulePassTest, AListingThatWouldOverwriteItsSourceIsRefused) {
    const std::string source = readFile(dir / "MAIN.PRG");
    setup().programFileExtension.assign("prg");
    pass('F', "*.PRG");
    EXPECT_EQ(readFile(dir / "MAIN.PRG"), source);
    EXPECT_EQ(s.run.RunState, 'Q');
    EXPECT_EQ(countOnScreen("Output file MAIN.prg is the same as the input file MAIN.PRG."), 1);

    // RunState is reset so the second pass, with one named output file, is not stopped by the
    // first pass's quit.
    s.run.RunState = ' ';
    pass('O', "main.prg");
    EXPECT_EQ(readFile(dir / "MAIN.PRG"), source);
    EXPECT_EQ(s.run.RunState, 'Q');
    EXPECT_EQ(countOnScreen("Output file main.prg is the same as the input file MAIN.PRG."), 1);
}

// Each per-module field is given a value other than its start value, so the checks below show that
// ModuleReset puts every one of them back.
TEST_F(ModulePassTest, ModuleResetClearsThePerModuleState) {
    s.line.LineNumber = 12;
    s.line.OutputEnabled = false;
    s.output.XrefActive = true;
    s.modules.ModuleName = "OLD";
    s.messages.ModuleErrorCount = 3;
    s.messages.AfterReturn = true;
    s.flow.Top = 2;
    s.flow.DiagramPrefix = "x";
    ModuleReset(s);
    EXPECT_EQ(s.line.LineNumber, 0);
    EXPECT_TRUE(s.line.OutputEnabled);
    EXPECT_FALSE(s.output.XrefActive);
    EXPECT_EQ(s.modules.ModuleName, "");
    EXPECT_EQ(s.messages.ModuleErrorCount, 0);
    EXPECT_FALSE(s.messages.AfterReturn);
    EXPECT_EQ(s.flow.Top, 0);
    EXPECT_EQ(s.flow.DiagramPrefix, "");
}

}  // namespace
}  // namespace tarvo::testing
