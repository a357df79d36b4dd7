// The main menu's file prompts: another input file (typed, found through a
// pattern, not found, cancelled), the print-style output file with its
// proposal and its two refusals, and "!  Save defaults" into a program file.
#include "ui/main_menu_fixture.h"
#include "ui/main_menu.h"

#include <cstring>
#include <sys/stat.h>

#include "config/settings_image.h"

namespace tarvo::menu_test {
namespace {

constexpr uint8_t Selected = 0x0F, Unselected = 0x07, Error = 0x0C;

class MainMenuPrompts : public MainMenuTest {
protected:
    MainMenuPrompts() {
        useScratchDirectory();
        tarvo::Setup& set = setup();
        set.selectedColor = Selected;
        set.unselectedColor = Unselected;
        set.errorColor = Error;
        set.moduleExtension.assign("PRG");
        set.printStyleExtension.assign("PRN");
        OptionDefaults& o = options();
        o.destination = 'S';
        o.outputFileName.assign("(screen)");
        makeFile("MAIN.PRG");
        makeFile("B.PRG");
        drawMenu();
    }

    // Row 25 as it stood when a key was read with keysLeft keys still to come.
    void watchMessageRow(size_t keysLeft) {
        keys.beforeRead = [this, keysLeft] {
            if (keys.remaining() == keysLeft) seenMessageRow = screen.rowText(25), seenAttr = attrAt(1, 25);
        };
    }
    std::string seenMessageRow;
    uint8_t seenAttr = 0;
};

TEST_F(MainMenuPrompts, AnotherInputFileIsTypedWithoutItsExtension) {
    EXPECT_EQ(runMenu("Ab\rQ"), 'Q');
    EXPECT_EQ(s.run.InputFileName, "B.PRG");
    EXPECT_TRUE(showsField(24, 2, "B.PRG", 50, Selected, Unselected));
    EXPECT_TRUE(shows(30, 17, "A  Analyze another", Unselected));
}

TEST_F(MainMenuPrompts, APatternWithOneMatchTakesTheFileAsTheHostNamesIt) {
    makeFile("report.prg");
    runMenu("Arep*\rQ");
    EXPECT_EQ(s.run.InputFileName, "report.prg");
}

TEST_F(MainMenuPrompts, TheDirectoryIsKeptInFrontOfThePickedName) {
    ASSERT_EQ(mkdir("Sub", 0755), 0);
    makeFile("Sub/X.PRG");
    runMenu("Asub/x\rQ");
    EXPECT_EQ(s.run.InputFileName, "SUB/X.PRG");
    runMenu("Asub\\x\rQ");
    EXPECT_EQ(s.run.InputFileName, "SUB/X.PRG") << "shown as the host names directories";
}

TEST_F(MainMenuPrompts, ANameNotFoundIsAskedAgainShowingWhatWasTyped) {
    std::string fieldAtEsc;
    keys.beforeRead = [&] {
        if (keys.remaining() == 2) fieldAtEsc = textAt(24, 2, 10);
    };
    runMenu("Anope\r\x1bQ");
    EXPECT_EQ(fieldAtEsc, "NOPE      ");
    // Esc gives the file chosen before back.
    EXPECT_EQ(s.run.InputFileName, "MAIN.PRG");
    EXPECT_TRUE(showsField(24, 2, "MAIN.PRG", 50, Selected, Unselected));
}

TEST_F(MainMenuPrompts, AtStartUpEscGivesUpAndSeveralMatchesOpenThePicker) {
    s.run.InputFileName = "*.PRG";
    keys.push("\x1b");
    EXPECT_EQ(promptInputFile(s, false), KeyEsc);

    // Enter on the pattern, then Enter in the list on its first name.
    keys.push("\r\r");
    EXPECT_EQ(promptInputFile(s, false), KeyEnter);
    EXPECT_EQ(s.run.InputFileName, "B.PRG");
    // The picker's window is gone and the menu under it is back.
    EXPECT_EQ(screen.rowText(5).substr(0, 21), std::string("\xBA     -FLOW CONTROLS-"));
}

TEST_F(MainMenuPrompts, PrintStyleOutputIsProposedFromTheInputFile) {
    runMenu("O\rQ");
    EXPECT_EQ(options().destination, 'O');
    EXPECT_EQ(options().outputFileName.view(), "MAIN.PRN");
    EXPECT_TRUE(shows(6, 20, "O  Output print-style", Selected));
    EXPECT_TRUE(shows(6, 17, "S  Screen", Unselected));
    EXPECT_TRUE(showsField(24, 3, "MAIN.PRN", 50, Selected, Unselected));

    runMenu("Oout\rQ");
    EXPECT_EQ(options().outputFileName.view(), "OUT.PRN");
    runMenu("Oout.lst\rQ");
    EXPECT_EQ(options().outputFileName.view(), "OUT.LST");

    // The directory of the input file is kept, and a dot in it is no extension.
    s.run.InputFileName = "../PROGS.V2/MAIN.PRG";
    runMenu("O\rQ");
    EXPECT_EQ(options().outputFileName.view(), "../PROGS.V2/MAIN.PRN");
}

TEST_F(MainMenuPrompts, EscAtTheOutputNameKeepsThePreviousDestination) {
    runMenu("O\x1bQ");
    EXPECT_EQ(options().destination, 'S');
    EXPECT_EQ(options().outputFileName.view(), "(screen)");
    EXPECT_TRUE(shows(6, 17, "S  Screen", Selected));
    EXPECT_TRUE(shows(6, 20, "O  Output print-style", Unselected));

    runMenu("FO\x1bQ");
    EXPECT_EQ(options().destination, 'F');
    EXPECT_EQ(options().outputFileName.view(), "*.FLO");
    EXPECT_TRUE(shows(6, 19, "F  File", Selected));

    runMenu("Oold\rO\x1bQ");
    EXPECT_EQ(options().destination, 'O');
    EXPECT_EQ(options().outputFileName.view(), "OLD.PRN");
    EXPECT_TRUE(shows(6, 20, "O  Output print-style", Selected));
    EXPECT_TRUE(showsField(24, 3, "OLD.PRN", 50, Selected, Unselected));
}

TEST_F(MainMenuPrompts, TheInputFileIsNeverTheOutputFile) {
    setup().printStyleExtension.assign("PRG");
    watchMessageRow(3);  // at the first key of the second entry
    runMenu("O\rx\rQ");
    EXPECT_EQ(seenMessageRow, "Output file is the same as the input file.");
    EXPECT_EQ(seenAttr, Selected);
    EXPECT_EQ(options().outputFileName.view(), "X.PRG");
    EXPECT_EQ(screen.rowText(25), "");

    // Another spelling of the same file is the same file.
    setup().printStyleExtension.assign("PRN");
    makeFile("lower.prg");
    s.run.InputFileName = "lower.prg";
    watchMessageRow(2);  // at the Esc in the second entry
    runMenu("Olower.prg\r\x1bQ");
    EXPECT_EQ(seenMessageRow, "Output file is the same as the input file.");
    EXPECT_EQ(options().outputFileName.view(), "X.PRG") << "Esc restores the name before";
}

TEST_F(MainMenuPrompts, AnExistingOutputFileIsOverwrittenOnlyWhenConfirmed) {
    makeFile("OUT.PRN");
    watchMessageRow(6);  // when the answer is read
    runMenu("Oout\rnnew\rQ");
    EXPECT_EQ(seenMessageRow, "File already exists. Overwrite? Y");
    EXPECT_EQ(options().outputFileName.view(), "NEW.PRN");
    EXPECT_EQ(screen.rowText(25), "");

    runMenu("Oout\ryQ");
    EXPECT_EQ(options().outputFileName.view(), "OUT.PRN");
    runMenu("SQ");
    runMenu("Oout\r\rQ");   // Enter alone keeps the answer Y
    EXPECT_EQ(options().outputFileName.view(), "OUT.PRN");
    EXPECT_EQ(options().destination, 'O');
}

// Clears the preset program path of the save prompt and types name. Home and
// Del, not End and backspaces: End in a full field ends the entry, and the
// preset path fills the field when the test program's path is as wide as it.
std::string typedProgramName(const std::string& name) {
    std::string keys{'\0', char(ScanHome)};
    for (int i = 0; i < 60; ++i) keys += {'\0', char(ScanDel)};
    return keys + name + "\r";
}

TEST_F(MainMenuPrompts, SaveDefaultsAsksForTheRunningProgramFirst) {
    std::string promptRow;
    uint8_t itemAttr = 0;
    keys.beforeRead = [&] {
        if (keys.remaining() == 2) promptRow = screen.rowText(25), itemAttr = attrAt(30, 19);
    };
    runMenu("!\x1bQ");
    EXPECT_EQ(promptRow.substr(0, 39), "Name of file to modify (include path): ");
    EXPECT_NE(promptRow.find("ui_tests"), std::string::npos) << promptRow;
    EXPECT_EQ(itemAttr, Selected);
    EXPECT_TRUE(shows(30, 19, "!  Save defaults", Unselected));
    EXPECT_EQ(screen.rowText(25), "");
}

TEST_F(MainMenuPrompts, SaveDefaultsIntoAMissingFileWaitsForAKeyThatTheMenuTakes) {
    keys.push("!");
    keys.push(typedProgramName("nosuch"));
    watchMessageRow(1);
    EXPECT_EQ(runMenu("Q"), 'Q');
    EXPECT_EQ(seenMessageRow, ".EXE file not found--Press any key");
    EXPECT_EQ(seenAttr, Selected);
    EXPECT_EQ(keys.remaining(), 0u);
    EXPECT_EQ(screen.rowText(25), "");
}

TEST_F(MainMenuPrompts, SaveDefaultsPatchesTheOptionsBehindTheirTag) {
    const std::string tag(taggedOptionDefaults.tag, SettingsTagLength);
    const std::string head = "program start ", tail = " program end";
    makeFile("FAKE", head + tag + std::string(sizeof(OptionDefaults), '\xAA') + tail);
    options().destination = 'F';
    options().firstLine = 7;
    options().procedureToDisplay.assign("REPORT");
    options().reserved = 0x55;

    keys.push("!");
    keys.push(typedProgramName("fake"));
    EXPECT_EQ(runMenu("Q"), 'Q');
    const std::string file = readFile("FAKE");
    ASSERT_EQ(file.size(), head.size() + tag.size() + sizeof(OptionDefaults) + tail.size());
    std::string expected(reinterpret_cast<const char*>(&options()), sizeof(OptionDefaults));
    expected[13] = '\xAA';  // the reserved byte is never written
    EXPECT_EQ(file.substr(head.size() + tag.size(), sizeof(OptionDefaults)), expected);
    EXPECT_EQ(file.substr(0, head.size()), head);
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
    EXPECT_EQ(screen.rowText(25), "");
}

TEST_F(MainMenuPrompts, AFileThatIsNoTarvoProgramIsRefusedAndLeftAlone) {
    makeFile("PLAIN", "just some text");
    keys.push("!");
    keys.push(typedProgramName("plain"));
    watchMessageRow(1);
    EXPECT_EQ(runMenu("Q"), 'Q');
    EXPECT_NE(seenMessageRow.find("--Press any key"), std::string::npos) << seenMessageRow;
    EXPECT_EQ(seenAttr, Error);
    EXPECT_EQ(readFile("PLAIN"), "just some text");
    EXPECT_EQ(screen.rowText(25), "");
}

TEST_F(MainMenuPrompts, ARefusalNamingALongFileShortensTheNameToFitTheRow) {
    const std::string name = "A-PROGRAM-FILE-WITH-A-LONG-NAME.BIN";  // fills the 35 columns of the field
    makeFile(name, "just some text");
    ASSERT_EQ(chmod(name.c_str(), 0444), 0);
    keys.push("!");
    std::string typed = typedProgramName(name);
    typed.pop_back();  // a full field ends the entry by itself
    keys.push(typed);
    watchMessageRow(1);
    EXPECT_EQ(runMenu("Q"), 'Q');
    const std::string reason = " is read-only; the settings were not saved--Press any key";
    EXPECT_EQ(seenMessageRow, "..." + name.substr(name.size() - (79 - 3 - reason.size())) + reason);
}

}  // namespace
}  // namespace tarvo::menu_test
