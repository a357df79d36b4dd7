// The file picker in a real 80x25 terminal (tmux) on a folder of programs as
// a Linux user has them: names in mixed case are listed among the others in
// name order, a folder typed at "A  Analyze another" lists its programs, a
// long path stays inside its field, and a run on the chosen file comes back
// to the menu.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "e2e/menu_terminal.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

const char* const Program = "STORE 1 TO n\r\nIF n > 0\r\n   ? n\r\nENDIF\r\nRETURN\r\n";

class MenuFilePicker : public ::testing::Test {
   protected:
    void SetUp() override {
        if (!MenuTerminal::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        for (const char* name : {"ALPHA.PRG", "beta.prg", "MAIN.PRG", "Zeta.prg"})
            dir.write(name, Program);
        dir.write("DATA.DBF", "not a program");
    }
    FixtureRun dir;
};

bool menuShown(const PaneCapture& pane) {
    return pane.find(23, "RETURN: Begin Processing") != 0;
}

TEST_F(MenuFilePicker, MixedCaseNamesAreListedInNameOrderAndAFolderListsItsPrograms) {
    MenuTerminal terminal(dir.path(), {});
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) { return p.find(2, "*.PRG") == 24; }))
        << terminal.lastCapture().text();
    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitForText("Zeta.prg")) << terminal.lastCapture().text();
    const PaneCapture list = terminal.lastCapture();
    EXPECT_EQ(list.find(5, "ALPHA.PRG"), 3) << terminal.lastCapture().text();
    EXPECT_EQ(list.find(6, "beta.prg"), 3) << terminal.lastCapture().text();
    EXPECT_EQ(list.find(7, "MAIN.PRG"), 3) << terminal.lastCapture().text();
    EXPECT_EQ(list.find(8, "Zeta.prg"), 3) << terminal.lastCapture().text();
    EXPECT_FALSE(list.contains("DATA.DBF"));

    terminal.type("b");
    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) {
        return menuShown(p) && p.rowText(2) == "dBASE file to process: beta.prg";
    })) << terminal.lastCapture().text();

    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitForText("[END OF ANALYSIS]")) << terminal.lastCapture().text();
    EXPECT_TRUE(terminal.lastCapture().contains("STORE 1 TO n")) << terminal.lastCapture().text();
    terminal.type(" ");
    ASSERT_TRUE(terminal.waitFor(menuShown)) << terminal.lastCapture().text();

    // A folder typed alone: its programs are listed.
    ASSERT_EQ(mkdir((dir.path() + "/old").c_str(), 0755), 0);
    dir.write("old/OLDMAIN.PRG", Program);
    dir.write("old/OLDSUB.PRG", Program);
    terminal.type("a");
    terminal.type("old");
    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitForText("OLDSUB.PRG")) << terminal.lastCapture().text();
    terminal.press("Down");
    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) {
        return menuShown(p) && p.rowText(2) == "dBASE file to process: OLD/OLDSUB.PRG";
    })) << terminal.lastCapture().text();

    terminal.type("q");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

TEST_F(MenuFilePicker, ALongPathStaysInsideItsField) {
    std::string path = dir.path();
    for (const char* folder : {"/a-folder-with-a-rather-long-name", "/and-another-long-one-below"}) {
        path += folder;
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    path += "/MAIN.PRG";
    dir.write(path.substr(dir.path().size() + 1), Program);
    MenuTerminal terminal(dir.path(), {path});
    ASSERT_TRUE(terminal.waitFor(menuShown)) << terminal.lastCapture().text();
    const PaneCapture pane = terminal.lastCapture();
    EXPECT_EQ(pane.rowText(3), "          Output file: (screen)") << terminal.lastCapture().text();
    EXPECT_EQ(pane.find(2, "~"), 24) << terminal.lastCapture().text();
    EXPECT_EQ(pane.find(2, "ANOTHER-LONG-ONE-BELOW/MAIN.PRG"), 43) << terminal.lastCapture().text();
    terminal.type("q");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

}  // namespace
}  // namespace tarvo::e2e
