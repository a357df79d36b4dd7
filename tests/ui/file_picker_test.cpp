// The file picker on a scratch directory: one match at once, the sorted list
// window, every key of the list, the stamps and long host names.
#include "ui/file_picker.h"

#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/host_files.h"
#include "ui/field_editor.h"
#include "ui/ui_fixture.h"

namespace tarvo::ui_test {
namespace {

namespace fs = std::filesystem;

// Local time to the host stamp.
std::time_t localTime(int year, int month, int day, int hour, int minute) {
    // Zeroing the struct clears the seconds and the fields that mktime does not read.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // With -1, mktime decides whether daylight time applies, so the wall-clock time given is the
    // time the picker displays.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Each test gets a fresh directory under /tmp, which the destructor deletes with everything in it.
class PickerTest : public UiTest {
   protected:
    PickerTest() {
        // mkdtemp replaces the Xs in place, so the template must be a writable array and not a
        // string literal.
        char name[] = "/tmp/tarvo-picker-XXXXXX";
        dir_ = mkdtemp(name);
    }
    ~PickerTest() override { fs::remove_all(dir_); }

    // The ofstream is a temporary that is closed at the end of its statement, so all writes land
    // before utime sets the stamp. The file holds size bytes.
    void makeFile(const std::string& name, size_t size = 1, std::time_t when = 0) {
        std::ofstream(dir_ + "/" + name) << std::string(size, 'x');
        // A when of 0 leaves the stamp the system gave the file.
        if (when) {
            utimbuf times{when, when};
            utime((dir_ + "/" + name).c_str(), &times);
        }
    }
    // Files F01.PRG ... Fnn.PRG.
    void makeNumbered(int count) {
        for (int i = 1; i <= count; ++i) {
            char name[16];
            // %02d gives two digits, so the names sort in number order and tests can read the
            // number back from characters 1 and 2.
            std::snprintf(name, sizeof name, "F%02d.PRG", i);
            makeFile(name);
        }
    }
    std::string pattern(const std::string& p) const { return dir_ + "/" + p; }
    // Queues the keys, then runs the picker on a pattern inside the scratch directory.
    std::string pick(const std::string& p, const std::vector<int>& codes) {
        press(codes);
        return pickFile(s, pattern(p));
    }
    // The name shown on list row r (screen row 4 + r), and whether it is highlighted.
    std::string listName(int r) const { return textAt(3, 4 + r, 7); }

    std::string dir_;
};

// When nothing matches the result is empty. When one file matches it is returned without drawing
// anything or reading a key, which the last two checks prove.
TEST_F(PickerTest, NoMatchGivesEmptyAndOneMatchComesBackAtOnce) {
    makeFile("MAIN.PRG");
    makeFile("OTHER.TXT");
    EXPECT_EQ(pick("*.DBF", {}), "");
    EXPECT_EQ(pick("*.PRG", {}), "MAIN.PRG");
    // The lower-case pattern still finds MAIN.PRG, so matching ignores case.
    EXPECT_EQ(pick("main.prg", {}), "MAIN.PRG");
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.rowText(row), "") << "no window was shown";
    EXPECT_EQ(keys.readsPastEnd(), 0);
}

// The directory and the dot-file are skipped, leaving one match, which comes back at once.
TEST_F(PickerTest, DirectoriesAndHiddenFilesAreNotListed) {
    makeFile("A.PRG");
    fs::create_directory(dir_ + "/B.PRG");
    makeFile(".C.PRG");
    EXPECT_EQ(pick("*.*", {}), "A.PRG");
}

TEST_F(PickerTest, ListWindowShowsNameStampAndSizeSorted) {
    makeFile("ZETA.PRG", 1234567, localTime(1989, 1, 5, 15, 7));
    makeFile("ALPHA.PRG", 12, localTime(2005, 12, 25, 0, 30));
    std::vector<std::string> rows;
    std::vector<uint8_t> attrs;
    // Enter is the only key, so this hook runs once, while the window is up.
    keys.beforeRead = [&] {
        for (int r = 4; r <= 24; ++r) rows.push_back(screen.rowText(r));
        // These are list row 1 (screen row 5, highlighted), list row 2 (plain) and a frame cell at
        // column 1, row 4.
        attrs = {attrAt(3, 5), attrAt(3, 6), attrAt(1, 4)};
    };
    // ALPHA sorts before ZETA, and Enter returns the entry highlighted first.
    EXPECT_EQ(pick("*.PRG", {KeyEnter}), "ALPHA.PRG");
    ASSERT_EQ(rows.size(), 21u);
    // The border is 49 inner cells between two corner characters, 51 columns wide.
    EXPECT_EQ(rows[0], "\xDA" + std::string(49, '\xC4') + "\xBF");
    // Name at column 1, stamp at 15, size right-aligned in 7 from 38 of the list window.
    EXPECT_EQ(rows[1], "\xB3 ALPHA.PRG     Dec 25 05    0:30 am        12    \xB3");
    // 1234567 fills the 7-column size field exactly, and hour 15 is shown as 3:07 pm.
    EXPECT_EQ(rows[2], "\xB3 ZETA.PRG      Jan  5 89    3:07 pm   1234567    \xB3");
    EXPECT_EQ(rows[3], "\xB3" + std::string(49, ' ') + "\xB3");
    EXPECT_EQ(attrs, (std::vector<uint8_t>{setup().selectedColor, setup().unselectedColor,
                                           setup().windowColor}));
    // Closing the window put the screen back.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.rowText(row), "");
}

TEST_F(PickerTest, EscGivesTheEscCharacter) {
    makeNumbered(3);
    // Esc returns a one-character string holding the Esc code, and closing the window brings the
    // depth back to 0.
    EXPECT_EQ(pick("*.PRG", {KeyDown, KeyEsc}), "\x1b");
    EXPECT_EQ(s.ui.WindowDepth, 0);
}

// The list as the screen shows it. All values are 1-based entry numbers or list rows.
struct ListState {
    int first;    // entry shown on list row 1
    int current;  // the highlighted entry
    int row;      // its list row
};

class PickerKeysTest : public PickerTest {
   protected:
    // The list as it stood when the last key before Enter was read.
    ListState browse(int count, const std::vector<int>& codes) {
        // The browse helper takes a snapshot before every read, and each one overwrites the last.
        // The snapshot taken before the appended Enter survives, after every scripted key has
        // acted.
        makeNumbered(count);
        ListState state{};
        keys.beforeRead = [&] {
            // For "F07.PRG", characters 1 and 2 give "07", which becomes 7.
            state.first = std::atoi(listName(1).substr(1, 2).c_str());
            for (int r = 1; r <= FileListRows; ++r)
                if (attrAt(3, 4 + r) == setup().selectedColor) {
                    state.row = r;
                    state.current = std::atoi(listName(r).substr(1, 2).c_str());
                }
        };
        std::vector<int> all = codes;
        all.push_back(KeyEnter);
        std::string chosen = pick("*.PRG", all);
        // Cross-checks that the picker returns the entry that was highlighted.
        EXPECT_EQ(std::atoi(chosen.substr(1, 2).c_str()), state.current)
            << "Enter returns the highlighted entry";
        return state;
    }
};

// The state expression is copied once into got, so a browse call, which creates files and runs the
// picker, is evaluated once, not three times. The do-while(0) lets the macro be used as a single
// statement.
#define EXPECT_LIST(state, f, c, r) \
    do {                            \
        ListState got = (state);    \
        EXPECT_EQ(got.first, f);    \
        EXPECT_EQ(got.current, c);  \
        EXPECT_EQ(got.row, r);      \
    } while (0)

TEST_F(PickerKeysTest, EndOn25ShowsEntries7To25) {
    // With 25 entries, End puts entry 25 on list row 19 and entries 7 to 25 fill rows 1 to 19.
    EXPECT_LIST(browse(25, {KeyEnd}), 7, 25, 19);
}

TEST_F(PickerKeysTest, PgUpFrom25GoesTo6OnTheTopRow) {
    // From 25 on row 19, PgUp steps back 19 to entry 6 and puts it on the top row.
    EXPECT_LIST(browse(25, {KeyEnd, KeyPgUp}), 6, 6, 1);
}

TEST_F(PickerKeysTest, PgDnOn30GoesTo20ThenTo30Alone) {
    // PgDn from entry 1 steps ahead 19 to entry 20 and shows it on the top row.
    EXPECT_LIST(browse(30, {KeyPgDn}), 20, 20, 1);
}

TEST_F(PickerKeysTest, SecondPgDnOn30ShowsEntry30Alone) {
    // A second PgDn would reach 20+19=39, so it stops at entry 30, the last, shown alone with list
    // row 2 blank.
    EXPECT_LIST(browse(30, {KeyPgDn, KeyPgDn}), 30, 30, 1);
    EXPECT_EQ(listName(2), "       ");
}

TEST_F(PickerKeysTest, DownMovesTheHighlightThenScrollsByOne) {
    std::vector<int> downs(18, KeyDown);
    // Eighteen Downs move the highlight from row 1 to row 19 without scrolling.
    EXPECT_LIST(browse(25, downs), 1, 19, 19);
}

TEST_F(PickerKeysTest, DownPastTheBottomRowScrolls) {
    std::vector<int> downs(20, KeyDown);
    // Two Downs past row 19 scroll by one each, so entry 21 sits on row 19 with entry 3 on top.
    EXPECT_LIST(browse(25, downs), 3, 21, 19);
}

TEST_F(PickerKeysTest, DownOnTheLastEntryStays) {
    EXPECT_LIST(browse(25, {KeyEnd, KeyDown}), 7, 25, 19);
}

TEST_F(PickerKeysTest, UpOnTheTopRowScrollsBack) {
    // After PgDn, entry 20 is on row 1, and Up scrolls back one entry instead of leaving the top
    // row.
    EXPECT_LIST(browse(30, {KeyPgDn, KeyUp}), 19, 19, 1);
}

TEST_F(PickerKeysTest, UpMovesTheHighlightAndStopsAtTheFirst) {
    // The second browse call rewrites the same 25 names and replaces the hook, so the list is
    // still 25 entries long.
    EXPECT_LIST(browse(25, {KeyDown, KeyDown, KeyUp}), 1, 2, 2);
    EXPECT_LIST(browse(25, {KeyUp}), 1, 1, 1);
}

TEST_F(PickerKeysTest, PgUpNearTheTopGoesToTheFirst) {
    // PgUp from entry 2 would go below 1, so it stops at the first entry.
    EXPECT_LIST(browse(25, {KeyDown, KeyPgUp}), 1, 1, 1);
}

TEST_F(PickerKeysTest, PgDnNearTheEndGoesToTheLast) {
    EXPECT_LIST(browse(25, {KeyPgDn}), 20, 20, 1);
}

TEST_F(PickerKeysTest, HomeShowsFromTheFirst) {
    EXPECT_LIST(browse(30, {KeyEnd, KeyHome}), 1, 1, 1);
}

TEST_F(PickerKeysTest, EndOnAShortListHighlightsItsLastRow) {
    // With fewer entries than rows there is no scrolling, and End highlights list row 5.
    EXPECT_LIST(browse(5, {KeyEnd}), 1, 5, 5);
}

TEST_F(PickerKeysTest, OtherKeysDoNothing) {
    // Only the Down counts; a digit, Left, F1 and space change nothing.
    EXPECT_LIST(browse(25, {KeyDown, '1', KeyLeft, 256 + ScanF1, ' '}), 1, 2, 2);
}

class PickerLettersTest : public PickerTest {};

TEST_F(PickerLettersTest, LetterJumpsToTheFirstNameBeginningWithIt) {
    for (const char* name :
         {"ALPHA.PRG", "BETA.PRG", "M1.PRG", "M2.PRG", "M3.PRG", "ZULU.PRG", "ZZ.PRG"})
        makeFile(name);
    std::vector<std::string> topRows;
    std::vector<std::string> highlighted;
    keys.beforeRead = [&] {
        topRows.push_back(textAt(3, 5, 9));
        // Only rows holding a name are counted, so each snapshot adds exactly one highlighted
        // entry.
        for (int r = 1; r <= FileListRows; ++r)
            if (textAt(3, 4 + r, 1) != " " && attrAt(3, 4 + r) == setup().selectedColor)
                highlighted.push_back(textAt(3, 4 + r, 9));
    };
    // 'm' from M3 goes back to M1; 'q' and '7' do nothing; 'z' on ZZ (the last) ends the list on
    // the bottom row.
    EXPECT_EQ(pick("*.PRG", {'m', KeyDown, KeyDown, 'M', 'q', '7', 'Z', KeyEnter}), "ZULU.PRG");
    ASSERT_EQ(highlighted.size(), 8u);
    EXPECT_EQ(highlighted[1], "M1.PRG   ");
    // After the jump, M1 sits on list row 1, with the list starting at it.
    EXPECT_EQ(topRows[1], "M1.PRG   ");  // shown on row 1 with the list starting at it
    EXPECT_EQ(highlighted[3], "M3.PRG   ");
    // 'M' from M3 goes back to M1, so upper- and lower-case letters jump alike.
    EXPECT_EQ(highlighted[4], "M1.PRG   ");
    // 'q' and '7' match nothing, so M1 stays highlighted.
    EXPECT_EQ(highlighted[6], "M1.PRG   ");
    // 'Z' highlights ZULU.PRG, the first name that starts with it.
    EXPECT_EQ(highlighted[7], "ZULU.PRG ");
}

TEST_F(PickerLettersTest, LetterOfTheLastEntryShowsTheListEndingOnTheBottomRow) {
    makeNumbered(25);
    makeFile("ZZ.PRG");
    std::string bottom;
    uint8_t bottomAttr = 0;
    keys.beforeRead = [&] {
        // Screen row 23 is list row 19, the bottom row.
        bottom = textAt(3, 23, 6);
        bottomAttr = attrAt(3, 23);
    };
    EXPECT_EQ(pick("*.PRG", {'z', KeyEnter}), "ZZ.PRG");
    EXPECT_EQ(bottom, "ZZ.PRG");
    EXPECT_EQ(bottomAttr, setup().selectedColor);
}

TEST_F(PickerTest, LongHostNamesAreCutInTheListButReturnedWhole) {
    makeFile("a-very-long-module-name.prg");
    makeFile("b.prg");
    std::string shown;
    keys.beforeRead = [&] { shown = textAt(3, 5, 14); };
    EXPECT_EQ(pick("*.PRG", {KeyEnter}), "a-very-long-module-name.prg");
    // The name shows as its first 12 characters followed by '~'; the picker still returns the
    // whole name.
    EXPECT_EQ(shown, "a-very-long-~ ");
}

TEST_F(PickerTest, At400MatchesTheListEnds) {
    for (int i = 0; i < 410; ++i) makeFile("F" + std::to_string(1000 + i) + ".PRG");
    // Of 410 matches, End lands on F1399, the 400th name in sequence, so matches past 400 are not
    // listed.
    EXPECT_EQ(pick("*.PRG", {KeyEnd, KeyEnter}), "F1399.PRG");
}

TEST(SortFileEntries, ByCharacterCodesOfTheUpperCasedNamesPrefixFirst) {
    // Host names in mixed case sort among the upper-case ones, as on DOS,
    // where the search reports every name upper-cased; names equal but for
    // case keep the order of their own codes.
    std::vector<FileEntry> entries;
    // "A" comes before "A.PRG" because a prefix sorts first. "A.PRG" comes before "a.prg" because
    // 'A' has the lower code. '_' sorts after every upper-case letter, and the byte 0xE9 sorts
    // last, so bytes compare as unsigned.
    for (const char* name : {"B.PRG", "AB", "a.prg", "ABC", "zeta.prg", "A", "\xE9.PRG", "AB",
                             "A.PRG", "_X.PRG", "Main.prg"})
        entries.push_back({name, 0, 0});
    sortFileEntries(entries);
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A.PRG", "a.prg", "AB", "AB", "ABC", "B.PRG",
                                               "Main.prg", "zeta.prg", "_X.PRG", "\xE9.PRG"}));
}

