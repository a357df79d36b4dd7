// The main menu in a real 80x25 terminal (tmux): the menu as drawn, a switch
// redrawn in its new colour, Enter running the analysis over the menu and the
// menu coming back unchanged, the start without a file, and Q ending the
// program with a cleared screen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>

#include "e2e/menu_terminal.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

const char* const SmallProgram =
    "* A small program for the menu tests\r\n"
    "SET TALK OFF\r\n"
    "STORE 0 TO total\r\n"
    "DO WHILE total < 3\r\n"
    "   total = total + 1\r\n"
    "ENDDO\r\n"
    "RETURN\r\n";

class MenuSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MenuTerminal::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        dir.write("MAIN.PRG", SmallProgram);
    }
    FixtureRun dir;
};

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool menuShown(const PaneCapture& pane) { return pane.find(23, "RETURN: Begin Processing") != 0; }

TEST_F(MenuSession, MenuIsDrawnAndASwitchIsRedrawnInItsNewColour) {
    MenuTerminal terminal(dir.path(), {"MAIN.PRG"});
    ASSERT_TRUE(terminal.waitFor(menuShown)) << terminal.lastCapture().text();
    PaneCapture pane = terminal.lastCapture();
    EXPECT_EQ(pane.rowText(1), "Tarvo v3.0" + std::string(39, ' ') + "Dialect: Auto   Code page: 437");
    EXPECT_EQ(pane.rowText(2), "dBASE file to process: MAIN.PRG");
    EXPECT_EQ(pane.rowText(3), "          Output file: (screen)");
    EXPECT_EQ(pane.find(4, "╔═"), 1);
    EXPECT_EQ(pane.find(5, "┌───── CONFIGURATION ────┐"), 54);
    EXPECT_EQ(pane.find(7, "D  Diagramming"), 6);
    EXPECT_EQ(pane.find(7, "X  X-Reference"), 30);
    EXPECT_EQ(pane.find(20, "O  Output print-style"), 6);
    EXPECT_EQ(pane.find(20, "Q  Quit"), 30);
    EXPECT_EQ(pane.find(22, "├──── RESERVED WORDS ────┤"), 54);
    EXPECT_EQ(pane.find(24, "╚═"), 1);

    // "RETURN:" is drawn in the selected colour, "Begin Processing" in the
    // unselected one; diagramming is on by default and cross-reference off.
    const PaneCell selected = pane.cell(14, 23), unselected = pane.cell(22, 23);
    ASSERT_FALSE(selected.sameColours(unselected));
    EXPECT_TRUE(pane.cell(6, 7).sameColours(selected));
    EXPECT_TRUE(pane.cell(30, 7).sameColours(unselected));

    terminal.type("d");
    ASSERT_TRUE(terminal.waitFor([&](const PaneCapture& p) { return p.cell(6, 7).sameColours(unselected); }))
        << "D  Diagramming not redrawn as off";
    terminal.type("x");
    ASSERT_TRUE(terminal.waitFor([&](const PaneCapture& p) { return p.cell(30, 7).sameColours(selected); }))
        << "X  X-Reference not redrawn as on";
    terminal.type("q");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

// The same characters in the same colours and attributes everywhere.
bool sameLook(const PaneCapture& a, const PaneCapture& b) {
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            if (a.cell(column, row).glyph != b.cell(column, row).glyph ||
                !a.cell(column, row).sameColours(b.cell(column, row)))
                return false;
    return true;
}

TEST_F(MenuSession, NoColorGivesTheLookOfATerminalWithoutColours) {
    // The same menu under NO_COLOR and on a vt100, which has no colours,
    // each taken once it has been drawn completely (two captures alike).
    auto menuLook = [&](const std::string& variable) {
        MenuTerminal terminal(dir.path(), {variable, TARVO_BINARY, "MAIN.PRG"}, "/usr/bin/env");
        std::optional<PaneCapture> before;
        EXPECT_TRUE(terminal.waitFor([&](const PaneCapture& p) {
            const bool settled = menuShown(p) && before && sameLook(*before, p);
            before = p;
            return settled;
        })) << variable << "\n" << terminal.lastCapture().text();
        const PaneCapture pane = terminal.lastCapture();
        terminal.type("q");
        EXPECT_EQ(terminal.waitForExit(), 0) << variable;
        return pane;
    };
    const PaneCapture noColour = menuLook("NO_COLOR=1"), vt100 = menuLook("TERM=vt100");
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const PaneCell& cell = noColour.cell(column, row);
            EXPECT_EQ(cell.foreground, -1) << column << "," << row;
            EXPECT_EQ(cell.background, -1) << column << "," << row;
            EXPECT_TRUE(cell.sameColours(vt100.cell(column, row))) << column << "," << row;
        }
    }
    // The selected items still stand out.
    EXPECT_FALSE(noColour.cell(14, 23).sameColours(noColour.cell(22, 23)));
}

