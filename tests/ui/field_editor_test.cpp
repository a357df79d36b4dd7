// The field editor: each case is a field, a key sequence, and the text and end
// key it must give; a few tests look at what the screen shows.
#include "ui/field_editor.h"

#include <ostream>

#include "ui/form.h"
#include "ui/ui_fixture.h"

namespace tarvo::ui_test {
namespace {

// One row of the key table: the field's starting text and settings, the scripted keys, and what
// editField must leave behind, which is the text, the end key and how many keys it never read.
struct EditCase {
    const char* what;
    std::string text;
    int width;
    int kind;
    char mode;
    CharSet allowed;
    bool autoAdvance;
    bool escEndsEdit;
    std::vector<int> keys;
    std::string expectedText;
    int expectedKey;
    // Zero means the edit must read the whole script. In the width-1 case the keys are "1bzz": '1'
    // is refused, 'b' fills the field and ends it, and "zz" stay unread, so the count is 2.
    size_t keysLeft = 0;  // keys the edit must not have read
};

// Google Test calls this to name a parameter, so a failing row is reported by its description
// instead of a byte dump of the struct.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.what;
}

const CharSet Letters = charRange('A', 'Z');
const CharSet Digits = charRange('0', '9');
// Space through tilde, every printable ASCII character, so only the mode can refuse a key.
const CharSet Any = charRange(' ', '~');

// Joins key groups in order, so typed text and special keys can be mixed in one script.
std::vector<int> keysOf(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// clang-format off
const EditCase editCases[] = {
    {"kind 4: a first typed key replaces the text", "PROG.PRG", 12, ReplacingField, UpperMode,
     Any, true, true, keysOf({typed("x"), {KeyEnter}}), "X", KeyEnter},
    {"kind 4: End first keeps the text", "PROG.PRG", 12, ReplacingField, UpperMode,
     Any, true, true, keysOf({{KeyEnd}, typed("x"), {KeyEnter}}), "PROG.PRGX", KeyEnter},
    {"kind 4: a first Left keeps the text to correct", "PROG", 8, ReplacingField, UpperMode,
     Any, true, true, keysOf({{KeyLeft}, typed("X"), {KeyEnter}}), "XROG", KeyEnter},
    {"kind 4: a refused first character still empties", "PROG", 8, ReplacingField, NumericMode,
     Digits, true, true, keysOf({typed("X"), {KeyEnter}}), "", KeyEnter},
    {"width 1 with autoAdvance ends at the accepted key", "", 1, TrimmedField, UpperMode,
     Letters, true, true, keysOf({typed("1b"), typed("zz")}), "B", KeyEnter, 2},
    {"width 1 without autoAdvance ends with key 0", "", 1, TrimmedField, UpperMode,
     Letters, false, true, typed("q"), "Q", 0},
    {"mode U upper-cases before the allowed set", "", 5, TrimmedField, UpperMode,
     Letters, true, true, keysOf({typed("ab"), {KeyEnter}}), "AB", KeyEnter},
    {"mode N with digits refuses '.'", "", 5, TrimmedField, NumericMode,
     Digits, true, true, keysOf({typed("1.2-3"), {KeyEnter}}), "123", KeyEnter},
    {"mode N refuses letters even if allowed", "", 5, TrimmedField, NumericMode,
     Any, true, true, keysOf({typed("1a.2"), {KeyEnter}}), "1.2", KeyEnter},
    {"literal mode keeps the case", "", 5, TrimmedField, LiteralMode,
     Any, true, true, keysOf({typed("aB"), {KeyEnter}}), "aB", KeyEnter},
    {"Right stops at the last position", "AB", 4, TrimmedField, UpperMode,
     Any, true, true, keysOf({std::vector<int>(6, KeyRight), typed("X")}), "AB X", KeyEnter},
    {"End in a full field ends the edit", "ABC", 3, TrimmedField, UpperMode,
     Any, true, true, {KeyEnd, 'Z'}, "ABC", KeyEnter, 1},
    {"End in a full field without autoAdvance", "ABC", 3, TrimmedField, UpperMode,
     Any, false, true, {KeyEnd}, "ABC", 0},
    {"insert into a full field drops the last character", "ABC", 3, TrimmedField, UpperMode,
     Any, true, true, {KeyIns, 'X', KeyEnter}, "XAB", KeyEnter},
    {"insert in the middle", "AC", 5, TrimmedField, UpperMode,
     Any, true, true, {KeyRight, KeyIns, 'B', KeyEnter}, "ABC", KeyEnter},
    {"Ins twice is overwrite again", "AC", 5, TrimmedField, UpperMode,
     Any, true, true, {KeyRight, KeyIns, KeyIns, 'B', KeyEnter}, "AB", KeyEnter},
    {"insert past the end appends", "AB", 5, TrimmedField, UpperMode,
     Any, true, true, {KeyRight, KeyRight, KeyRight, KeyIns, 'X', KeyEnter}, "ABX", KeyEnter},
    {"Backspace removes before the cursor", "ABC", 5, TrimmedField, UpperMode,
     Any, true, true, {KeyEnd, KeyBackspace, KeyEnter}, "AB", KeyEnter},
    {"Backspace at the start does nothing", "ABC", 5, TrimmedField, UpperMode,
     Any, true, true, {KeyBackspace, KeyEnter}, "ABC", KeyEnter},
    {"Del removes at the cursor", "ABC", 5, TrimmedField, UpperMode,
     Any, true, true, {KeyRight, KeyDel, KeyEnter}, "AC", KeyEnter},
    {"Del beyond the text does nothing", "ABC", 5, TrimmedField, UpperMode,
     Any, true, true, {KeyEnd, KeyDel, KeyEnter}, "ABC", KeyEnter},
    {"the buffer keeps what lies beyond the text", "ABC", 5, TrimmedField, UpperMode,
     Any, true, true, {KeyEnd, KeyBackspace, KeyLeft, KeyRight, KeyRight, 'X', KeyEnter}, "ABCX", KeyEnter},
    {"Home goes back to the start", "ABC", 5, TrimmedField, UpperMode,
     Any, true, true, {KeyEnd, KeyHome, 'X', KeyEnter}, "XBC", KeyEnter},
    {"Esc ends and the text is kept", "AB", 5, TrimmedField, UpperMode,
     Any, true, true, {'C', KeyEsc}, "CB", KeyEsc},
    {"Esc is ignored while escEndsEdit is off", "AB", 3, TrimmedField, UpperMode,
     Any, true, false, {KeyEsc, KeyEnd, KeyEsc, 'C'}, "ABC", KeyEnter},
    {"Up ends the edit", "A", 3, TrimmedField, UpperMode, Any, true, true, {KeyUp}, "A", KeyUp},
    {"Down ends the edit", "A", 3, TrimmedField, UpperMode, Any, true, true, {KeyDown}, "A", KeyDown},
    {"PgUp ends the edit", "A", 3, TrimmedField, UpperMode, Any, true, true, {KeyPgUp}, "A", KeyPgUp},
    {"PgDn ends the edit", "A", 3, TrimmedField, UpperMode, Any, true, true, {KeyPgDn}, "A", KeyPgDn},
    {"kind 2 trims blanks at both ends", " A B ", 5, TrimmedField, UpperMode,
     Any, true, true, {KeyEnter}, "A B", KeyEnter},
    {"kind 1 keeps blanks", " A ", 5, 1, UpperMode, Any, true, true, {KeyEnter}, " A ", KeyEnter},
    {"a text longer than the width is cut", "ABCDEF", 4, TrimmedField, UpperMode,
     Any, true, true, {KeyEnter}, "ABCD", KeyEnter},
    {"function keys do nothing", "AB", 4, TrimmedField, UpperMode,
     Any, true, true, {256 + ScanF1, 'X', KeyEnter}, "XB", KeyEnter},
};
// clang-format on

class EditFieldTable : public UiTest, public ::testing::WithParamInterface<EditCase> {};

// The case's escEndsEdit reaches the edit through beginForm rather than an editField argument, so
// whether Esc ends the edit is a setting of the form.
TEST_P(EditFieldTable, GivesTextAndEndKey) {
    const EditCase& c = GetParam();
    beginForm(s, 0x70, 0x07, 0x07, ' ', c.escEndsEdit);
    // Keys are queued before the call because editField reads them itself and returns only when
    // the edit ends.
    press(c.keys);
    // The copy keeps the table row unchanged; editField writes its result back into this string.
    std::string text = c.text;
    // Starting at -1 proves that editField stored the end key, including the cases where that key
    // is 0.
    int key = -1;
    // Row 3 and column 10 are given row first; the screen helpers below take column first.
    editField(s, 3, 10, 0x30, c.width, c.kind, text, c.mode, c.allowed, key, c.autoAdvance);
    EXPECT_EQ(text, c.expectedText);
    EXPECT_EQ(key, c.expectedKey);
    // Checking the keys left over proves the edit stopped at the right key, not only that the text
    // came out right.
    EXPECT_EQ(keys.remaining(), c.keysLeft);
}

// Makes one test for each row of editCases.
INSTANTIATE_TEST_SUITE_P(Keys, EditFieldTable, ::testing::ValuesIn(editCases));

class EditFieldScreen : public UiTest {};

// The beforeRead hook runs before every key read. The guard keeps only the first snapshot, taken
// before any key has acted.
TEST_F(EditFieldScreen, ShowsTheFieldInItsColourWhileEditingAndInDoneColourAfter) {
    beginForm(s, 0x70, 0x1E, 0x07, ' ', true);
    std::string text = "AB";
    std::string seen;
    uint8_t seenAttr = 0;
    int cursorColumn = 0;
    keys.beforeRead = [&] {
        if (!seen.empty()) return;
        // The arguments are column 10 and row 3, the same cell that editField was given as row 3
        // and column 10.
        seen = textAt(10, 3, 5);
        seenAttr = attrAt(10, 3);
        int row;
        // The hardware cursor reports both column and row; only the column is checked.
        screen.hardwareCursor(cursorColumn, row);
    };
    press({KeyRight, 'X', KeyEnter});
    int key;
    editField(s, 3, 10, 0x30, 5, TrimmedField, text, UpperMode, charRange('A', 'Z'), key, true);
    EXPECT_EQ(seen, "AB   ");  // padded to the width
    EXPECT_EQ(seenAttr, 0x30);
    EXPECT_EQ(cursorColumn, 10);  // on the first position
    EXPECT_EQ(text, "AX");
    // Six cells are read so that the cell just after the width-5 field is checked to be blank as
    // well.
    EXPECT_EQ(textAt(10, 3, 6), "AX    ");
    EXPECT_EQ(attrAt(10, 3), 0x1E);
    EXPECT_EQ(attrAt(14, 3), 0x1E);
    EXPECT_EQ(screen.textAttr(), 0x1E);
    // Column 10 plus width 5 gives 15.
    EXPECT_EQ(screen.whereX(), 15);  // just after the field
}

TEST_F(EditFieldScreen, RefusedFirstKeyOfAReplacingFieldShowsItEmptied) {
    beginForm(s, 0x70, 0x07, 0x07, ' ', true);
    std::string text = "PROG";
    std::string afterFirst;
    int reads = 0;
    keys.beforeRead = [&] {
        // Read 1 fetches the refused 'X' and read 2 fetches Enter, so this snapshot shows the
        // field after the first key has acted.
        if (++reads == 2) afterFirst = textAt(1, 1, 4);
    };
    press({'X', KeyEnter});
    int key;
    editField(s, 1, 1, 0x30, 4, ReplacingField, text, NumericMode, charRange('0', '9'), key, true);
    EXPECT_EQ(afterFirst, "    ");
}

TEST_F(EditFieldScreen, PositionsAreRelativeToTheTextWindow) {
    // With the window's corner at column 11, row 11, field row 2 and column 3 land on screen
    // column 11+3-1=13 and row 11+2-1=12.
    screen.setWindow({11, 11, 80, 25});
    press("A");
    std::string text;
    int key;
    editField(s, 2, 3, 0x07, 1, TrimmedField, text, LiteralMode, charRange(' ', '}'), key, true);
    EXPECT_EQ(screen.cell(13, 12).ch, 'A');
}

// Starting at column 75, positions 1 to 6 fill columns 75 to 80 and positions 7 to 12 wrap to
// columns 1 to 6 of the next row.
TEST_F(EditFieldScreen, FieldPastTheRightEdgeContinuesOnTheNextRowWithTheCursor) {
    std::string text = "ABCDEFGHIJ";
    std::vector<std::pair<int, int>> cursors;
    // One entry is recorded per read (End, Backspace, Z, Enter), so entry i is the cursor after
    // key i-1.
    keys.beforeRead = [&] { cursors.push_back({screen.whereX(), screen.whereY()}); };
    press({KeyEnd, KeyBackspace, 'Z', KeyEnter});
    int key;
    editField(s, 1, 75, 0x07, 12, TrimmedField, text, UpperMode, charRange('A', 'Z'), key, true);
    EXPECT_EQ(textAt(75, 1, 6) + textAt(1, 2, 6), "ABCDEFGHIZ  ");
    ASSERT_EQ(cursors.size(), 4u);
    // Position 11 is column 75+10=85, which wraps to column 85-80=5 on row 2.
    EXPECT_EQ(cursors[1], std::make_pair(5, 2));  // after End: position 11
    // Backspace removes the J at position 10 and leaves the cursor there. Z overwrites position 10
    // and moves the cursor back to 11.
    EXPECT_EQ(cursors[3], std::make_pair(5, 2));  // after Backspace and Z
}

// A session is built by hand here, with no fixture, to call readKeyCode directly.
TEST(ReadKeyCode, ExtendedKeysAre256PlusScanCode) {
    GridScreen screen;
    ScriptKeyboard keys;
    Session s{screen, keys};
    keys.pushExtended(ScanHome);
    keys.pushKey('a');
    keys.pushExtended(ScanDel);
    EXPECT_EQ(readKeyCode(s), KeyHome);
    EXPECT_EQ(readKeyCode(s), 'a');
    EXPECT_EQ(readKeyCode(s), KeyDel);
    // A used-up script yields Esc, so any loop that reads past the script still ends.
    EXPECT_EQ(readKeyCode(s), KeyEsc);  // the script is used up
}

}  // namespace
}  // namespace tarvo::ui_test
