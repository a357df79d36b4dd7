// The configuration program: its forms store into Setup, the printer code
// entry, the panel of the main screen, and the dialogue from the file prompt
// to the save into a copy of the built program.
#include "ui/config_program.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/extras.h"
#include "config/settings_image.h"
#include "platform/program.h"
#include "ui/field_editor.h"
#include "ui/ui_fixture.h"

namespace tarvo::ui_test {
namespace {

namespace fs = std::filesystem;

// Adds a shorthand for one screen row of the UiTest fixture's screen.
class ConfigTest : public UiTest {
   protected:
    std::string row(int r) const { return screen.rowText(r); }
};

TEST_F(ConfigTest, MiscSettingsFormShowsThePromptsAndStoresEveryField) {
    std::vector<std::string> shown;
    // The hook runs before each key read. Capturing only while shown is empty keeps the form as
    // drawn before its first key, with the prior settings in the fields.
    keys.beforeRead = [&] {
        if (shown.empty())
            for (int r = 1; r <= 25; ++r) shown.push_back(row(r));
    };
    // Rows 1-7: case L, case U, indent 5, diagram T, truncate Y, new number Y, Clipper Y.
    press("lu5tyyy");
    // Rows 8-11: "prg" fills the first extension; typing overwrites from the start.
    press("prgx");
    // The x overwrote only the first letter of the program-file extension, so FLO becomes XLO, and
    // Enter keeps the rest.
    press({KeyEnter});
    // FL overwrites the first two letters of the cross-reference extension, turning XRF into FLF.
    press("FL");
    // The first Enter leaves the cross-reference field, and the second passes over the print-style
    // extension, which stays PRN.
    press({KeyEnter, KeyEnter});
    // Row 12: strip path N; rows 13-18: numbers (full fields move on by themselves).
    press("n");
    press("50");
    press("132");
    press("66");
    // Enter is needed after 66 to move on, so the next keys land in the printer width field.
    press({KeyEnter});
    press({KeyHome, KeyDel, KeyDel, KeyDel, KeyEnter});  // printer width emptied: stores 0
    press("5");
    press({KeyEnter});
    press("200");
    // Row 19: port 3; row 20: form feed N; then the heading lines are left as they are.
    press("3n");
    // PgDn ends the form and stores every field, the untouched heading lines included.
    press({KeyPgDn});
    miscSettingsForm(s);

    // shown holds the settings before any key (U, 3, G, XRF, 255), not the typed ones checked
    // further down.
    ASSERT_EQ(shown.size(), 25u);
    // The fields start on the prompts' last column, as the layout places them.
    EXPECT_EQ(shown[0], "Case for Reserved Words when clean-up is on  :U");
    EXPECT_EQ(shown[2], "Number of spaces to use for indentation      :3");
    EXPECT_EQ(shown[3], "(G)raphic or (T)ext screen flow diagrams     :G");
    EXPECT_EQ(shown[9], "Default extension for Tarvo X-Reference files:XRF");
    EXPECT_EQ(shown[17], "Number of characters per line for file output:255");
    EXPECT_EQ(shown[20], "Report heading for printer reports:");
    EXPECT_EQ(shown[21], "\\Tarvo v&V                  &S                 Page &P\\Module:  &M\\");
    EXPECT_EQ(shown[24],
              " Reserved words case (U=UPPER, L=lower, P=Proper, S=SIGNificant, N=No change)")
        << "the help line of the first field, centred, before its first key";

    const tarvo::Setup& su = setup();
    EXPECT_EQ(su.reservedWordCase, 'L');
    EXPECT_EQ(su.variableCase, 'U');
    EXPECT_EQ(int(su.indentCount), 5);
    // The indentation string is rebuilt from the count, so 5 gives five blanks.
    EXPECT_EQ(su.indentString.view(), "     ");
    EXPECT_EQ(su.graphicDiagrams, 0);
    EXPECT_EQ(su.truncateLongLines, 1);
    EXPECT_EQ(su.newNumberForContinuation, 1);
    EXPECT_EQ(su.clipperDialect, 1);
    EXPECT_EQ(su.moduleExtension.view(), "PRG");
    EXPECT_EQ(su.programFileExtension.view(), "XLO");
    EXPECT_EQ(su.xrefExtension.view(), "FLF");
    EXPECT_EQ(su.printStyleExtension.view(), "PRN");
    EXPECT_EQ(su.stripPath, 0);
    EXPECT_EQ(int(su.screenLines), 50);
    EXPECT_EQ(int(su.screenColumns), 132);
    EXPECT_EQ(int(su.printerPageLines), 66);
    EXPECT_EQ(int(su.printerWidth), 0);
    EXPECT_EQ(int(su.leftMargin), 5);
    EXPECT_EQ(int(su.fileWidth), 200);
    EXPECT_EQ(su.printerPort, '3');
    EXPECT_EQ(su.formFeedEachModule, 0);
}

// With no key but PgDn, the stored heading is the default one padded with blanks.
TEST_F(ConfigTest, DefaultHeadingIsStoredAsThreeLinesOfEighty) {
    press({KeyPgDn});
    miscSettingsForm(s);
    std::string expected = "\\Tarvo v&V                  &S                 Page &P\\Module:  &M\\";
    // The visible heading text is 67 characters, so 13 blanks bring it to 80, and 80 more blanks
    // follow.
    expected += std::string(13, ' ') + std::string(80, ' ');
    EXPECT_EQ(setup().reportHeading.view(), expected);
}

TEST_F(ConfigTest, HeadingTypedOnLineOneAndTwoKeepsItsLines) {
    const std::string line1(80, 'h');
    press({KeyUp, KeyUp, KeyUp});  // from the first field back to heading line 1
    press({KeyHome});
    press(line1);  // fills line 1: on to line 2
    press("Page &P");
    press({KeyPgDn});
    miscSettingsForm(s);
    EXPECT_EQ(setup().reportHeading.view(), line1 + "Page &P" + std::string(73, ' '));
}

TEST_F(ConfigTest, ExtrasFormShowsAndStoresTheFourSettings) {
    std::vector<std::string> shown;
    keys.beforeRead = [&] {
        if (shown.empty())
            for (int r = 1; r <= 25; ++r) shown.push_back(row(r));
    };
    // The f selects FoxPro, then the code page field is emptied before the new name is typed.
    press("f");
    press({KeyHome, KeyDel, KeyDel, KeyDel});
    press("UTF-8");  // either case; stored as the option names it
    // UTF-8 fills the code page field, so 852 goes straight into the fallback field and u into the
    // output encoding.
    press("852");
    press("u");
    press({KeyPgDn});
    extrasForm(s);

    ASSERT_EQ(shown.size(), 25u);
    EXPECT_EQ(shown[0], "Dialect (A)uto (D)BASE (C)lipper (F)oxPro    :A");
    EXPECT_EQ(shown[1], "Code page of the sources                     :437");
    EXPECT_EQ(shown[2], "Code page of non-UTF-8 files with auto       :437");
    EXPECT_EQ(shown[3], "Output encoding (C)lassic or (U)TF-8         :C");
    EXPECT_NE(shown[24].find("Dialect of the sources (A=Auto"), std::string::npos);
    EXPECT_EQ(extras().dialect, DialectFoxPro);
    EXPECT_EQ(extras().codepageName(), "utf-8");
    EXPECT_EQ(extras().codepageFallbackName(), "852");
    EXPECT_EQ(extras().outputEncoding, EncodingUtf8);
}

// Each case types a code page, then a fallback. An entry the form does not accept leaves the
// earlier page in place.
TEST_F(ConfigTest, ExtrasFormKeepsACodePageItDoesNotOffer) {
    struct Case {
        std::string typed;     // into the code page field, emptied first
        std::string fallback;  // into the fallback field
        std::string_view page, fallbackPage;
    } cases[] = {
        {"999", "850", "437", "850"},
        {"auto", "125", "auto", "437"},    // the fallback must be an OEM page
        {"1252", "", "1252", "437"},       // an emptied field keeps its page
        {"aut", "866", "437", "866"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from the factory extras, so a page accepted in one case is not what a
        // later case keeps.
        extras() = factoryExtras();
        // The first Enter leaves the dialect field, and Home plus three Dels empty the code page
        // field.
        press({KeyEnter, KeyHome, KeyDel, KeyDel, KeyDel});
        press(c.typed);
        // Each typed entry here is shorter than five characters, so Enter is needed to reach the
        // fallback field.
        if (c.typed.size() < 5) press({KeyEnter});
        press({KeyHome, KeyDel, KeyDel, KeyDel});
        press(c.fallback);
        press({KeyPgDn});
        extrasForm(s);
        EXPECT_EQ(extras().codepageName(), c.page);
        EXPECT_EQ(extras().codepageFallbackName(), c.fallbackPage);
        // No key is left unread, which shows each field moved on exactly where the keys expected.
        EXPECT_EQ(keys.remaining(), 0u);
    }
}

TEST_F(ConfigTest, ColourFormStoresLetterPairs) {
    std::vector<std::string> shown;
    keys.beforeRead = [&] {
        if (shown.empty())
            for (int r = 1; r <= 15; ++r) shown.push_back(row(r));
    };
    // Source line: foreground P, background B; the rest as they are.
    press("p");
    // Enter moves to the background field of the same line.
    press({KeyEnter});
    press("b");
    press({KeyEnter, KeyDel, KeyEsc});  // Line Numbers foreground emptied: kept
    colourForm(s);
    ASSERT_EQ(shown.size(), 15u);
    EXPECT_EQ(shown[0], "A B C D E F G H I J K L M N O P");
    EXPECT_EQ(shown[2], "                            Foreground   Background   Sample");
    EXPECT_EQ(shown[3], "Source line" + std::string(21, ' ') + "H" + std::string(12, ' ') + "A" +
                            std::string(8, ' ') + "Sample");
    EXPECT_EQ(shown[11], "Window Titles" + std::string(19, ' ') + "L" + std::string(12, ' ') + "H" +
                             std::string(8, ' ') + "Sample");
    EXPECT_EQ(shown[14], "                     Press ESC to exit color installation");
    // Colour letters count from A=0, so B is 1, and this cell is blue on black.
    EXPECT_EQ(attrAt(3, 2), 0x01) << "row 2 shows each letter in its own colour";
    EXPECT_EQ(attrAt(55, 11), 0x0F) << "Window Color sample in its colour";
    EXPECT_EQ(attrAt(55, 12), 0x7B);
    // P=15 on B=1 gives 0x1F. The unchanged Window Titles pair, L=11 on H=7, gives 0x7B, matching
    // its sample cell above.
    EXPECT_EQ(setup().sourceLineColor, 0x1F);
    EXPECT_EQ(setup().lineNumberColor, 0x0F);
    EXPECT_EQ(setup().windowTitleColor, 0x7B);
    EXPECT_EQ(setup().panelTextColor, 0x07);
    // The form leaves the text attribute at 0x07 when it ends.
    EXPECT_EQ(screen.textAttr(), 0x07);
}

TEST_F(ConfigTest, PrinterCodesFromCharactersAndNumbers) {
    setup().printerSetupSequence.assign("old");
    press("#");
    press("27");
    press({KeyEnter});
    press("E");
    // 300 modulo 256 is 44, which is the comma in the expected sequence.
    press("#300");      // a full number field ends by itself; 300 is taken modulo 256
    press({KeyEnter});  // an empty entry adds nothing
    press("a");
    press({KeyEsc});
    printerCodeEntry(s, setup().printerSetupSequence);
    // The old contents are replaced, not appended to. The sequence is ESC, E, comma, a: four
    // bytes, built with an explicit length.
    EXPECT_EQ(setup().printerSetupSequence.view(), std::string("\x1b"
                                                               "E,a",
                                                               4));
    EXPECT_EQ(row(8), "Press ESC to save printer codes and return to configuration menu");
    EXPECT_EQ(row(12).substr(0, 16), "Print code # 1:#");
}

TEST_F(ConfigTest, EscWhileTheNumberIsTypedIsIgnored) {
    press("#2");
    press({KeyEsc});
    // The 7 continues the number begun with 2, so 27, an ESC, is stored.
    press("7");
    press({KeyEnter});
    press("A");
    press({KeyEsc});
    printerCodeEntry(s, setup().printerSetupSequence);
    EXPECT_EQ(setup().printerSetupSequence.view(), "\x1b" "A");
    EXPECT_EQ(keys.remaining(), 0u);
    EXPECT_TRUE(s.ui.form.escEndsEdit) << "Esc ends the next edit again";
}

TEST_F(ConfigTest, EscAtOnceLeavesAnEmptySequence) {
    setup().printerResetSequence.assign("old");
    press({KeyEsc});
    printerCodeEntry(s, setup().printerResetSequence);
    // Esc as the first key stores a zero-length sequence over the old one.
    EXPECT_EQ(setup().printerResetSequence.length, 0);
}

TEST_F(ConfigTest, AfterFortyCodesTheEntryEnds) {
    press(std::string(45, 'A'));
    printerCodeEntry(s, setup().printerSetupSequence);
    EXPECT_EQ(setup().printerSetupSequence.view(), std::string(40, 'A'));
    // Forty codes end the entry by themselves, so the last five keys are never read.
    EXPECT_EQ(keys.remaining(), 5u);
    EXPECT_EQ(row(25).substr(0, 16), "Print code #40:A")
        << "the entries scroll below the instructions";
    // Row 10 is blank because the entries have scrolled up below the instructions.
    EXPECT_EQ(row(10), "");
}

TEST_F(ConfigTest, PanelShowsTheFourteenValues) {
    // With false, the panel is only drawn: no fields remain afterwards and no key is read.
    configPanel(s, false);
    const char* values[] = {"3",  "G",   "U",   "P",   "1",   "25",  "63",
                            "80", "255", "PRG", "PRN", "FLO", "XRF", "N"};
    for (int i = 0; i < 14; ++i) {
        // substr(73) starts at screen column 74, where each value is drawn in panelTextColor.
        EXPECT_EQ(row(7 + i).substr(73), values[i]) << "row " << 7 + i;
        EXPECT_EQ(attrAt(74, 7 + i), setup().panelTextColor);
    }
    EXPECT_TRUE(s.ui.form.fields.empty());
    EXPECT_EQ(keys.readsPastEnd(), 0);
}

TEST_F(ConfigTest, InstallTemporaryStoresThePanelFields) {
    setup().selectedColor = 0x1E;
    setup().printerPort = '2';
    uint8_t editAttr = 0;
    // Takes the attribute of the first field at the first read, when it is under edit, to show it
    // uses selectedColor.
    keys.beforeRead = [&] {
        if (!editAttr) editAttr = attrAt(74, 7);
    };
    // 5 fills the indentation field and moves on, and t sets text diagrams.
    press("5t");
    press({KeyDown, KeyDown, KeyDown});
    press("40");
    press({KeyUp, KeyUp, KeyDel});  // back to the port field: emptied keeps the letter
    press({KeyEsc});
    configPanel(s, true);
    EXPECT_EQ(editAttr, 0x1E);
    EXPECT_EQ(int(setup().indentCount), 5);
    EXPECT_EQ(setup().indentString.view(), "     ");
    EXPECT_EQ(setup().graphicDiagrams, 0);
    EXPECT_EQ(int(setup().screenLines), 40);
    EXPECT_EQ(setup().printerPort, '2');
    EXPECT_EQ(row(25), "") << "help line cleared";
}

TEST_F(ConfigTest, PanelHasItsOwnHelpForPrintStyleAndTruncate) {
    std::vector<std::string> helps;
    keys.beforeRead = [&] { helps.push_back(row(25)); };
    // Thirteen Downs and an Esc make fourteen reads, one per panel field, so helps[i] is the help
    // line shown at field i.
    press(std::vector<int>(13, KeyDown));
    press({KeyEsc});
    configPanel(s, true);
    ASSERT_EQ(helps.size(), 14u);
    EXPECT_EQ(helps[0], std::string(20, ' ') + "Number of spaces to use for indentation");
    EXPECT_NE(helps[10].find("Default extension for generated printer-style files"),
              std::string::npos);
    EXPECT_NE(helps[13].find("Truncate long lines or display in multiple lines"),
              std::string::npos);
}

// The dialogue as "tarvo C" runs it, in a scratch directory.
class ConfigDialogueTest : public ConfigTest {
   protected:
    ConfigDialogueTest() {
        // mkdtemp replaces the Xs to make a fresh directory. The destructor removes it with its
        // contents.
        char name[] = "/tmp/tarvo-config-XXXXXX";
        dir_ = mkdtemp(name);
    }
    ~ConfigDialogueTest() override { fs::remove_all(dir_); }

    // Empties the preset file name and types another.
    void typeFileName(const std::string& name) {
        press({KeyHome});
        // Fifty Dels empty the whole 50-column field, whatever name it was preset to.
        press(std::vector<int>(50, KeyDel));
        press(name);
        press({KeyEnter});
    }
    std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as raw bytes so that copies can be compared byte for byte.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string dir_;
};

TEST_F(ConfigDialogueTest, EscAtTheFilePromptEndsAtOnce) {
    const tarvo::Setup before = setup();
    press({KeyEsc});
    EXPECT_EQ(configurationDialogue(s), 0);
    EXPECT_TRUE(s.run.CommandLineMode);
    // Esc at the prompt leaves the settings identical byte for byte.
    EXPECT_EQ(std::memcmp(&before, &setup(), sizeof before), 0);
    EXPECT_EQ(row(1), "");
}

TEST_F(ConfigDialogueTest, FilePromptIsPresetToTheRunningProgram) {
    std::string prompt;
    // The prompt is 39 characters and its 50-column field starts at column 40. That makes 89
    // columns: the 80 of row 1 plus 9 of row 2.
    keys.beforeRead = [&] { prompt = textAt(1, 1, 80) + textAt(1, 2, 9); };
    press({KeyEsc});
    configurationDialogue(s);
    std::string self = programFilePath();
    // A program path longer than 50 characters is expected as the file name alone.
    if (self.size() > 50) self = fs::path(self).filename().string();
    // The 50 columns of the field from column 40 run on into row 2.
    EXPECT_EQ(prompt, "Name of file to modify (include path): " + self +
                          std::string(50 - self.size(), ' '));
}

TEST_F(ConfigDialogueTest, MissingFileIsExplainedAndAskedAgain) {
    std::vector<std::string> rows;
    typeFileName(dir_ + "/nofile");
    keys.beforeRead = [&] {
        rows.clear();
        for (int r = 1; r <= 6; ++r) rows.push_back(row(r));
    };
    // The last capture is at the read of this Esc, after the missing file was explained and the
    // name asked for again.
    press({KeyEsc});
    EXPECT_EQ(configurationDialogue(s), 0);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2], "File does not exist.");
    EXPECT_EQ(rows[4], "The .EXE file is not in the default directory or");
    EXPECT_EQ(rows[5], "you forgot to include the path name of where it is!");
}

TEST_F(ConfigDialogueTest, QuitWithNoSaveWritesNothing) {
    const std::string copy = dir_ + "/tarvo";
    fs::copy_file(TARVO_BINARY, copy);
    const std::string before = slurp(copy);
    std::vector<std::string> menu;
    typeFileName(copy);
    keys.beforeRead = [&] {
        if (menu.empty() && row(1) == "Tarvo v3.0 Configuration")
            for (int r = 1; r <= 17; ++r) menu.push_back(row(r));
    };
    // x and 9 are not menu choices and are read without effect, then 0 quits.
    press("x9");  // ignored
    press("0");
    EXPECT_EQ(configurationDialogue(s), 0);
    EXPECT_EQ(slurp(copy), before);
    EXPECT_EQ(row(1), "Tarvo Installation Aborted.");
    // Captured once, at the first read after the menu title appears.
    ASSERT_EQ(menu.size(), 17u);
    EXPECT_EQ(menu[1], "");
    EXPECT_EQ(menu[2], "1 - Configure Miscellaneous settings");
    EXPECT_EQ(menu[10], "6 - Configure dialect, code page and output encoding");
    EXPECT_EQ(menu[12], "5 - Quit & Save");
    EXPECT_EQ(menu[14], "0 - Quit with No Save");
    EXPECT_EQ(menu[16], "         Your Choice:");
}

TEST_F(ConfigDialogueTest, QuitAndSavePatchesOnlySetupIntoTheCopy) {
    const std::string copy = dir_ + "/tarvo";
    fs::copy_file(TARVO_BINARY, copy);
    const std::string before = slurp(copy);
    typeFileName(copy);
    press("2");  // colours: source line foreground P
    press("p");
    press({KeyEsc});
    press("3");  // printer setup sequence: ESC E
    press("#27");
    press({KeyEnter});
    press("E");
    press({KeyEsc});
    press("5");
    EXPECT_EQ(configurationDialogue(s), 0);
    EXPECT_EQ(row(1), "Saving Configuration. . .");
    // P on A is 15 on 0, so 0x0F.
    EXPECT_EQ(setup().sourceLineColor, 0x0F);
    EXPECT_EQ(setup().printerSetupSequence.view(),
              "\x1b"
              "E");

    const std::string after = slurp(copy);
    ASSERT_EQ(after.size(), before.size());
    const std::string tag = "TARVO:SETUP:V3.0";
    // If the tag were missing, npos plus the tag size wraps around, which the next assertion
    // detects.
    const size_t at = after.find(tag) + tag.size();
    ASSERT_NE(at, std::string::npos + tag.size());
    // Every differing byte must lie in the Setup-sized block after the tag, and the block must
    // equal the settings in memory.
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            ASSERT_TRUE(i >= at && i < at + sizeof(tarvo::Setup)) << "byte " << i << " changed";
        }
    }
    EXPECT_EQ(std::memcmp(after.data() + at, &setup(), sizeof(tarvo::Setup)), 0);
}