struct StampCase {
    int year, month, day, hour, minute;
    const char* shown;
};

TEST(WriteFileStamp, TwelveHourClockAndTheDayPadded) {
    const StampCase cases[] = {
        {1989, 1, 5, 15, 7, "Jan  5 89    3:07 pm"},
        {1999, 6, 15, 12, 0, "Jun 15 99    0:00 pm"},
        {2001, 2, 28, 13, 0, "Feb 28 01    1:00 pm"},
        {2024, 12, 31, 0, 30, "Dec 31 24    0:30 am"},
        {2010, 10, 1, 11, 59, "Oct  1 10   11:59 am"},
    };
    for (const StampCase& c : cases) {
        GridScreen screen;
        ScriptKeyboard keys;
        Session s{screen, keys};
        // The packed date holds the years since 1980 from bit 9, the month from bit 5 and the day
        // in the low bits. For 1989-01-05 that is 9<<9 | 1<<5 | 5 = 4645.
        uint32_t date = uint32_t((c.year - 1980) << 9 | c.month << 5 | c.day);
        // The time holds the hour from bit 11 and the minute from bit 5, with the seconds bits
        // left zero. The date takes the upper 16 bits of the stamp.
        uint32_t time = uint32_t(c.hour << 11 | c.minute << 5);
        writeFileStamp(s, date << 16 | time);
        EXPECT_EQ(screen.rowText(1), c.shown);
    }
}

// Year 9 is 1989 and the month is 13. The month name is left out while the day, year and time are
// still written.
TEST(WriteFileStamp, MonthOutsideTheYearIsLeftOut) {
    GridScreen screen;
    ScriptKeyboard keys;
    Session s{screen, keys};
    writeFileStamp(s, uint32_t((9 << 9 | 13 << 5 | 1) << 16));
    EXPECT_EQ(screen.rowText(1), " 1 89    0:00 am");
}

}  // namespace
}  // namespace tarvo::ui_test