TEST_F(MenuSession, MenuShowsTheDialectAndCodePageTheLongOptionsGive) {
    MenuTerminal terminal(dir.path(), {"--dialect=foxpro", "--codepage=auto", "--codepage-fallback=866", "MAIN.PRG"});
    ASSERT_TRUE(terminal.waitFor(menuShown)) << terminal.lastCapture().text();
    EXPECT_EQ(terminal.lastCapture().find(1, "Dialect: FoxPro   Code page: auto/866"), 43);
    EXPECT_EQ(terminal.lastCapture().find(2, "MAIN.PRG"), 24);
    terminal.type("q");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

TEST_F(MenuSession, EnterRunsTheAnalysisAndTheMenuComesBack) {
    MenuTerminal terminal(dir.path(), {"MAIN.PRG"});
    ASSERT_TRUE(terminal.waitFor(menuShown)) << terminal.lastCapture().text();
    terminal.type("x");  // a setting changed before the run stays after it
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) { return p.cell(30, 7).sameColours(p.cell(14, 23)); }));
    const PaneCapture before = terminal.lastCapture();

    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitForText("[END OF ANALYSIS]")) << terminal.lastCapture().text();
    const PaneCapture run = terminal.lastCapture();
    EXPECT_TRUE(run.contains("STORE 0 TO total")) << terminal.lastCapture().text();
    EXPECT_EQ(run.find(25, "Processing Module:"), 18);
    EXPECT_FALSE(run.contains("Begin Processing"));

    terminal.type(" ");  // any key other than Q goes back to the menu
    ASSERT_TRUE(terminal.waitFor(menuShown)) << terminal.lastCapture().text();
    const PaneCapture after = terminal.lastCapture();
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(after.rowText(row), before.rowText(row)) << "row " << row;
        for (int column = 1; column <= 80; ++column)
            ASSERT_TRUE(after.cell(column, row).sameColours(before.cell(column, row)))
                << "colour at (" << column << ", " << row << ")";
    }
    terminal.type("q");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

TEST_F(MenuSession, WithoutAFileTheStartAsksForOneThroughThePicker) {
    dir.write("ALPHA.PRG", SmallProgram);
    MenuTerminal terminal(dir.path(), {});
    // The entry shows the pattern; Enter on it lists both programs.
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) { return p.find(2, "*.PRG") == 24; }))
        << terminal.lastCapture().text();
    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitForText("MAIN.PRG ")) << terminal.lastCapture().text();
    EXPECT_TRUE(terminal.lastCapture().contains("ALPHA.PRG")) << terminal.lastCapture().text();
    terminal.press("Down");
    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) {
        return p.rowText(2) == "dBASE file to process: MAIN.PRG" && menuShown(p);
    })) << terminal.lastCapture().text();
    terminal.press("Escape");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

TEST_F(MenuSession, QEndsTheProgramWithAClearedScreen) {
    MenuTerminal terminal(dir.path(), {"MAIN.PRG"});
    ASSERT_TRUE(terminal.waitFor(menuShown)) << terminal.lastCapture().text();
    terminal.type("Q");
    ASSERT_EQ(terminal.waitForExit(), 0);
    // Nothing of the menu is left; the last row may hold tmux's own note
    // about the ended pane.
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) {
        for (int row = 1; row <= 23; ++row)
            if (!p.rowText(row).empty()) return false;
        return true;
    })) << terminal.lastCapture().text();
}

