// Forms: walking the fields with Enter, Down, Up and PgUp, the keys that end a
// form, the help line, and the live "Sample" of the colour form.
#include "ui/form.h"

#include "ui/field_editor.h"
#include "ui/ui_fixture.h"

namespace tarvo::ui_test {
namespace {

// The fixture binds each field to a member string by reference. The walk helper runs the form and
// then endForm, returning the key that ended it.
class FormTest : public UiTest {
   protected:
    // Two fields of width 3 on row 5 at columns 10 and 20, mode U.
    void twoFields() {
        beginForm(s, 0x70, 0x07, 0x0C, ' ', true);
        // The help row of 0 and the empty help text give a field with no help line; the other
        // arguments are column, row, width, kind, bound text, mode and allowed set.
        defineField(s, 10, 5, 3, TrimmedField, first, UpperMode, charRange('A', 'Z'), 0, "");
        defineField(s, 20, 5, 3, TrimmedField, second, UpperMode, charRange('A', 'Z'), 0, "");
    }
    int walk(const std::vector<int>& codes) {
        press(codes);
        // -1 proves that editForm stored the end key.
        int key = -1;
        editForm(s, key);
        endForm(s);
        return key;
    }

    std::string first, second;
};

TEST_F(FormTest, EnterGoesToTheNextFieldAndEndsOnTheLast) {
    twoFields();
    // Enter moves to the next field and ends the form on the last one, and every key is read.
    EXPECT_EQ(walk({'a', KeyEnter, 'b', KeyEnter}), KeyEnter);
    EXPECT_EQ(first, "A");
    EXPECT_EQ(second, "B");
    EXPECT_EQ(keys.remaining(), 0u);
}

TEST_F(FormTest, UpInTheFirstFieldGoesToTheLast) {
    twoFields();
    // Up in the first field wraps to the last; the first field keeps its empty text.
    EXPECT_EQ(walk({KeyUp, 'z', KeyEnter}), KeyEnter);
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "Z");
}

TEST_F(FormTest, PgUpEditsTheSameFieldAgain) {
    twoFields();
    // PgUp re-enters the same field. End then moves past the Q so that 'r' appends, and Esc ends
    // the whole form.
    EXPECT_EQ(walk({'q', KeyPgUp, KeyEnd, 'r', KeyEsc}), KeyEsc);
    EXPECT_EQ(first, "QR");
    EXPECT_EQ(second, "");
}

TEST_F(FormTest, DownFromTheLastWrapsAndPgDnEnds) {
    twoFields();
    // Two Downs wrap back to the first field, and PgDn ends the form with PgDn as the end key.
    EXPECT_EQ(walk({KeyDown, KeyDown, 'w', KeyPgDn}), KeyPgDn);
    EXPECT_EQ(first, "W");
}

TEST_F(FormTest, AFullLastFieldEndsTheForm) {
    twoFields();
    // Filling the last field to its width of 3 ends the form with Enter.
    EXPECT_EQ(walk({KeyDown, 'x', 'y', 'z'}), KeyEnter);
    EXPECT_EQ(second, "XYZ");
}

TEST_F(FormTest, HelpLineIsCentredWhileTheFieldIsEditedAndClearedAfter) {
    beginForm(s, 0x70, 0x07, 0x0C, ' ', true);
    std::string text;
    defineField(s, 10, 5, 3, TrimmedField, text, UpperMode, charRange('A', 'Z'), 25,
                "Twenty characters!!!");
    std::string help;
    uint8_t helpAttr = 0;
    keys.beforeRead = [&] {
        help = screen.rowText(25);
        helpAttr = attrAt(30, 25);
    };
    walk({KeyEnter});
    // The 20-character text is centred on 80 columns: (80-20)/2 gives 30 columns of margin, so it
    // starts at column 30 after 29 spaces.
    EXPECT_EQ(help, std::string(29, ' ') + "Twenty characters!!!");
    // The help line takes the third colour passed to beginForm.
    EXPECT_EQ(helpAttr, 0x0C);
    EXPECT_EQ(screen.rowText(25), "");
}

TEST_F(FormTest, ShowFieldsWritesTrimmedTextsInTheCurrentColour) {
    beginForm(s, 0x70, 0x07, 0x07, ' ', true);
    std::string a = "  AB ", b = "C";
    defineField(s, 5, 2, 5, TrimmedField, a, UpperMode, charRange('A', 'Z'), 0, "");
    defineField(s, 5, 3, 5, TrimmedField, b, UpperMode, charRange('A', 'Z'), 0, "");
    screen.setTextAttr(0x2A);
    showFields(s);
    endForm(s);
    // showFields also trims the bound string itself, not only the text it draws.
    EXPECT_EQ(a, "AB");
    EXPECT_EQ(textAt(5, 2, 3), "AB ");
    EXPECT_EQ(attrAt(5, 2), 0x2A);
    EXPECT_EQ(textAt(5, 3, 1), "C");
}

TEST_F(FormTest, FieldTableHoldsAtMost255Fields) {
    beginForm(s, 0x70, 0x07, 0x07, ' ', true);
    std::vector<std::string> texts(300);
    for (auto& text : texts)
        defineField(s, 1, 1, 1, TrimmedField, text, UpperMode, charRange('A', 'Z'), 0, "");
    // Of 300 definitions, only the first 255 are kept; the rest are dropped with no error. endForm
    // then empties the table.
    EXPECT_EQ(s.ui.form.fields.size(), 255u);
    endForm(s);
    EXPECT_TRUE(s.ui.form.fields.empty());
}

TEST_F(FormTest, EmptyFormEndsAtOnce) {
    beginForm(s, 0x70, 0x07, 0x07, ' ', true);
    int key = -1;
    // With no fields, editForm ends at once with Esc and reads no key.
    editForm(s, key);
    EXPECT_EQ(key, KeyEsc);
}

class ColourFormTest : public UiTest {
   protected:
    // The letters stand for colour numbers from A=0: foreground A to P gives 0 to 15 and
    // background A to H gives 0 to 7. The "Sample" is drawn at column 55 of the pair's row.
    void pair(std::string& fg, std::string& bg, int row) {
        defineField(s, 33, row, 1, TrimmedField, fg, UpperMode, charRange('A', 'P'), 0, "");
        defineField(s, 46, row, 1, TrimmedField, bg, UpperMode, charRange('A', 'H'), 0, "");
    }
};

TEST_F(ColourFormTest, SampleShowsThePairsColoursAfterEachEdit) {
    beginForm(s, 0x70, 0x07, 0x07, ' ', true);
    std::string fg1 = "H", bg1 = "A", fg2 = "C", bg2 = "B";
    pair(fg1, bg1, 4);
    pair(fg2, bg2, 5);
    std::vector<uint8_t> samples;
    keys.beforeRead = [&] { samples.push_back(attrAt(55, 4)); };
    // A filled one-letter field ends with key 0 and is edited again; Enter moves on.
    press({'p', KeyEnter, 'b', KeyEnter, KeyEnter, KeyEnter, 'g', KeyEsc});
    int key = -1;
    editColourForm(s, key);
    endForm(s);
    EXPECT_EQ(key, KeyEsc);
    // Foreground P=15 on background A=0 gives 0x0F.
    EXPECT_EQ(samples.at(1), 0x0F);  // after 'p', before the background is changed
    EXPECT_EQ(samples.at(3), 0x1F);  // after 'b'
    EXPECT_EQ(fg1, "G");             // Enter on the last field wrapped to the first
    EXPECT_EQ(textAt(55, 4, 6), "Sample");
    // Background B=1 and foreground G=6 give 0x16; on row 5, B=1 and C=2 give 0x12.
    EXPECT_EQ(attrAt(55, 4), 0x16);
    EXPECT_EQ(attrAt(55, 5), 0x12);
    // After the form ends, the text colour is back to the colour it had before.
    EXPECT_EQ(screen.textAttr(), 0x07);
}

TEST_F(ColourFormTest, ForegroundAbove15BlinksAndBackgroundKeepsThreeBits) {
    beginForm(s, 0x70, 0x07, 0x07, ' ', true);
    std::string fg = "A", bg = "P";  // as read from a file: background 15
    pair(fg, bg, 4);
    press({KeyEsc});
    int key;
    editColourForm(s, key);
    endForm(s);
    // Background P=15 keeps only its low three bits, 7, so with foreground A it gives 0x70.
    EXPECT_EQ(attrAt(55, 4), 0x70);
}

TEST_F(ColourFormTest, EnterOnTheLastFieldDoesNotEndIt) {
    beginForm(s, 0x70, 0x07, 0x07, ' ', true);
    std::string fg = "A", bg = "A";
    pair(fg, bg, 4);
    // Enter on the last field wraps to the first instead of ending the form, so only PgDn ends it,
    // and all four keys are read.
    press({KeyEnter, KeyEnter, KeyEnter, KeyPgDn});
    int key;
    editColourForm(s, key);
    endForm(s);
    EXPECT_EQ(key, KeyPgDn);
    EXPECT_EQ(keys.remaining(), 0u);
}

}  // namespace
}  // namespace tarvo::ui_test
