// The configuration program and the fatal error report in a real 80x25
// terminal (tmux): "tarvo c" configures a copy of the program, which then
// starts with the new settings; a fault (SIGSEGV sent to tarvo) shows the
// report and leaves the terminal usable; SIGTERM ends in order.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/menu_terminal.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

namespace fs = std::filesystem;

class UiTerminal : public ::testing::Test {
   protected:
    void SetUp() override {
        if (!MenuTerminal::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        dir.write("MAIN.PRG", "STORE 0 TO total\r\nRETURN\r\n");
        copy = dir.path() + "/tarvo";
        fs::copy_file(TARVO_BINARY, copy);
    }
    // tarvo run by a shell that keeps its process id and, after tarvo ends,
    // the terminal's modes; the shell stays a moment, so that the last screen
    // can be read before tmux marks the pane as ended, and exits with tarvo's code.
    // (An inner shell writes its id and becomes tarvo, so tarvo stays in the
    // terminal's foreground.)
    std::vector<std::string> wrapped(const std::string& arguments) const {
        return {"-c",
                "sh -c 'echo $$ > tarvo.pid; exec \"$0\" \"$@\"' \"$0\" " + arguments +
                    "; s=$?; stty -a > stty.txt; sleep 2; exit $s",
                copy};
    }
    int tarvoPid() const {
        for (int i = 0; i < 100; ++i) {
            std::ifstream in(dir.path() + "/tarvo.pid");
            int pid = 0;
            if (in >> pid && pid > 0) return pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }
    std::string terminalModes() const {
        for (int i = 0; i < 100; ++i) {
            std::ifstream in(dir.path() + "/stty.txt");
            std::stringstream text;
            text << in.rdbuf();
            if (!text.str().empty()) return text.str();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }

    FixtureRun dir;
    std::string copy;
};

// The mode is on in stty's listing (it is there without a '-' before it).
bool hasMode(const std::string& modes, const std::string& mode) {
    std::istringstream words(modes);
    for (std::string word; words >> word;)
        if (word == mode) return true;
    return false;
}

TEST_F(UiTerminal, ConfigurationProgramSavesIntoACopyThatStartsWithIt) {
    {
        MenuTerminal terminal(dir.path(), wrapped("c"), "/bin/sh");
        ASSERT_TRUE(terminal.waitForText("Name of file to modify (include path): " + copy))
            << terminal.lastCapture().text();
        terminal.press("Enter");
        ASSERT_TRUE(terminal.waitForText("Your Choice:")) << terminal.lastCapture().text();
        EXPECT_EQ(terminal.lastCapture().rowText(3), "1 - Configure Miscellaneous settings");
        terminal.type("1");
        ASSERT_TRUE(terminal.waitForText("Number of spaces to use for indentation"))
            << terminal.lastCapture().text();
        terminal.press("Enter");
        terminal.press("Enter");
        terminal.type("5");
        terminal.press("PgDn");
        ASSERT_TRUE(terminal.waitForText("Your Choice:")) << terminal.lastCapture().text();
        terminal.type("5");
        // The last message stays on the screen after the end.
        ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) {
            return p.rowText(1) == "Saving Configuration. . .";
        })) << terminal.lastCapture().text();
        EXPECT_EQ(terminal.waitForExit(), 0);
    }
    // The copy's configuration panel shows the saved indentation.
    MenuTerminal terminal(dir.path(), {"MAIN.PRG"}, copy);
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) {
        return p.find(7, "Indent Count    : 5") == 56;
    })) << terminal.lastCapture().text();
    terminal.type("q");
    EXPECT_EQ(terminal.waitForExit(), 0);

    // The program that was built is unchanged.
    MenuTerminal original(dir.path(), {"MAIN.PRG"});
    ASSERT_TRUE(original.waitFor([](const PaneCapture& p) {
        return p.find(7, "Indent Count    : 3") == 56;
    })) << original.lastCapture().text();
    original.type("q");
    EXPECT_EQ(original.waitForExit(), 0);
}

TEST_F(UiTerminal, EscAtTheConfigurationFilePromptEndsAtOnce) {
    MenuTerminal terminal(dir.path(), {"c"}, copy);
    ASSERT_TRUE(terminal.waitForText("Name of file to modify")) << terminal.lastCapture().text();
    terminal.press("Escape");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

TEST_F(UiTerminal, FaultShowsTheReportAndLeavesTheTerminalUsable) {
    MenuTerminal terminal(dir.path(), wrapped("MAIN.PRG"), "/bin/sh");
    ASSERT_TRUE(terminal.waitForText("RETURN: Begin Processing")) << terminal.lastCapture().text();
    const int pid = tarvoPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGSEGV), 0);
    ASSERT_TRUE(terminal.waitForText("Tarvo v3.0 error 216 at")) << terminal.lastCapture().text();
    const PaneCapture& pane = terminal.lastCapture();
    EXPECT_EQ(pane.rowText(1).substr(0, 28), "■ Tarvo v3.0 error 216 at ");
    EXPECT_EQ(pane.rowText(6), "message and send it to:");
    EXPECT_FALSE(pane.contains("RETURN: Begin Processing")) << "the menu is cleared away";
    EXPECT_EQ(terminal.waitForExit(), 216);
    const std::string modes = terminalModes();
    EXPECT_TRUE(hasMode(modes, "icanon")) << modes;
    EXPECT_TRUE(hasMode(modes, "echo")) << modes;
    EXPECT_TRUE(hasMode(modes, "isig")) << modes;
}

TEST_F(UiTerminal, TerminateEndsInOrderWithoutReport) {
    MenuTerminal terminal(dir.path(), wrapped("MAIN.PRG"), "/bin/sh");
    ASSERT_TRUE(terminal.waitForText("RETURN: Begin Processing")) << terminal.lastCapture().text();
    const int pid = tarvoPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(terminal.waitForExit(), 143);
    const std::string modes = terminalModes();
    EXPECT_TRUE(hasMode(modes, "icanon")) << modes;
    EXPECT_TRUE(hasMode(modes, "echo")) << modes;
    terminal.waitFor([](const PaneCapture& p) { return !p.contains("RETURN: Begin Processing"); },
                     2000);
    EXPECT_FALSE(terminal.lastCapture().contains("error")) << terminal.lastCapture().text();
}

TEST_F(UiTerminal, CtrlCDoesNotStopTheMenu) {
    MenuTerminal terminal(dir.path(), {"MAIN.PRG"}, copy);
    ASSERT_TRUE(terminal.waitForText("RETURN: Begin Processing")) << terminal.lastCapture().text();
    terminal.press("C-c");
    terminal.type("x");
    const int xColumn = 30, xRow = 7;
    const PaneCell before = terminal.lastCapture().cell(xColumn, xRow);
    ASSERT_TRUE(terminal.waitFor([&](const PaneCapture& p) {
        return !p.cell(xColumn, xRow).sameColours(before);
    })) << "the menu stopped taking keys after Ctrl-C";
    terminal.type("q");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

}  // namespace
}  // namespace tarvo::e2e
