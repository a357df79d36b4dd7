// The main menu's keys: every switch with its redraw in the new colour, the
// couplings of errors-only with the four listing switches and of Modules with
// the line range, the procedure and line-range fields, the destinations, the
// keys that end the menu and those that do nothing.
#include "ui/main_menu_fixture.h"
#include "ui/main_menu.h"

#include <cstdlib>
#include <cstring>

namespace tarvo::menu_test {
namespace {

// The two colours differ, so a label redrawn in the wrong colour fails the attribute check.
constexpr uint8_t Selected = 0x0F, Unselected = 0x07;

class MainMenuKeys : public MainMenuTest {
protected:
    // Every switch starts off, the range starts at 1 to END, the procedure name is empty and
    // output goes to the screen. The menu is drawn last, so each test starts from a known screen
    // as well as known options.
    MainMenuKeys() {
        setup().selectedColor = Selected;
        setup().unselectedColor = Unselected;
        OptionDefaults& o = options();
        o.destination = 'S';
        o.outputFileName.assign("(screen)");
        o.diagramming = o.lineNumbers = o.controlsOnly = o.errorsOnly = o.suppressComments = 0;
        o.crossReference = o.modules = o.wordFixup = o.yourReservedWords = o.commentCondition = 0;
        o.nonStopScroll = 0;
        o.procedureToDisplay.assign("");
        o.firstLine = 1;
        o.lastLine = 0;
        drawMenu();
    }
    uint8_t colourOf(bool on) const { return on ? Selected : Unselected; }
};

// Each entry gives the key, a pointer to the option byte it flips, and where the label is drawn
// and what it reads.
struct SwitchItem {
    char key;
    uint8_t OptionDefaults::*flag;
    int column, row;
    std::string_view text;
};

const SwitchItem Switches[] = {
    {'D', &OptionDefaults::diagramming, 6, 7, "D  Diagramming"},
    {'L', &OptionDefaults::lineNumbers, 6, 8, "L  Line numbers"},
    {'C', &OptionDefaults::controlsOnly, 6, 9, "C  Controls only"},
    {'E', &OptionDefaults::errorsOnly, 6, 10, "E  Errors only"},
    {'*', &OptionDefaults::suppressComments, 6, 11, "*  Suppress comments"},
    {'X', &OptionDefaults::crossReference, 30, 7, "X  X-Reference"},
    {'M', &OptionDefaults::modules, 30, 8, "M  Modules"},
    {'W', &OptionDefaults::wordFixup, 30, 9, "W  Word fix-up"},
    {'Y', &OptionDefaults::yourReservedWords, 30, 10, "Y  Your reserved"},
    {'&', &OptionDefaults::commentCondition, 30, 11, "&  Comment condition"},
    {'N', &OptionDefaults::nonStopScroll, 6, 21, "N  Non-stop scroll"},
};

// The upper-case key turns the flag on from the fixture's 0, and the lower-case key turns it off
// again. Only letters are lowered, so '*' and '&' are simply pressed twice. Each run ends with Q,
// which runMenu returns.
TEST_F(MainMenuKeys, EachSwitchTurnsOnAndOffAndIsRedrawnInItsColour) {
    for (const SwitchItem& item : Switches) {
        const char lower = char(item.key >= 'A' && item.key <= 'Z' ? item.key - 'A' + 'a' : item.key);
        EXPECT_EQ(runMenu(std::string(1, item.key) + "Q"), 'Q');
        EXPECT_EQ(options().*item.flag, 1) << item.text;
        EXPECT_TRUE(shows(item.column, item.row, item.text, Selected));
        // Lower case works the same.
        runMenu(std::string(1, lower) + "Q");
        EXPECT_EQ(options().*item.flag, 0) << item.text;
        EXPECT_TRUE(shows(item.column, item.row, item.text, Unselected));
    }
}

// All four listing switches are set first, so pressing E has something to clear. Each switch must
// also be redrawn in the unselected colour.
TEST_F(MainMenuKeys, ErrorsOnlyTurnsTheFourListingSwitchesOff) {
    OptionDefaults& o = options();
    o.diagramming = o.lineNumbers = o.controlsOnly = o.suppressComments = 1;
    runMenu("EQ");
    EXPECT_EQ(o.errorsOnly, 1);
    for (auto flag : {&OptionDefaults::diagramming, &OptionDefaults::lineNumbers, &OptionDefaults::controlsOnly,
                      &OptionDefaults::suppressComments})
        EXPECT_EQ(o.*flag, 0);
    EXPECT_TRUE(shows(6, 7, "D  Diagramming", Unselected));
    EXPECT_TRUE(shows(6, 8, "L  Line numbers", Unselected));
    EXPECT_TRUE(shows(6, 9, "C  Controls only", Unselected));
    EXPECT_TRUE(shows(6, 11, "*  Suppress comments", Unselected));
    EXPECT_TRUE(shows(6, 10, "E  Errors only", Selected));

    // E again: errors-only off, the four stay off.
    runMenu("EQ");
    EXPECT_EQ(o.errorsOnly, 0);
    EXPECT_EQ(o.diagramming + o.lineNumbers + o.controlsOnly + o.suppressComments, 0);
    EXPECT_TRUE(shows(6, 10, "E  Errors only", Unselected));
}

// Only D, L, C and * are tested here. errorsOnly is set again before each key because the previous
// key cleared it. Each switch must flip from its own earlier value, not just turn on.
TEST_F(MainMenuKeys, AnyOfTheFourListingSwitchesEndsErrorsOnly) {
    for (const SwitchItem& item : Switches) {
        if (std::string_view("DLC*").find(item.key) == std::string_view::npos) continue;
        options().errorsOnly = 1;
        const uint8_t before = options().*item.flag;
        runMenu(std::string(1, item.key) + "Q");
        EXPECT_EQ(options().errorsOnly, 0) << item.text;
        EXPECT_TRUE(shows(6, 10, "E  Errors only", Unselected));
        EXPECT_EQ(options().*item.flag, before ? 0 : 1) << item.text;
    }
    // The other switches leave errors-only alone.
    options().errorsOnly = 1;
    // X stands for the switches outside the four, and pressing it leaves errorsOnly at 1.
    runMenu("XQ");
    EXPECT_EQ(options().errorsOnly, 1);
}

struct RangeCase {
    const char* typed;  // the two fields' keys, each ended with Enter
    int first, last;
    const char* shown;
};

TEST_F(MainMenuKeys, LineRangeIsStoredAndShownByItsRules) {
    // The cases run in order on one options record, so Enter alone keeps the 20 and 150 left by
    // the case before it. A first line of 0 is stored as 1. A last line below the first is stored
    // as 0, shown as END. For example, in the last case Enter keeps 150, and 150 is below 9999, so
    // 0 is stored.
    const RangeCase cases[] = {
        {"0\r0\r", 1, 0, "#  Lines 1 to END"},
        {"10\r5\r", 10, 0, "#  Lines 10 to END"},
        {"0\r1\r", 1, 1, "#  Lines 1 to 1"},
        {"20\r150\r", 20, 150, "#  Lines 20 to 150"},
        {"\r\r", 20, 150, "#  Lines 20 to 150"},  // Enter keeps both
        {"7\r\x1b", 7, 150, "#  Lines 7 to 150"},    // Esc in the second field keeps what was typed
        {"9999\r", 9999, 0, "#  Lines 9999 to END"},  // a full field moves on by itself
    };
    for (const RangeCase& c : cases) {
        runMenu("#" + std::string(c.typed) + "Q");
        EXPECT_EQ(options().firstLine, c.first) << c.typed;
        EXPECT_EQ(options().lastLine, c.last) << c.typed;
        // The 21 columns are blanked in colour 0 before the text is written.
        const int length = int(std::strlen(c.shown));
        EXPECT_TRUE(shows(6, 13, c.shown, Unselected)) << c.typed;
        EXPECT_TRUE(shows(6 + length, 13, std::string(size_t(21 - length), ' '), 0)) << c.typed;
    }
}

TEST_F(MainMenuKeys, LineRangeAndModulesExcludeEachOther) {
    options().modules = 1;
    // Setting a real range turns Modules off and redraws its label unselected.
    runMenu("#20\r150\rQ");
    EXPECT_EQ(options().modules, 0);
    EXPECT_TRUE(shows(30, 8, "M  Modules", Unselected));

    // Turning Modules on resets the range to 1 to END, shown as a 21-wide field with no pad in
    // another colour.
    runMenu("MQ");
    EXPECT_EQ(options().modules, 1);
    EXPECT_EQ(options().firstLine, 1);
    EXPECT_EQ(options().lastLine, 0);
    EXPECT_TRUE(showsField(6, 13, "#  Lines 1 to END", 21, Unselected, Unselected));
    EXPECT_TRUE(shows(30, 8, "M  Modules", Selected));

    // The whole module as range leaves Modules on.
    runMenu("#0\r0\rQ");
    EXPECT_EQ(options().modules, 1);
    // Modules off keeps the range.
    options().firstLine = 5;
    runMenu("MQ");
    EXPECT_EQ(options().modules, 0);
    EXPECT_EQ(options().firstLine, 5);
}

TEST_F(MainMenuKeys, ProcedureNameIsUpperCasedAndKeptWhateverEndsTheEdit) {
    runMenu("=report\rQ");
    EXPECT_EQ(options().procedureToDisplay.view(), "REPORT");
    EXPECT_TRUE(showsField(21, 12, "REPORT", 10, Selected, Unselected));
    EXPECT_TRUE(shows(6, 12, "=  Proc/Funct:", Unselected));

    // Lower case is raised, and Esc keeps the edit just as Enter does.
    runMenu("=ab c.d\x1bQ");  // blank and '.' are refused; Esc keeps the edit
    EXPECT_EQ(options().procedureToDisplay.view(), "ABCD");

    runMenu("=\x08\x08\x08\x08\rQ");
    EXPECT_EQ(options().procedureToDisplay.view(), "ABCD") << "a first Backspace does not empty the field";

    // End is an extended key, so the keys are queued in three pushes. Starting from the end of
    // "ABCD", four Backspaces delete every character, leaving an empty name. runMainMenu is then
    // called directly because all the keys are already queued.
    keys.push("=");
    keys.pushExtended(ScanEnd);
    keys.push("\x08\x08\x08\x08\rQ");
    runMainMenu(s);
    EXPECT_EQ(options().procedureToDisplay.view(), "") << "an empty name means the whole module";
}

// File output proposes "*.FLO" at first. The extension is changed between the two F presses, so
// the later "fQ" shows the name is built when F is pressed.
TEST_F(MainMenuKeys, DestinationsScreenPrinterAndFiles) {
    runMenu("FQ");
    EXPECT_EQ(options().destination, 'F');
    EXPECT_EQ(options().outputFileName.view(), "*.FLO");
    EXPECT_TRUE(showsField(24, 3, "*.FLO", 50, Selected, Unselected));
    EXPECT_TRUE(shows(6, 19, "F  File", Selected));
    EXPECT_TRUE(shows(6, 17, "S  Screen", Unselected));

    setup().programFileExtension.assign("GEN");
    runMenu("PQ");
    EXPECT_EQ(options().destination, 'P');
    EXPECT_EQ(options().outputFileName.view(), "(printer)");
    EXPECT_TRUE(shows(24, 3, "(printer)", Selected));
    EXPECT_TRUE(shows(6, 18, "P  Printer", Selected));
    EXPECT_TRUE(shows(6, 19, "F  File", Unselected));

    runMenu("fQ");
    EXPECT_EQ(options().outputFileName.view(), "*.GEN");

    runMenu("SQ");
    EXPECT_EQ(options().destination, 'S');
    EXPECT_EQ(options().outputFileName.view(), "(screen)");
    EXPECT_TRUE(showsField(24, 3, "(screen)", 50, Selected, Unselected));
}

// Lower-case q comes back as 'Q', and the same value is kept in MenuKey.
TEST_F(MainMenuKeys, EnterEscAndQEndTheMenuAndTheRestDoesNothing) {
    EXPECT_EQ(runMenu("\r"), KeyEnter);
    EXPECT_EQ(runMenu("\x1b"), KeyEsc);
    EXPECT_EQ(runMenu("q"), 'Q');
    EXPECT_EQ(s.run.MenuKey, 'Q');

    // The whole screen and the options record are saved so that the keys below can be shown to
    // change neither. The screen is compared byte for byte and the record with memcmp.
    uint8_t before[ScreenBytes];
    screen.readScreen(before);
    const OptionDefaults optionsBefore = options();
    // Keys without a meaning, and cursor and function keys whose scan codes
    // are the codes of menu letters (End 79 'O', Del 83 'S', Home 71 'G', F1 59 ';').
    keys.push("Z9?%");
    for (int scan : {int(ScanEnd), int(ScanDel), int(ScanHome), int(ScanF1), int(ScanUp)}) keys.pushExtended(scan);
    EXPECT_EQ(runMenu("Q"), 'Q');
    uint8_t after[ScreenBytes];
    screen.readScreen(after);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(before), ScreenBytes),
              std::string(reinterpret_cast<char*>(after), ScreenBytes));
    EXPECT_EQ(std::memcmp(&optionsBefore, &options(), sizeof(OptionDefaults)), 0);
}

