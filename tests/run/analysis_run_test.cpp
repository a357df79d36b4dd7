// One analysis run and the run loop: the per-run initialisation, the title of
// a command-line run and the footer of an interactive one, the end-of-analysis
// prompt, the exit code of a batch run, and whole interactive sessions
// through the main menu.
#include "run/analysis_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "run/run_fixture.h"
#include "ui/main_menu.h"

namespace tarvo::testing {
namespace {

constexpr const char* EndPrompt = "[END OF ANALYSIS]   Q to quit Tarvo, any other key for menu";

class AnalysisRunTest : public SessionTest {
   protected:
    AnalysisRunTest() {
        std::string program;
        for (int i = 1; i <= 30; ++i) program += "? " + std::to_string(i) + "\r\n";
        dir.write("MAIN.PRG", program);
        OptionDefaults& o = options();
        o.destination = 'S';
        o.outputFileName.assign("(screen)");
        o.modules = o.crossReference = o.errorsOnly = o.controlsOnly = o.nonStopScroll = 0;
        o.firstLine = 1;
        o.lastLine = 0;
        o.procedureToDisplay.assign("");
        setup().screenLines = 25;
        s.run.InputFileName = "MAIN.PRG";
        keyboard.releaseWhen = [] { return false; };
    }
};

TEST_F(AnalysisRunTest, InitialisationFollowsTheSettings) {
    struct Case {
        char destination;
        int width;
    };
    setup().printerWidth = 132;
    setup().leftMargin = 8;
    setup().fileWidth = 200;
    setup().screenColumns = 80;
    for (const Case c : {Case{'S', 80}, Case{'P', 124}, Case{'O', 124}, Case{'F', 200}}) {
        options().destination = c.destination;
        initialiseRun(s);
        EXPECT_EQ(s.layout.ListingWidth, c.width) << c.destination;
    }
    setup().graphicDiagrams = 1;
    setup().printerPort = '3';
    options().nonStopScroll = 1;
    s.run.PageLineCount = 9;
    s.output.PageNumber = 4;
    initialiseRun(s);
    EXPECT_EQ(std::string(s.run.DiagramChars.data(), 5), "\x1e\x1f\xCD\x11\xC4");
    EXPECT_EQ(s.run.printerNumber, 3);
    EXPECT_TRUE(s.run.NonStop);
    EXPECT_EQ(s.run.PageLineCount, 0);
    EXPECT_EQ(s.output.PageNumber, 0);
    setup().graphicDiagrams = 0;
    initialiseRun(s);
    EXPECT_EQ(std::string(s.run.DiagramChars.data(), 5), "^v=<-");
}

TEST_F(AnalysisRunTest, CommandLineRunHasATitleAndDoesNotWaitAtTheEnd) {
    s.run.CommandLineMode = true;
    analysisRun(s);
    // The grid scrolled; the title went first and the end line comes last.
    EXPECT_EQ(screen.rowText(screen.whereY()), "[END OF ANALYSIS]");
    EXPECT_EQ(screen.cell(1, screen.whereY()).attr, setup().selectedColor);
    EXPECT_TRUE(keyboard.prompts.empty());
    EXPECT_EQ(s.run.RunState, ' ');
}

TEST_F(AnalysisRunTest, CommandLineTitle) {
    s.run.CommandLineMode = true;
    dir.write("MAIN.PRG", "? 1\r\n");
    analysisRun(s);
    EXPECT_EQ(screen.rowText(1), "Tarvo v3.0");
    EXPECT_EQ(screen.cell(1, 1).attr, setup().footerColor);
}

TEST_F(AnalysisRunTest, InteractiveRunDrawsTheFooterAndWaitsAtTheEnd) {
    dir.write("MAIN.PRG", "? 1\r\n");
    keyboard.push("x");
    analysisRun(s);
    EXPECT_EQ(screen.rowText(24), std::string(80, char(205)));
    EXPECT_EQ(screen.rowText(25), std::string(17, ' ') + "Processing Module: MAIN.PRG");
    EXPECT_EQ(screen.cell(18, 25).attr, setup().footerColor);
    EXPECT_EQ(screen.window().bottom, 23);
    ASSERT_EQ(keyboard.prompts.size(), 1u);
    EXPECT_EQ(keyboard.prompts[0], EndPrompt);
    EXPECT_EQ(s.run.RunState, 'X');
}

TEST_F(AnalysisRunTest, EndPromptKeys) {
    struct Case {
        const char* key;
        char runState;
    };
    for (const Case c :
         {Case{"q", 'Q'}, Case{"Q", 'Q'}, Case{"\x1b", 'Q'}, Case{"\r", '\r'}, Case{"m", 'M'}}) {
        keyboard.push(c.key);
        endOfAnalysisPrompt(s);
        EXPECT_EQ(s.run.RunState, c.runState) << int(c.key[0]);
    }
    keyboard.pushExtended(ScanF1);
    endOfAnalysisPrompt(s);
    EXPECT_EQ(s.run.RunState, ' ');
    EXPECT_EQ(keyboard.remaining(), 0u);
}

TEST_F(AnalysisRunTest, InteractiveRunStopsAtFullPages) {
    keyboard.push(" q");  // continue at the first page stop, then the end prompt
    analysisRun(s);
    ASSERT_EQ(keyboard.prompts.size(), 2u);
    EXPECT_EQ(keyboard.prompts[0], "Q to quit, N for non-stop, any other key to continue.");
    EXPECT_EQ(keyboard.prompts[1], EndPrompt);
}

TEST_F(AnalysisRunTest, AQuitRunHasNoEndPrompt) {
    keyboard.push("q");
    analysisRun(s);
    EXPECT_EQ(keyboard.prompts.size(), 1u);  // the page stop only
    EXPECT_EQ(s.run.RunState, ' ');          // cleared for the menu
}

TEST_F(AnalysisRunTest, AQuitRunReleasesBothNameLists) {
    // MAIN's local report feeds the global list; the quit comes in SUB.
    dir.write("MAIN.PRG", "STORE 1 TO first\r\nDO SUB\r\nRETURN\r\n");
    std::string sub;
    for (int i = 1; i <= 30; ++i) sub += "STORE " + std::to_string(i) + " TO v" + std::to_string(i) + "\r\n";
    dir.write("SUB.PRG", sub);
    options().crossReference = options().modules = 1;
    keyboard.push("q");
    analysisRun(s);
    ASSERT_EQ(keyboard.prompts.size(), 1u);  // the page stop in SUB
    EXPECT_EQ(s.xref.LocalNameList.head, nullptr);
    EXPECT_EQ(s.xref.GlobalNameList.head, nullptr);
    EXPECT_EQ(countOnScreen("GLOBAL VARIABLES CROSS-REFERENCE"), 0);
}

TEST_F(AnalysisRunTest, OtherDestinationsHaveNoEndPrompt) {
    options().destination = 'F';
    options().outputFileName.assign("*.FLO");
    analysisRun(s);
    EXPECT_TRUE(keyboard.prompts.empty());
    EXPECT_EQ(readFile(dir / "MAIN.FLO").substr(0, 6), " ? 1\r\n");
}

TEST_F(AnalysisRunTest, ABatchRunEndsWithTheErrorOfAFailedWrite) {
    s.run.CommandLineMode = true;
    options().destination = 'F';
    options().outputFileName.assign("/dev/full");
    EXPECT_EQ(runLoop(s), ENOSPC);
    s.run.CommandLineMode = true;
    options().outputFileName.assign("OUT.FLO");
    EXPECT_EQ(runLoop(s), 0);
}

TEST_F(AnalysisRunTest, ABatchRunQuitAtThePromptEndsWithZero) {
    s.run.CommandLineMode = true;
    options().destination = 'F';
    options().outputFileName.assign("OUT.FLO");
    keyboard.push("\x1by");
    keyboard.releaseWhen = nullptr;
    EXPECT_EQ(runLoop(s), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "OUT.FLO"));
}

// Whole interactive sessions: Enter in the menu starts a run in a window over
// the menu; the menu comes back after it.
class InteractiveSessionTest : public AnalysisRunTest {
   protected:
    InteractiveSessionTest() { drawMainMenu(s); }
};

TEST_F(InteractiveSessionTest, QuitAtTheEndOfAnalysisEndsTheProgram) {
    keyboard.push("\r q");  // Enter, a page stop, the end prompt
    EXPECT_EQ(runLoop(s), 0);
    EXPECT_EQ(keyboard.remaining(), 0u);
    EXPECT_EQ(keyboard.readsPastEnd(), 0);
    EXPECT_EQ(screen.rowText(1).substr(0, 10), "Tarvo v3.0");  // the menu is back
}

TEST_F(InteractiveSessionTest, QuitAtAPageStopGoesBackToTheMenu) {
    keyboard.push("\rqQ");  // Enter, Q at the page stop, Q in the menu
    EXPECT_EQ(runLoop(s), 0);
    EXPECT_EQ(keyboard.remaining(), 0u);
    EXPECT_EQ(keyboard.readsPastEnd(), 0);
}

TEST_F(InteractiveSessionTest, AnyOtherKeyAtTheEndGoesBackToTheMenu) {
    keyboard.push("\r x\r q");  // two runs
    EXPECT_EQ(runLoop(s), 0);
    EXPECT_EQ(keyboard.remaining(), 0u);
    EXPECT_EQ(keyboard.readsPastEnd(), 0);
    EXPECT_EQ(countOnScreen("Processing Module:"), 0);
}

}  // namespace
}  // namespace tarvo::testing
