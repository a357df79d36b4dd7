// The shared text routines, as tables of inputs and results.
#include <gtest/gtest.h>

#include <string>

#include "text/text_routines.h"

namespace tarvo {
namespace {

// Trim removes blanks and control characters (codes below 32, NUL and tab among them) from both
// ends, while TrimLeft removes them only from the front. The "\x1f " case shows a trailing control
// character surviving TrimLeft, and an embedded NUL is handled because the inputs are full
// std::strings.
TEST(TextRoutines, TrimRemovesBlanksAndControlCharacters) {
    struct Case { std::string in, trim, trimLeft; };
    const Case cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"  a b  ", "a b", "a b  "},
        {"\t\x01x\x1f ", "x", "x\x1f "},
        {std::string("\0y\0", 3), "y", std::string("y\0", 2)},
        {"\xb3 x \xb3", "\xb3 x \xb3", "\xb3 x \xb3"},  // code 179 is a character, not a blank
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trim(c.in), c.trim) << c.in;
        EXPECT_EQ(TrimLeft(c.in), c.trimLeft) << c.in;
    }
}

// AdvanceColumn returns the 1-based column reached after the text, starting at from. A tab jumps
// to the next column of the form 8k+1. For example, "1234567\t" reaches 8 and the tab goes to 9,
// while "12345678\t" is already at 9, so the tab goes on to 17. "\tx" from 4 goes to 9, then the x
// reaches 10, and a control byte such as \x01 takes one column.
TEST(TextRoutines, ColumnsCountTabsToTheNextMultipleOfEight) {
    struct Case { std::string text; int from, to; };
    const Case cases[] = {
        {"", 1, 1}, {"ab", 1, 3}, {"\t", 1, 9}, {"  \t", 1, 9}, {"\t\t", 1, 17},
        {"1234567\t", 1, 9}, {"12345678\t", 1, 17}, {"\tx", 4, 10}, {"\x01 ", 1, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(AdvanceColumn(c.text, c.from), c.to) << c.text;
}

// Bytes above 127, code page letters included, are left unchanged by both directions.
TEST(TextRoutines, CaseChangesTouchAsciiLettersOnly) {
    EXPECT_EQ(UpperCase("abc_XYZ 09 \x84\xe1"), "ABC_XYZ 09 \x84\xe1");
    EXPECT_EQ(LowerCase("ABC_xyz 09 \x8e\x99"), "abc_xyz 09 \x8e\x99");
    std::string word = "enddo";
    makeUpperCase(word);
    EXPECT_EQ(word, "ENDDO");
}

// Backslash, slash and a drive colon all count as separators, and mixed ones are allowed. The
// directory part keeps its trailing separator, so joining the two parts gives back the whole path.
TEST(TextRoutines, PathPartsSplitAtTheLastSeparator) {
    struct Case { const char* path; const char* directory; const char* file; };
    const Case cases[] = {
        {"MAIN.PRG", "", "MAIN.PRG"},
        {"C:\\LIB\\PROG.PRG", "C:\\LIB\\", "PROG.PRG"},
        {"C:PROG.PRG", "C:", "PROG.PRG"},
        {"src/lib/prog.prg", "src/lib/", "prog.prg"},
        {"..\\src/MAIN.PRG", "..\\src/", "MAIN.PRG"},
        {"dir/", "dir/", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
        EXPECT_EQ(FileNamePart(c.path), c.file) << c.path;
    }
}

// Spaces(from, to) gives to-from+1 blanks: none when to is before from, and never more than 255.
// IntToText pads on the left to width but never cuts, so 12345 in width 4 stays whole and a zero
// or negative width just gives the digits.
TEST(TextRoutines, SpacesReplicateAndNumbers) {
    EXPECT_EQ(Spaces(1, 3), "   ");
    EXPECT_EQ(Spaces(5, 5), " ");
    EXPECT_EQ(Spaces(5, 4), "");
    EXPECT_EQ(Spaces(10, -3), "");
    EXPECT_EQ(Spaces(1, 1000).size(), 255u);
    EXPECT_EQ(Replicate('\xc4', 4), "\xc4\xc4\xc4\xc4");
    EXPECT_EQ(Replicate('x', 0), "");
    EXPECT_EQ(Replicate('x', -2), "");

    struct Case { int value, width; const char* text; };
    const Case cases[] = {
        {7, 4, "   7"}, {12345, 4, "12345"}, {0, 0, "0"}, {-5, 3, " -5"}, {42, 1, "42"}, {3, -1, "3"},
    };
    for (const Case& c : cases) EXPECT_EQ(IntToText(c.value, c.width), c.text);
}

}  // namespace
}  // namespace tarvo
