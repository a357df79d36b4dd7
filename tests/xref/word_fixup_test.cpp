// Word fix-up in every case mode: reserved words, variables, SET and SELECT
// statements, function calls, literals and trailing comments.
#include <gtest/gtest.h>

#include "engine/source_encoding.h"
#include "engine/word_fixup.h"
#include "xref_fixture.h"

namespace tarvo {
namespace {

class WordFixUpTest : public XrefTest {
protected:
    // Sets both case letters in the settings record, which the fixture restores after each test,
    // then tokenises the line and runs WordFixUp on it. It checks that RawLine and WorkLine agree
    // afterwards, so the fixed text must be written into both, and it returns WorkLine.
    std::string fix(std::string_view line, char reserved, char variable) {
        setup().reservedWordCase = reserved;
        setup().variableCase = variable;
        load(line);
        WordFixUp(s);
        EXPECT_EQ(s.line.RawLine, s.line.WorkLine);
        return s.line.WorkLine;
    }
};

TEST_F(WordFixUpTest, DefaultModesUpperReservedProperVariables) {
    struct Case { std::string_view line, fixed; };
    const Case cases[] = {
        {"store 5 to mycount", "STORE 5 TO Mycount"},
        {"mycount = mycount + 1", "Mycount = Mycount + 1"},
        {"if left(name,3) = 'abc'", "IF LEFT(Name,3) = 'abc'"},
        {"x = myfunc(1)", "X = MYFUNC(1)"},
        {"set color to w/n", "SET COLOR TO W/N"},
        {"select customer", "SELECT CUSTOMER"},
        {"sele &area", "SELE &area"},
        {"s a", "S A"},
        {"x = 1 && reset the counter", "X = 1 && Reset The Counter"},
        {"? \"Mixed Text\" + [more] + {x]", "? \"Mixed Text\" + [more] + {x]"},
        {"'lit' = x", "'lit' = X"},
        {"&macro with a", "&macro WITH A"},
        {"replace a->name with x", "REPLACE A->Name WITH X"},
        {"x = .t.", "X = .T."},
        {"do printit with   a,b", "DO Printit WITH   A,B"},
    };
    // With 'U' and 'P', reserved words, function names and the word after SELECT become upper
    // case, and other words get only their first letter raised ("mycount" gives "Mycount"). Quoted
    // and bracketed literals and macro names after & stay as written, while each word of a comment
    // after && gets a capital.
    for (const Case& c : cases) EXPECT_EQ(fix(c.line, 'U', 'P'), c.fixed) << c.line;
}

TEST_F(WordFixUpTest, EveryCaseMode) {
    struct Case { char reserved, variable; std::string_view line, fixed; };
    const Case cases[] = {
        {'S', 'P', "display myname", "DISPlay Myname"},
        {'L', 'U', "STORE 1 TO Total", "store 1 to TOTAL"},
        {'P', 'L', "DO WHILE Count < 10", "Do While count < 10"},
        {'S', 'S', "replace alongname with x", "REPLace ALONgname WITH X"},
        {'N', 'N', "sToRe 1 tO mYvAr && CoMmEnT", "sToRe 1 tO mYvAr && CoMmEnT"},
        {'X', 'Q', "store 1 to x", "store 1 to x"},
        {'U', 'L', "IF X = 1", "IF x = 1"},
    };
    // From these cases: 'S' raises the first four letters ("display" gives "DISPlay"), so words of
    // four letters or fewer, like WITH, become all upper case. 'L' lowers, 'N' keeps every word as
    // written, and unknown letters such as 'X' and 'Q' leave the line unchanged.
    for (const Case& c : cases) EXPECT_EQ(fix(c.line, c.reserved, c.variable), c.fixed) << c.line;
}

TEST_F(WordFixUpTest, TheTokenTableStaysValid) {
    fix("store 5 to mycount", 'U', 'P');
    // Words are numbered from 1, so word 4 is the last of four. It must read back the fixed text,
    // which means the token table follows the rewritten line.
    EXPECT_EQ(Word(s, 4), "Mycount");
    EXPECT_EQ(s.line.WordCount, 4);
}

TEST_F(WordFixUpTest, OnlyAsciiLettersChangeAndUtf8CountsCharacters) {
    useSourceCodepage(s, Codepage::Utf8);
    // In UTF-8 the o comes after two two-byte characters, so it is the fourth character and is
    // raised by 'S', while the accented letters are left alone.
    EXPECT_EQ(fix("a\xc3\xa7\xc3\xa3o = 1", 'U', 'S'), "A\xc3\xa7\xc3\xa3O = 1")  // ação: four characters upper
        << "the fifth byte is the fourth character";
    EXPECT_EQ(fix("store \xc3\xa9t\xc3\xa9 to x", 'U', 'P'), "STORE \xc3\xa9t\xc3\xa9 TO X");
    useSourceCodepage(s, Codepage::Cp850);
    // In Cp850 each byte is one character, so the o is again the fourth character.
    EXPECT_EQ(fix("a\x87\xc6o = 1", 'U', 'S'), "A\x87\xc6O = 1");
    // 'L' lowers only the ASCII letters, so the byte 0xE9 is kept.
    EXPECT_EQ(fix("N\xe9MERO = 1", 'U', 'L'), "n\xe9mero = 1") << "the accented capital stays";
}

}  // namespace
}  // namespace tarvo
