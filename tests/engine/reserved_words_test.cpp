// The reserved-word tables and their matching rule, the name order, the case
// masks, and the user's RESERVED file.
#include <gtest/gtest.h>

#include "engine/reserved_words.h"
#include "engine/user_reserved.h"
#include "xref/xref_fixture.h"

namespace tarvo {
namespace {

using ReservedWordsTest = XrefTest;

// The table is checked pairwise with compareNames, so each word must come strictly before the
// next. An equal neighbour gives NameEqual and fails, which means the table may hold no duplicates
// either.
TEST(BuiltinReservedWords, HoldsTheWordsInStrictCharacterCodeOrder) {
    // The count is pinned so that a word added to or dropped from the table fails here first,
    // before the order check runs.
    ASSERT_EQ(BuiltinReservedWords.size(), 111u);
    EXPECT_EQ(BuiltinReservedWords.front(), "&");
    EXPECT_EQ(BuiltinReservedWords.back(), "WITH");
    for (std::size_t i = 1; i < BuiltinReservedWords.size(); ++i)
        EXPECT_EQ(compareNames(BuiltinReservedWords[i - 1], BuiltinReservedWords[i]), NameBefore)
            << BuiltinReservedWords[i - 1] << " / " << BuiltinReservedWords[i];
    // Ten characters is also the length a user's RESERVED word is cut to in the later test.
    for (std::string_view w : BuiltinReservedWords) EXPECT_LE(w.size(), 10u) << w;
}

// A query of three characters or fewer matches only a whole word, so "SA" fails while "SAY", "TO"
// and "DO" pass. Longer queries may be beginnings, such as "DELI" or "PRIN". A query of more than
// ten characters, such as "APPLICATION", is not found, although "APPLICATIO" is. The empty string
// is never reserved.
TEST_F(ReservedWordsTest, ShortWordsMustBeEqualLongerOnesMayAbbreviate) {
    struct Case { std::string_view word; bool reserved; };
    const Case cases[] = {
        {"&", true},          {"T", true},         {"F", true},          {"TO", true},
        {"DO", true},         {"TA", false},       {"SA", false},        {"SAY", true},
        {"DATA", true},       {"DESC", true},      {"HEAD", true},       {"DELI", true},
        {"APPL", true},       {"APPLICATIO", true}, {"APPLICATION", false}, {"TOTAL", false},
        {"WITH", true},       {"WITHIN", false},   {"ALIAS", true},      {"ALIASES", false},
        {"X", false},         {"NAME", false},     {"", false},          {"PRINTJOB", true},
        {"PRIN", true},       {"ZZZZ", false},     {"AAAA", false},      {"TYPEA", true},
    };
    // isReservedWord takes the session because the user's words, under option Y, are searched as
    // well.
    for (const Case& c : cases) EXPECT_EQ(isReservedWord(s, c.word), c.reserved) << c.word;
}

// Lengths run from min(size, 4) up to the full size. "SAY" is tried only as "SAY", "WITH" only at
// length 4, and a ten-letter word at the seven lengths from 4 to 10.
TEST_F(ReservedWordsTest, EveryWordIsFoundAndSoIsEachOfItsBeginningsOfFourOrMore) {
    for (std::string_view w : BuiltinReservedWords)
        for (std::size_t length = std::min<std::size_t>(w.size(), 4); length <= w.size(); ++length)
            EXPECT_TRUE(isReservedWord(s, w.substr(0, length))) << w.substr(0, length);
}

// Characters compare by code, and a name sorts before its own extensions. "A1" < "AB" because '1'
// is 49 and 'B' is 66. "AB" < "A_B" because 'B' is 66 and '_' is 95. "-Global" sorts first because
// '-' is 45.
TEST(CompareNames, ByCharacterCodeShorterBeginningFirst) {
    EXPECT_EQ(compareNames("ABC", "ABCD"), NameBefore);
    EXPECT_EQ(compareNames("ABCD", "ABC"), NameAfter);
    EXPECT_EQ(compareNames("A1", "AB"), NameBefore);
    EXPECT_EQ(compareNames("AB", "A_B"), NameBefore);
    EXPECT_EQ(compareNames("AB", "AB"), NameEqual);
    EXPECT_EQ(compareNames("", ""), NameEqual);
    EXPECT_EQ(compareNames("-Global", "MAIN"), NameBefore);
    EXPECT_EQ(compareNames("\x80", "Z"), NameAfter);  // codes above 127 sort last
}

// Bit i, counted from the low end, is set when character i is a lower-case letter. "MyVar" has
// lower case at positions 1, 3 and 4, giving 0b11010 = 26. Only twelve characters are counted, so
// a fourteen-letter name gives 0x0FFF. Digits and '_' carry no bit. applyCaseMask lowers the
// letters at the set bits.
TEST(CaseMask, MarksLowerCaseLettersOfTheFirstTwelveCharacters) {
    EXPECT_EQ(caseMask("MyVar"), 0b11010);
    EXPECT_EQ(caseMask("COUNT"), 0);
    EXPECT_EQ(caseMask("a1_b"), 0b1001);
    EXPECT_EQ(caseMask("abcdefghijklmn"), 0x0FFF);
    EXPECT_EQ(applyCaseMask(caseMask("MyVar"), "MYVAR"), "MyVar");
    EXPECT_EQ(applyCaseMask(caseMask("a1_b"), "A1_B"), "a1_b");
    // Bits beyond the end of the name have no effect: 0x0FFF on a ten-letter name lowers just
    // those ten.
    EXPECT_EQ(applyCaseMask(0x0FFF, "ABCDEFGHIJ"), "abcdefghij");
}

// loadFile follows the run's order. checkUserReservedFile sets UserReservedFound, and only then
// does loadUserReservedWords read the words.
class UserReservedTest : public XrefTest {
protected:
    void loadFile(std::string_view text) {
        dir.write("RESERVED", text);
        checkUserReservedFile(s);
        ASSERT_TRUE(s.reserved.UserReservedFound);
        loadUserReservedWords(s);
    }
    // A "|" follows every word, so an empty list gives "" and word edges, including leading
    // blanks, stay visible.
    std::string words() const {
        std::string out;
        for (int n = 0; n < s.reserved.UserReservedCount; ++n)
            out += std::string(s.reserved.UserReservedWords[std::size_t(n)].view()) + "|";
        return out;
    }
    ScratchDirectory dir;
};

// With no RESERVED file, the found flag stays false and Y is left as it was. Even after Y is set
// by hand, a name such as MYFUNC is not reserved.
TEST_F(UserReservedTest, NoFileLeavesTheOptionAndFindsNothing) {
    options().yourReservedWords = 0;
    checkUserReservedFile(s);
    EXPECT_FALSE(s.reserved.UserReservedFound);
    EXPECT_EQ(options().yourReservedWords, 0);
    options().yourReservedWords = 1;
    EXPECT_FALSE(isReservedWord(s, "MYFUNC"));
}

// Words are upper-cased and follow the built-in abbreviation rule: MYFU (4) matches, MYF (3) does
// not, and ZAP matches only whole. Clearing Y hides the words again without unloading them.
TEST_F(UserReservedTest, FileSwitchesTheOptionOnAndItsWordsAbbreviate) {
    options().yourReservedWords = 0;
    loadFile("myfunc\r\nZAP\r\n");
    EXPECT_EQ(options().yourReservedWords, 1);
    EXPECT_EQ(words(), "MYFUNC|ZAP|");
    EXPECT_TRUE(isReservedWord(s, "MYFUNC"));
    EXPECT_TRUE(isReservedWord(s, "MYFU"));
    EXPECT_TRUE(isReservedWord(s, "ZAP"));
    EXPECT_FALSE(isReservedWord(s, "ZA"));
    EXPECT_FALSE(isReservedWord(s, "MYF"));
    options().yourReservedWords = 0;
    EXPECT_FALSE(isReservedWord(s, "MYFUNC"));
}

// Words are kept in file order, not sorted. ZAP coming before MYFUNC breaks the order the search
// needs, so MYFUNC is missed.
TEST_F(UserReservedTest, WordsOutOfOrderAreMissedByTheSearch) {
    loadFile("ZAP\nMYFUNC\n");
    EXPECT_TRUE(isReservedWord(s, "ZAP"));
    EXPECT_FALSE(isReservedWord(s, "MYFUNC"));
}

// The empty first line is skipped, " myword" keeps its blank, and "myfunctions" is cut to ten
// characters. The two words plus 28 of the W lines make 30, the last being W10 + 27 = W37.
TEST_F(UserReservedTest, TakesTenCharactersAsTheyStandSkipsEmptyLinesStopsAtThirty) {
    std::string text = "\n myword\nmyfunctions\n";
    for (int i = 0; i < 40; ++i) text += "W" + std::to_string(10 + i) + "\n";
    loadFile(text);
    ASSERT_EQ(s.reserved.UserReservedCount, 30);
    EXPECT_EQ(s.reserved.UserReservedWords[0].view(), " MYWORD");
    EXPECT_EQ(s.reserved.UserReservedWords[1].view(), "MYFUNCTION");
    EXPECT_EQ(s.reserved.UserReservedWords[29].view(), "W37");
    EXPECT_FALSE(isReservedWord(s, "MYFUNCTIONS"));
}

// An empty file still counts as found and switches Y on, with a count of zero.
TEST_F(UserReservedTest, AnEmptyFileSwitchesTheOptionOnAndLoadsNothing) {
    options().yourReservedWords = 0;
    loadFile("");
    EXPECT_EQ(options().yourReservedWords, 1);
    EXPECT_EQ(s.reserved.UserReservedCount, 0);
}

}  // namespace
}  // namespace tarvo
