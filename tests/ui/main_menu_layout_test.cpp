// The main menu screen as drawn at start-up: every text at its column and row
// in its colour, the two frames, the divider and the configuration values.
// The colours are set to distinct values first, so a text drawn in the wrong
// one of them shows.
#include "ui/main_menu.h"
#include "ui/main_menu_fixture.h"
#include "ui/main_menu_layout.h"

namespace tarvo::menu_test {
namespace {

// All five colours differ, so a text drawn in any of the others is caught.
constexpr uint8_t Selected = 0x0F, Unselected = 0x07, Panel = 0x02, Frame = 0x0E, Title = 0x7B;

class MainMenuLayout : public MainMenuTest {
protected:
    // The switches mix on and off, so both colours appear among the labels. The reserved-word
    // count of 12 is expected in the configuration panel.
    MainMenuLayout() {
        tarvo::Setup& set = setup();
        set.selectedColor = Selected;
        set.unselectedColor = Unselected;
        set.panelTextColor = Panel;
        set.windowColor = Frame;
        set.windowTitleColor = Title;
        OptionDefaults& o = options();
        o.destination = 'S';
        o.outputFileName.assign("(screen)");
        o.diagramming = 1;
        o.lineNumbers = 1;
        o.controlsOnly = o.errorsOnly = o.suppressComments = 0;
        o.crossReference = 1;
        o.modules = o.wordFixup = o.yourReservedWords = o.nonStopScroll = 0;
        o.commentCondition = 1;
        o.procedureToDisplay.assign("REPORT");
        o.firstLine = 10;
        o.lastLine = 50;
        s.reserved.UserReservedCount = 12;
    }
};

struct Placed {
    int column, row;
    std::string_view text;
    uint8_t attr;
};

// Every cell is filled with '#' in another attribute, so any cell the menu does not clear or draw
// over keeps that junk and fails a check.
TEST_F(MainMenuLayout, EveryTextAtItsPlaceInItsColour) {
    // A screen full of junk first: the menu clears it.
    screen.setTextAttr(0x4E);
    for (int n = 0; n < 25 * 80; ++n) screen.write("#");
    drawMenu();

    const Placed table[] = {
        {1, 1, "Tarvo v3.0", 0x0C},
        {50, 1, "Dialect: Auto   Code page: 437", Unselected},
        {1, 2, "dBASE file to process: ", Unselected},
        {24, 2, "MAIN.PRG", Selected},
        {11, 3, "Output file: ", Unselected},
        {24, 3, "(screen)", Selected},
        {60, 5, " CONFIGURATION ", Title},
        {56, 7, "Indent Count    : ", Panel},
        {56, 8, "Diagram Type    : ", Panel},
        {56, 9, "Reserved Case   : ", Panel},
        {56, 10, "Variables Case  : ", Panel},
        {56, 11, "Printer Port    : ", Panel},
        {56, 12, "Screen Length   : ", Panel},
        {56, 13, "Printer Length  : ", Panel},
        {56, 14, "Printer Width   : ", Panel},
        {56, 15, "File Width      : ", Panel},
        {56, 16, "Module Extension: ", Panel},
        {56, 17, "Print-Style Ext.: ", Panel},
        {56, 18, "Output Extension: ", Panel},
        {56, 19, "X-Ref Extension : ", Panel},
        {56, 20, "Truncate Lines  : ", Panel},
        // The divider's ends; " RESERVED WORDS " covers its 16 blanks.
        {54, 22, "\xC3\xC4\xC4\xC4\xC4", Frame},
        {75, 22, "\xC4\xC4\xC4\xC4\xB4", Frame},
        {59, 22, " RESERVED WORDS ", Title},
        {56, 23, "# Own Reserved  : 12", Panel},
        {7, 5, "-FLOW CONTROLS-", Title},
        {6, 7, "D  Diagramming", Selected},
        {6, 8, "L  Line numbers", Selected},
        {6, 9, "C  Controls only", Unselected},
        {6, 10, "E  Errors only", Unselected},
        {6, 11, "*  Suppress comments", Unselected},
        {6, 12, "=  Proc/Funct:", Unselected},
        {21, 12, "REPORT", Selected},
        {6, 13, "#  Lines 10 to 50", Unselected},
        {32, 5, "-DOCUMENTATION-", Title},
        {30, 7, "X  X-Reference", Selected},
        {30, 8, "M  Modules", Unselected},
        {30, 9, "W  Word fix-up", Unselected},
        {30, 10, "Y  Your reserved", Unselected},
        {30, 11, "&  Comment condition", Selected},
        {6, 15, "-OUTPUT OPTIONS-", Title},
        {6, 17, "S  Screen", Selected},
        {6, 18, "P  Printer", Unselected},
        {6, 19, "F  File", Unselected},
        {6, 20, "O  Output print-style", Unselected},
        {6, 21, "N  Non-stop scroll", Unselected},
        {34, 15, "-ACTIONS-", Title},
        {30, 17, "A  Analyze another", Unselected},
        {30, 18, "I  Install temporary", Unselected},
        {30, 19, "!  Save defaults", Unselected},
        {30, 20, "Q  Quit", Unselected},
        {14, 23, "RETURN:", Selected},
        {22, 23, "Begin Processing", Unselected},
    };
    // Each text is named in its own failure message, so one wrong entry does not hide the others.
    for (const Placed& p : table) EXPECT_TRUE(shows(p.column, p.row, p.text, p.attr)) << p.text;

    // Nothing else on the title rows and the message row.
    EXPECT_EQ(screen.rowText(1), "Tarvo v3.0" + std::string(39, ' ') + "Dialect: Auto   Code page: 437");
    EXPECT_EQ(screen.rowText(2), "dBASE file to process: MAIN.PRG");
    EXPECT_EQ(screen.rowText(3), "          Output file: (screen)");
    EXPECT_EQ(screen.rowText(25), "");
}

// The configuration box's bottom edge is 1 + 24 + 1 = 26 cells, from column 54 to 79. Row 22 is
// left out of the side checks because the divider's ends are drawn there.
TEST_F(MainMenuLayout, FramesOfTheTwoBoxes) {
    drawMenu();
    // Configuration box: single line, 54..79 x 5..24.
    EXPECT_TRUE(shows(54, 5, "\xDA\xC4\xC4\xC4\xC4\xC4", Frame));
    EXPECT_TRUE(shows(75, 5, "\xC4\xC4\xC4\xC4\xBF", Frame));
    EXPECT_TRUE(shows(54, 24, "\xC0" + std::string(24, '\xC4') + "\xD9", Frame));
    for (int row : {6, 7, 20, 21, 23}) {
        EXPECT_TRUE(shows(54, row, "\xB3", Frame)) << row;
        EXPECT_TRUE(shows(79, row, "\xB3", Frame)) << row;
    }
    // Options box: double line, 1..51 x 4..24.
    EXPECT_TRUE(shows(1, 4, "\xC9" + std::string(49, '\xCD') + "\xBB", Frame));
    EXPECT_TRUE(shows(1, 24, "\xC8" + std::string(49, '\xCD') + "\xBC", Frame));
    for (int row = 5; row <= 23; ++row) {
        EXPECT_TRUE(shows(1, row, "\xBA", Frame)) << row;
        EXPECT_TRUE(shows(51, row, "\xBA", Frame)) << row;
    }
}

// The labels start at column 56 and are 18 wide, so each value starts at 56 + 18 = 74.
TEST_F(MainMenuLayout, ConfigurationValuesBesideTheirLabels) {
    setup().panelTextColor = Panel;
    drawMenu();
    // The factory values, shown by the configuration panel at column 74.
    EXPECT_TRUE(shows(74, 7, "3", Panel));
    EXPECT_TRUE(shows(74, 12, "25", Panel));
    EXPECT_TRUE(shows(74, 16, "PRG", Panel));
    EXPECT_TRUE(shows(74, 19, "XRF", Panel));
}

// A last line of 0 is drawn as END. Destination 'O' selects the print-style item and deselects
// Screen.
TEST_F(MainMenuLayout, WholeRangeReadsToEndAndDestinationPicksItsItem) {
    options().firstLine = 1;
    options().lastLine = 0;
    options().destination = 'O';
    options().outputFileName.assign("MAIN.PRN");
    drawMenu();
    EXPECT_TRUE(shows(6, 13, "#  Lines 1 to END", Unselected));
    EXPECT_TRUE(shows(6, 17, "S  Screen", Unselected));
    EXPECT_TRUE(shows(6, 20, "O  Output print-style", Selected));
    EXPECT_TRUE(shows(24, 3, "MAIN.PRN", Selected));
}

// "Dialect: Clipper   Code page: auto/866" is 38 characters, and starting at column 42 it ends at
// column 79. The default 30-character text starts at column 50 and also ends at 79, so the text is
// placed by its end, and column 80 stays blank.
TEST_F(MainMenuLayout, DialectAndCodePageOfTheRunEndUnderTheConfigurationBox) {
    Extras& settings = s.run.extensions.settings;  // as the long options leave them
    settings.dialect = DialectClipper;
    Extras::setName(settings.codepage, "auto");
    Extras::setName(settings.codepageFallback, "866");
    drawMenu();
    EXPECT_TRUE(shows(42, 1, "Dialect: Clipper   Code page: auto/866", Unselected));
    EXPECT_EQ(screen.cell(80, 1).ch, ' ');
}

// Each text puts three blanks between the dialect and the code page. Only the "auto" case has a
// fallback other than 437, and only it shows a slash and the fallback.
TEST(MainMenuSourceSettings, TextOfEachDialectAndPage) {
    struct Case {
        char dialect;
        std::string_view page, fallback, text;
    } cases[] = {
        {DialectAuto, "437", "437", "Dialect: Auto   Code page: 437"},
        {DialectDbase, "850", "437", "Dialect: dBASE   Code page: 850"},
        {DialectClipper, "utf-8", "437", "Dialect: Clipper   Code page: utf-8"},
        {DialectFoxPro, "auto", "852", "Dialect: FoxPro   Code page: auto/852"},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh factory settings, so no field carries over from the case
        // before.
        Extras settings = factoryExtras();
        settings.dialect = c.dialect;
        Extras::setName(settings.codepage, c.page);
        Extras::setName(settings.codepageFallback, c.fallback);
        EXPECT_EQ(sourceSettingsText(settings), c.text);
    }
}

// This is a plain TEST without the fixture, so it saves and restores setup and options itself.
// toggleOption flips the flag and returns the colour for its new value. destinationColor compares
// its argument with the destination stored in the options.
TEST(MainMenuColours, SwitchesAndDestinations) {
    const tarvo::Setup savedSetup = setup();
    const OptionDefaults savedOptions = options();
    setup().selectedColor = Selected;
    setup().unselectedColor = Unselected;
    EXPECT_EQ(optionColor(1), Selected);
    EXPECT_EQ(optionColor(0), Unselected);
    uint8_t flag = 0;
    EXPECT_EQ(toggleOption(flag), Selected);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(toggleOption(flag), Unselected);
    EXPECT_EQ(flag, 0);
    options().destination = 'F';
    EXPECT_EQ(destinationColor('F'), Selected);
    EXPECT_EQ(destinationColor('S'), Unselected);
    setup() = savedSetup;
    options() = savedOptions;
}

}  // namespace
}  // namespace tarvo::menu_test