// No keys are queued, so the first read finds the script empty and the menu ends as if Esc were
// pressed.
TEST_F(MainMenuKeys, EndOfTheKeysEndsTheMenuWithEsc) {
    EXPECT_EQ(runMainMenu(s), KeyEsc);
}

// In command-line mode the menu returns a blank without reading. The queued D is still there
// afterwards.
TEST_F(MainMenuKeys, CommandLineModeReturnsABlankAtOnce) {
    s.run.CommandLineMode = true;
    keys.push("D");
    EXPECT_EQ(runMainMenu(s), ' ');
    EXPECT_EQ(keys.remaining(), 1u);
}

// The hook records the hardware cursor while the menu waits for a key. A row past ScreenRows means
// the cursor was moved off the screen. Starting from row 1 makes an unchanged value fail.
TEST_F(MainMenuKeys, TheCursorIsHiddenWhileAKeyIsAwaited) {
    int column = 1, row = 1;
    keys.beforeRead = [&] { screen.hardwareCursor(column, row); };
    runMenu("Q");
    EXPECT_GT(row, ScreenRows);
}

// Printer port '2' is checked through TARVO_LPT2, so removing the variable makes the printer not
// ready. Enter is then ignored and the menu reads on to Q. No keys left shows that all of them
// were read. The variable's earlier value is put back at the end.
TEST_F(MainMenuKeys, EnterIsRefusedWhilePrinterIsNotReady) {
    const char* saved = std::getenv("TARVO_LPT2");
    const std::string savedValue = saved ? saved : "";
    setup().printerPort = '2';
    unsetenv("TARVO_LPT2");
    EXPECT_EQ(runMenu("P\rQ"), 'Q');
    EXPECT_EQ(keys.remaining(), 0u);
    EXPECT_EQ(runMenu("\r\x1b"), KeyEsc);

    setenv("TARVO_LPT2", "/dev/null", 1);
    // The destination is still P from the earlier run, and with the variable naming /dev/null the
    // printer counts as ready, so Enter is accepted.
    EXPECT_EQ(runMenu("\r"), KeyEnter);
    // Another destination does not ask the printer.
    unsetenv("TARVO_LPT2");
    EXPECT_EQ(runMenu("S\r"), KeyEnter);
    if (saved) setenv("TARVO_LPT2", savedValue.c_str(), 1);
}

TEST_F(MainMenuKeys, InstallTemporaryHighlightsItsItemWhileThePanelRuns) {
    uint8_t whileRunning = 0;
    // The hook runs before a key is taken, so two keys remaining means the panel is about to read
    // Esc, with Q still queued. Only the first such read is recorded.
    keys.beforeRead = [&] {
        if (whileRunning == 0 && keys.remaining() == 2) whileRunning = attrAt(30, 18);
    };
    runMenu("I\x1bQ");
    EXPECT_EQ(whileRunning, Selected);
    EXPECT_TRUE(shows(30, 18, "I  Install temporary", Unselected));
}

}  // namespace
}  // namespace tarvo::menu_test
