// The main menu's file names on a host with long paths and folders: a name
// longer than its 50-column field never runs into the next row, a long name
// left as proposed comes back whole, and a folder typed at the input prompt
// lists the dBASE programs in it. Also the picker's first list, cleared in the
// window's colour before the names are written in the unselected colour.
#include <sys/stat.h>

#include <string>

#include "ui/file_picker.h"
#include "ui/main_menu.h"
#include "ui/main_menu_fixture.h"
#include "ui/main_menu_layout.h"

namespace tarvo::menu_test {
namespace {

constexpr uint8_t Selected = 0x0F, Unselected = 0x07;

class MainMenuFiles : public MainMenuTest {
   protected:
    MainMenuFiles() {
        useScratchDirectory();
        tarvo::Setup& set = setup();
        set.selectedColor = Selected;
        set.unselectedColor = Unselected;
        set.moduleExtension.assign("PRG");
        set.printStyleExtension.assign("PRN");
        OptionDefaults& o = options();
        o.destination = 'S';
        o.outputFileName.assign("(screen)");
    }
    // A program 71 characters deep: LONG-FOLDER-NAME-NUMBER-ONE/.../MAIN.PRG.
    std::string makeDeepProgram() {
        std::string path;
        for (const char* folder : {"LONG-FOLDER-NAME-NUMBER-ONE", "LONG-FOLDER-NAME-NUMBER-TWO"}) {
            path += folder;
            EXPECT_EQ(mkdir(path.c_str(), 0755), 0);
            path += '/';
        }
        path += "MAIN.PRG";
        makeFile(path);
        return path;
    }
};

TEST_F(MainMenuFiles, LongNamesStayInsideTheirFields) {
    const std::string deep = makeDeepProgram();
    ASSERT_GT(deep.size(), 57u);
    s.run.InputFileName = deep;
    drawMenu();
    const std::string shownTail = "~" + deep.substr(deep.size() - 49);
    EXPECT_TRUE(shows(24, 2, shownTail, Selected));
    EXPECT_EQ(screen.rowText(3), "          Output file: (screen)");

    // 'O' proposes the whole name; Enter on it keeps it whole, although the
    // entry field showed only its first 50 characters.
    runMenu("O\rQ");
    const std::string proposed = deep.substr(0, deep.size() - 3) + "PRN";
    EXPECT_EQ(options().outputFileName.view(), proposed);
    EXPECT_TRUE(showsField(24, 3, "~" + proposed.substr(proposed.size() - 49), 50, Selected,
                           Unselected));
    EXPECT_EQ(textAt(74, 3, 7), std::string(7, ' '));
    EXPECT_EQ(screen.rowText(4).substr(0, 2), "\xC9\xCD") << "the options box is intact";

    // The same for the input prompt: Enter on the long name keeps the file.
    runMenu("A\rQ");
    EXPECT_EQ(s.run.InputFileName, deep);
    EXPECT_TRUE(showsField(24, 2, shownTail, 50, Selected, Unselected));
}

TEST_F(MainMenuFiles, AFolderTypedAloneListsTheProgramsInIt) {
    makeFile("MAIN.PRG");
    ASSERT_EQ(mkdir("Progs", 0755), 0);
    makeFile("Progs/ALPHA.PRG");
    makeFile("Progs/beta.prg");
    makeFile("Progs/NOTES.TXT");
    drawMenu();
    std::string listed;
    keys.beforeRead = [&] {
        if (listed.empty() && textAt(3, 5, 9) == "ALPHA.PRG") listed = textAt(3, 6, 12);
    };
    // 'b' moves to beta.prg (letters jump whatever the case of the name).
    runMenu("Aprogs\rb\rQ");
    EXPECT_EQ(listed, "beta.prg    ") << "only the programs are listed";
    EXPECT_EQ(s.run.InputFileName, "PROGS/beta.prg");
    runMenu("Aprogs/\r\rQ");
    EXPECT_EQ(s.run.InputFileName, "PROGS/ALPHA.PRG");
}

TEST_F(MainMenuFiles, PickerClearsItsFirstListInTheWindowColour) {
    tarvo::Setup& set = setup();
    set.windowColor = 0x1E;
    set.selectedColor = 0x70;
    for (const char* name : {"A.PRG", "B.PRG", "C.PRG"}) makeFile(name);
    std::vector<uint8_t> blankCell, nameCell;
    keys.beforeRead = [&] {
        blankCell.push_back(attrAt(20, 10));
        nameCell.push_back(attrAt(3, 6));
    };
    keys.pushExtended(ScanPgDn);
    keys.pushKey(KeyEsc);
    EXPECT_EQ(pickFile(s, "*.PRG"), "\x1b");
    // Read three times: the PgDn's two reads, then Esc.
    ASSERT_EQ(blankCell.size(), 3u);
    EXPECT_EQ(blankCell[0], 0x1E) << "the first list is cleared in the window's colour";
    EXPECT_EQ(nameCell[0], Unselected);
    EXPECT_EQ(blankCell[2], Unselected) << "later lists are cleared in the current colour";
}

}  // namespace
}  // namespace tarvo::menu_test