TEST_F(ConfigDialogueTest, QuitAndSaveAlsoPatchesTheExtrasIntoTheCopy) {
    const std::string copy = dir_ + "/tarvo";
    fs::copy_file(TARVO_BINARY, copy);
    const std::string before = slurp(copy);
    typeFileName(copy);
    press("6");  // the Extras: Clipper, UTF-8 sources, fallback 850, UTF-8 output
    press("c");
    press("utf-8");
    press("850u");
    press({KeyPgDn});
    press("5");
    EXPECT_EQ(configurationDialogue(s), 0);
    EXPECT_EQ(extras().codepageName(), "utf-8");

    const std::string after = slurp(copy);
    ASSERT_EQ(after.size(), before.size());
    const std::string tag = "TARVO:EXTRAS:V1.";
    const size_t at = after.find(tag) + tag.size();
    ASSERT_NE(at, std::string::npos + tag.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) changed.push_back(i);
    // At least one byte must differ, or the range check below would pass vacuously.
    ASSERT_FALSE(changed.empty());
    for (size_t i : changed) EXPECT_TRUE(i >= at && i < at + sizeof(Extras)) << "byte " << i << " changed";
    EXPECT_EQ(std::memcmp(after.data() + at, &extras(), sizeof(Extras)), 0);
}