TEST_F(MenuSession, SaveDefaultsIntoTheRunningProgramChangesOnlyTheOptions) {
    // A copy of tarvo that saves into itself: Enter at the preset name.
    const std::string original = readWholeFile(TARVO_BINARY);
    const std::string copy = dir.path() + "/tarvo-copy";
    {
        std::ofstream(copy, std::ios::binary) << original;
    }
    ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
    {
        MenuTerminal terminal(dir.path(), {"MAIN.PRG"}, copy);
        ASSERT_TRUE(terminal.waitFor(menuShown)) << terminal.lastCapture().text();
        terminal.type("x");
        terminal.type("!");
        ASSERT_TRUE(terminal.waitForText("Name of file to modify (include path):")) << terminal.lastCapture().text();
        EXPECT_TRUE(terminal.lastCapture().contains("tarvo-copy")) << terminal.lastCapture().text();
        terminal.press("Enter");
        ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) { return p.rowText(25).empty(); }))
            << terminal.lastCapture().text();
        terminal.type("q");
        ASSERT_EQ(terminal.waitForExit(), 0);
    }
    // Only bytes inside OptionDefaults changed: one byte, X on.
    const std::string saved = readWholeFile(copy);
    ASSERT_EQ(saved.size(), original.size());
    const size_t tag = original.find("TARVO:OPTDEFS:V3");
    ASSERT_NE(tag, std::string::npos);
    std::vector<size_t> changed;
    for (size_t i = 0; i < saved.size(); ++i)
        if (saved[i] != original[i]) changed.push_back(i);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], tag + 16 + 6) << "the crossReference byte";

    // The copy starts with X-Reference on.
    MenuTerminal again(dir.path(), {"MAIN.PRG"}, copy);
    ASSERT_TRUE(again.waitFor(menuShown)) << again.lastCapture().text();
    EXPECT_TRUE(again.lastCapture().cell(30, 7).sameColours(again.lastCapture().cell(14, 23)));
    again.type("q");
    EXPECT_EQ(again.waitForExit(), 0);
}

TEST_F(MenuSession, ASecondSaveOffersTheProgramFileAgain) {
    // The first save replaces the running program's file by a patched copy;
    // the second must still offer (and save into) the program's own path.
    const std::string copy = dir.path() + "/tarvo-copy";
    {
        std::ofstream(copy, std::ios::binary) << readWholeFile(TARVO_BINARY);
    }
    ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
    MenuTerminal terminal(dir.path(), {"MAIN.PRG"}, copy);
    ASSERT_TRUE(terminal.waitFor(menuShown)) << terminal.lastCapture().text();
    std::string offered[2];
    for (std::string& preset : offered) {
        terminal.type(&preset == offered ? "x" : "d");  // a change, so that each save writes
        terminal.type("!");
        // Once the field is drawn too: the program file's name has "tarvo" in it.
        ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) {
            return p.rowText(25).starts_with("Name of file to modify (include path): ") &&
                   p.rowText(25).find("tarvo") != std::string::npos;
        })) << terminal.lastCapture().text();
        preset = terminal.lastCapture().rowText(25);
        terminal.press("Enter");
        ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) { return p.rowText(25).empty(); }))
            << terminal.lastCapture().text();
    }
    terminal.type("q");
    ASSERT_EQ(terminal.waitForExit(), 0);
    EXPECT_NE(offered[0].find("tarvo-copy"), std::string::npos) << offered[0];
    EXPECT_EQ(offered[1], offered[0]);

    // Both saves went into the copy: it starts with X-Reference on and Diagramming off.
    MenuTerminal again(dir.path(), {"MAIN.PRG"}, copy);
    ASSERT_TRUE(again.waitFor(menuShown)) << again.lastCapture().text();
    const PaneCapture& pane = again.lastCapture();
    EXPECT_TRUE(pane.cell(30, 7).sameColours(pane.cell(14, 23))) << "X-Reference on";
    EXPECT_TRUE(pane.cell(6, 7).sameColours(pane.cell(22, 23))) << "Diagramming off";
    again.type("q");
    EXPECT_EQ(again.waitForExit(), 0);
}

}  // namespace
}  // namespace tarvo::e2e
