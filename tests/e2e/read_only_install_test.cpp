// A program installed for the whole system is read-only for its users: the
// menu's "!  Save defaults" and the configuration program refuse to save and
// say how to save into a copy of one's own. The program is placed as root
// installs it (root-owned, mode 0755) and run in a real 80x25 terminal (tmux)
// as the user "nobody".
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e/menu_terminal.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* Nobody = "65534";

class ReadOnlyInstall : public ::testing::Test {
   protected:
    void SetUp() override {
        if (!MenuTerminal::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        if (geteuid() != 0) GTEST_SKIP() << "placing a program that its user may not write needs root";
        // A short path, so that the menu's one message row can show the whole copy command.
        std::string pattern = "/tmp/tvXXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
        program = directory + "/tarvo";
        fs::copy_file(TARVO_BINARY, program);
        ASSERT_EQ(chmod(program.c_str(), 0755), 0);
        FixtureRun source;
        source.write("MAIN.PRG", "STORE 0 TO total\r\nRETURN\r\n");
        fs::copy_file(source.path() + "/MAIN.PRG", directory + "/MAIN.PRG");
        original = fs::file_size(program);
    }
    void TearDown() override {
        if (!directory.empty()) fs::remove_all(directory);
    }
    // tarvo run as the user nobody.
    std::vector<std::string> asNobody(const std::string& parameter) const {
        return {std::string("--reuid=") + Nobody, std::string("--regid=") + Nobody, "--clear-groups", program,
                parameter};
    }
    void expectProgramUnchanged() const {
        EXPECT_EQ(fs::file_size(program), original);
        for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "tarvo" || name == "MAIN.PRG" || name.starts_with(".menu-"))
                << name << " was left beside the program";
        }
    }

    std::string directory, program;
    std::uintmax_t original = 0;
};

TEST_F(ReadOnlyInstall, SaveDefaultsNamesTheCopyCommand) {
    MenuTerminal terminal(directory, asNobody("MAIN.PRG"), "/usr/bin/setpriv");
    ASSERT_TRUE(terminal.waitForText("RETURN: Begin Processing")) << terminal.lastCapture().text();
    terminal.type("!");
    ASSERT_TRUE(terminal.waitForText("Name of file to modify (include path): " + program))
        << terminal.lastCapture().text();
    terminal.press("Enter");
    const std::string advice = "Read-only; use a copy: install -Dt ~/bin " + program + "--Press any key";
    ASSERT_TRUE(terminal.waitFor([&](const PaneCapture& p) { return p.rowText(25) == advice; }))
        << terminal.lastCapture().text();
    terminal.type("q");  // the key that ends the message is the next menu key
    EXPECT_EQ(terminal.waitForExit(), 0);
    expectProgramUnchanged();
}

TEST_F(ReadOnlyInstall, ConfigurationProgramExplainsHowToConfigureACopy) {
    MenuTerminal terminal(directory, asNobody("c"), "/usr/bin/setpriv");
    ASSERT_TRUE(terminal.waitForText("Name of file to modify (include path): " + program))
        << terminal.lastCapture().text();
    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitForText("Your Choice:")) << terminal.lastCapture().text();
    terminal.type("5");
    ASSERT_TRUE(terminal.waitForText("~/bin/tarvo C")) << terminal.lastCapture().text();
    const PaneCapture& pane = terminal.lastCapture();
    // The last screen stays on the terminal after the end, scrolled by tmux's
    // own last line: the rows are found by the refusal's.
    const std::string refusal = program + " is read-only; the settings were not saved";
    int row = 1;
    while (row < pane.rows() && pane.rowText(row) != refusal) ++row;
    EXPECT_EQ(pane.rowText(row), refusal) << terminal.lastCapture().text();
    EXPECT_EQ(pane.rowText(row + 1), "To keep your own settings, configure a copy of the program:");
    EXPECT_EQ(pane.rowText(row + 2), "  install -Dt ~/bin " + program);
    EXPECT_EQ(pane.rowText(row + 3), "  ~/bin/tarvo C");
    EXPECT_EQ(terminal.waitForExit(), 1);
    expectProgramUnchanged();
}

}  // namespace
}  // namespace tarvo::e2e
