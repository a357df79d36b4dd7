// A command-line run whose input names a directory, in a real 80x25 terminal
// (tmux): the file prompt and the picker come up on the full screen, the
// chosen file is then listed as a command-line run on the terminal's own
// screen, and Esc at the prompt ends the program with the terminal as it was.
// (Without a terminal the same parameters end with " not found.", which the
// fixtures show.)
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/menu_terminal.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

const char* const Program = "STORE 1 TO n\r\nIF n > 0\r\n   ? n\r\nENDIF\r\nRETURN\r\n";

class CommandLinePicker : public ::testing::Test {
   protected:
    void SetUp() override {
        if (!MenuTerminal::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        for (const char* name : {"SUBDIR/ALPHA.PRG", "SUBDIR/BETA.PRG", "SUBDIR/GAMMA.PRG"})
            dir.write(name, Program);
    }
    // tarvo with the arguments, run by a shell that keeps the terminal's modes
    // after tarvo ends (stty.txt), stays a moment, so that the last screen can
    // be read before tmux marks the pane as ended, and exits with tarvo's code.
    std::vector<std::string> withModesKept(const std::string& arguments) const {
        return {"-c", "\"$0\" " + arguments + "; s=$?; stty -a > stty.txt; sleep 2; exit $s", TARVO_BINARY};
    }
    std::string terminalModes() const {
        std::ifstream in(dir.path() + "/stty.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The prompt on the full screen, over the menu.
    void waitForPrompt(MenuTerminal& terminal) const {
        ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) {
            return p.rowText(2) == "dBASE file to process: SUBDIR/*.*" && p.contains("RETURN: Begin Processing");
        })) << terminal.lastCapture().text();
    }
    // Enter at the prompt, then BETA.PRG in the picker.
    void pickBeta(MenuTerminal& terminal) const {
        terminal.press("Enter");
        ASSERT_TRUE(terminal.waitForText("GAMMA.PRG")) << terminal.lastCapture().text();
        terminal.press("Down");
        terminal.press("Enter");
    }

    FixtureRun dir;
};

// The mode is on in stty's listing (it is there without a '-' before it).
bool hasMode(const std::string& modes, const std::string& mode) {
    std::istringstream words(modes);
    for (std::string word; words >> word;)
        if (word == mode) return true;
    return false;
}

TEST_F(CommandLinePicker, TheChosenFileIsListedAsACommandLineRun) {
    // Line numbers only: the whole listing fits on the pane.
    MenuTerminal terminal(dir.path(), withModesKept("SUBDIR L"), "/bin/sh");
    waitForPrompt(terminal);
    pickBeta(terminal);
    ASSERT_TRUE(terminal.waitForText("[END OF ANALYSIS]")) << terminal.lastCapture().text();
    const PaneCapture pane = terminal.lastCapture();
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_EQ(pane.rowText(1), "Tarvo v3.0") << terminal.lastCapture().text();
    EXPECT_EQ(pane.rowText(3), "\xE2\x96\xA0 Module SUBDIR/BETA.PRG") << terminal.lastCapture().text();
    EXPECT_EQ(pane.rowText(8), "   5 \xE2\x97\x84RETURN") << terminal.lastCapture().text();
    EXPECT_FALSE(pane.contains("RETURN: Begin Processing")) << "the full screen is gone";
    EXPECT_FALSE(pane.contains("ALPHA.PRG")) << "nothing of the picker is left standing";
    const std::string modes = terminalModes();
    EXPECT_TRUE(hasMode(modes, "icanon")) << modes;
    EXPECT_TRUE(hasMode(modes, "echo")) << modes;
}

TEST_F(CommandLinePicker, EscAtThePromptEndsWithTheTerminalAsItWas) {
    MenuTerminal terminal(dir.path(), withModesKept("SUBDIR XM"), "/bin/sh");
    waitForPrompt(terminal);
    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitForText("GAMMA.PRG")) << terminal.lastCapture().text();
    terminal.press("Escape");  // the picker gives up: the prompt asks again
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) { return !p.contains("GAMMA.PRG"); }))
        << terminal.lastCapture().text();
    terminal.press("Escape");
    EXPECT_EQ(terminal.waitForExit(), 0);
    terminal.waitFor([](const PaneCapture& p) { return !p.contains("dBASE file to process"); }, 2000);
    EXPECT_FALSE(terminal.lastCapture().contains("dBASE file to process")) << terminal.lastCapture().text();
    EXPECT_FALSE(terminal.lastCapture().contains("Tarvo v3.0")) << "no run, no title";
    const std::string modes = terminalModes();
    EXPECT_TRUE(hasMode(modes, "icanon")) << modes;
    EXPECT_TRUE(hasMode(modes, "echo")) << modes;
    EXPECT_TRUE(hasMode(modes, "isig")) << modes;
}

// O names the print-style file after the input file: after the chosen one, not
// after the pattern (which would create a file named "*.PRN").
TEST_F(CommandLinePicker, OutputPrintStyleIsNamedAfterTheChosenFile) {
    MenuTerminal terminal(dir.path(), {"SUBDIR", "XMO"});
    waitForPrompt(terminal);
    pickBeta(terminal);
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.lastCapture().text();
    std::vector<std::string> inSubdir;
    for (const std::string& name : dir.files())
        if (name.starts_with("SUBDIR/")) inSubdir.push_back(name);
    EXPECT_EQ(inSubdir, (std::vector<std::string>{"SUBDIR/ALPHA.PRG", "SUBDIR/BETA.PRG", "SUBDIR/BETA.PRN",
                                                   "SUBDIR/GAMMA.PRG"}));
}

}  // namespace
}  // namespace tarvo::e2e