TEST_F(ConfigDialogueTest, AFileThatIsNoTarvoProgramIsRefusedAtTheNamePrompt) {
    const std::string other = dir_ + "/other";
    std::ofstream(other) << "not a program";
    std::vector<std::string> rows;
    typeFileName(dir_ + "/nofile");
    typeFileName(other);
    keys.beforeRead = [&] {
        rows.clear();
        for (int r = 1; r <= 6; ++r) rows.push_back(row(r));
    };
    press({KeyEsc});
    EXPECT_EQ(configurationDialogue(s), 0);
    // The refused file is left unchanged.
    EXPECT_EQ(slurp(other), "not a program");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_TRUE(rows[0].starts_with("Name of file to modify (include path): ")) << "asked again";
    EXPECT_NE(rows[2].find("is not a Tarvo program file"), std::string::npos) << rows[2];
    // The rows are taken at the final read, when the name prompt is shown again after the refusal.
    EXPECT_EQ(rows[4] + rows[5], "") << "the explanation of the missing file is gone";
}

TEST_F(ConfigDialogueTest, SaveIntoAFileThatStoppedBeingATarvoProgramIsRefused) {
    // The file was a copy of the program when it was named, and was replaced
    // while the settings were edited.
    const std::string copy = dir_ + "/tarvo";
    fs::copy_file(TARVO_BINARY, copy);
    typeFileName(copy);
    keys.beforeRead = [&] {
        // Replaces the copy as soon as the menu shows, before the 5 is read.
        if (row(1) == "Tarvo v3.0 Configuration") std::ofstream(copy) << "not a program";
    };
    press("5");
    // The refused save returns 1, writes nothing into the replaced file, and leaves a message on
    // row 2.
    EXPECT_EQ(configurationDialogue(s), 1);
    EXPECT_EQ(slurp(copy), "not a program");
    EXPECT_EQ(row(1), "Saving Configuration. . .");
    EXPECT_NE(row(2), "");
}

TEST_F(ConfigDialogueTest, EscInTheMenuQuitsWithoutSaving) {
    const std::string copy = dir_ + "/tarvo";
    fs::copy_file(TARVO_BINARY, copy);
    typeFileName(copy);
    // Esc at the menu ends like 0, without saving.
    press({KeyEsc});
    EXPECT_EQ(configurationDialogue(s), 0);
    EXPECT_EQ(row(1), "Tarvo Installation Aborted.");
}

}  // namespace
}  // namespace tarvo::ui_test
