// The tokeniser: a table of lines and the tokens and kinds they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/source_encoding.h"
#include "engine_fixture.h"

namespace tarvo {
namespace {

// Pairs a token's text with its kind, so a whole line compares in one EXPECT_EQ. The defaulted ==
// compares both fields.
struct Token {
    std::string text;
    TokenKind kind;
    bool operator==(const Token&) const = default;
};

// One-letter kind names keep the table of cases readable.
constexpr TokenKind I = TokenKind::Identifier, L = TokenKind::Literal, N = TokenKind::Number,
                    O = TokenKind::Other, P = TokenKind::Operator, C = TokenKind::CommentMark;

// Googletest finds PrintTo for failure messages. It prints the kind as its number.
void PrintTo(const Token& t, std::ostream* os) { *os << '{' << t.text << ',' << int(t.kind) << '}'; }

class TokensTest : public EngineTest {
protected:
    // load fills the session's word tables. Tokens are numbered from 1 to WordCount, and Word(s,
    // n) gives each token's text.
    std::vector<Token> tokens(std::string_view line) {
        load(line);
        std::vector<Token> result;
        for (int n = 1; n <= s.line.WordCount; ++n) result.push_back({std::string(Word(s, n)), s.line.WordKind[n]});
        return result;
    }
};

// Only <=, <> and -> join into two-character operators, so ">=" gives two Other tokens. Literals
// open with ', ", [ or {, and { closes at ]. An unclosed literal runs to the line's end, keeping
// trailing blanks. "&&" is a comment mark, and '&' joins a following name. A leading '_' is Other.
// Digits stop at a letter or a '.'.
TEST_F(TokensTest, TableOfLines) {
    struct Case { std::string line; std::vector<Token> expected; };
    const Case cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"STORE 1 TO x", {{"STORE", I}, {"1", N}, {"TO", I}, {"x", I}}},
        {"x>=5", {{"x", I}, {">", O}, {"=", O}, {"5", N}}},
        {"x<=5", {{"x", I}, {"<=", P}, {"5", N}}},
        {"a<>b", {{"a", I}, {"<>", P}, {"b", I}}},
        {"a->b", {{"a", I}, {"->", P}, {"b", I}}},
        {"a-b", {{"a", I}, {"-", O}, {"b", I}}},
        {"a<b>c", {{"a", I}, {"<", O}, {"b", I}, {">", O}, {"c", I}}},
        {"? 'abc' + [de]", {{"?", O}, {"'abc'", L}, {"+", O}, {"[de]", L}}},
        {"x = ''", {{"x", I}, {"=", O}, {"''", L}}},
        {"x = \"\"", {{"x", I}, {"=", O}, {"\"\"", L}}},
        {"? \"it's\"", {{"?", O}, {"\"it's\"", L}}},
        {"? {abc] x", {{"?", O}, {"{abc]", L}, {"x", I}}},
        {"? [a'b\"c]", {{"?", O}, {"[a'b\"c]", L}}},
        {"? 'open to the end  ", {{"?", O}, {"'open to the end  ", L}}},
        {"? '", {{"?", O}, {"'", L}}},
        {"&macro.ext", {{"&macro", I}, {".", O}, {"ext", I}}},
        {"& x &1", {{"&", O}, {"x", I}, {"&", O}, {"1", N}}},
        {"x = 1 && note", {{"x", I}, {"=", O}, {"1", N}, {"&&", C}, {"note", I}}},
        {"&&&x", {{"&&", C}, {"&x", I}}},
        {"_var", {{"_", O}, {"var", I}}},
        {"a_1_ b2", {{"a_1_", I}, {"b2", I}}},
        {"3.14", {{"3", N}, {".", O}, {"14", N}}},
        {"12ab", {{"12", N}, {"ab", I}}},
        {"`~\x7f\xb3{", {{"`", O}, {"~", O}, {"\x7f", O}, {"\xb3", O}, {"{", L}}},
        {"\xe1x", {{"\xe1", O}, {"x", I}}},
        {"a\x01" "b", {{"a", I}, {"b", I}}},  // control characters separate like blanks
    };
    for (const Case& c : cases) EXPECT_EQ(tokens(c.line), c.expected) << '"' << c.line << '"';
}

// WordStart is 1-based: in "  IF  x", IF starts at 3 and x at 7. Entries past WordCount are reset
// to start 1, length 0 and kind None. Word gives "" for any index outside 1..WordCount, including
// 0, -1 and 1000.
TEST_F(TokensTest, PositionsAreOneBasedAndTheTableIsClearedBehindTheTokens) {
    load("  IF  x");
    EXPECT_EQ(s.line.WordCount, 2);
    EXPECT_EQ(s.line.WordStart[1], 3);
    EXPECT_EQ(s.line.WordStart[2], 7);
    load("a");
    EXPECT_EQ(s.line.WordCount, 1);
    EXPECT_EQ(s.line.WordStart[2], 1);
    EXPECT_EQ(s.line.WordLength[2], 0);
    EXPECT_EQ(s.line.WordKind[2], TokenKind::None);
    EXPECT_EQ(Word(s, 2), "");
    EXPECT_EQ(Word(s, 0), "");
    EXPECT_EQ(Word(s, -1), "");
    EXPECT_EQ(Word(s, 1000), "");
    EXPECT_EQ(s.line.WorkLine, "a");
}

// FirstWord is an upper-cased copy of token 1. A blank line gives "" with length 0.
TEST_F(TokensTest, FirstWordIsTokenOneUpperCased) {
    load("  enddo && x");
    EXPECT_EQ(s.line.FirstWord, "ENDDO");
    EXPECT_EQ(s.line.FirstWordLength, 5);
    load("   ");
    EXPECT_EQ(s.line.FirstWord, "");
    EXPECT_EQ(s.line.FirstWordLength, 0);
}

// The 255th position holds the end marker, so a 255-character line keeps 254. The second case is
// "? '" plus 252 x, also 255 characters. Its literal starts at position 3 and ends at 254, making
// 252 characters: the quote and 251 x.
TEST_F(TokensTest, AFullLineLosesItsLastCharacterToTheEndMarker) {
    std::string line(254, 'a');
    line += 'b';
    load(line);
    EXPECT_EQ(s.line.WorkLine, std::string(254, 'a'));
    EXPECT_EQ(s.line.WordCount, 1);
    EXPECT_EQ(s.line.WordLength[1], 254);

    // An open literal of a full line ends before the marker.
    load("? '" + std::string(252, 'x'));
    EXPECT_EQ(s.line.WordCount, 2);
    EXPECT_EQ(Word(s, 2), "'" + std::string(251, 'x'));

    load(std::string(254, 'x'));  // one short of full: nothing lost
    EXPECT_EQ(s.line.WorkLine.size(), 254u);
    EXPECT_EQ(s.line.WordLength[1], 254);
}

// Each '+' is a token of its own. With the 255th dropped, 254 tokens remain, and the last starts
// at position 254. Commas reach the same limit.
TEST_F(TokensTest, TheMostTokensALineCanHold) {
    std::string line;
    for (int i = 0; i < 254; ++i) line += '+';
    line += '+';  // the 255th character gives way to the marker
    load(line);
    EXPECT_EQ(s.line.WordCount, 254);
    EXPECT_EQ(s.line.WordStart[254], 254);
    load(std::string(255, ','));
    EXPECT_EQ(s.line.WordCount, 254);

    // A short line after a full one leaves every entry behind its tokens empty.
    load("a b");
    // Every entry from 3 up to MaxWords is checked, so stale entries left by the full line must
    // all be cleared.
    for (std::size_t n = 3; n <= std::size_t(MaxWords); ++n) {
        EXPECT_EQ(s.line.WordStart[n], 1) << n;
        EXPECT_EQ(s.line.WordLength[n], 0) << n;
        EXPECT_EQ(s.line.WordKind[n], TokenKind::None) << n;
    }
}

// Which bytes count as letters depends on the code page. 0xA3 splits "n\xa3mero" under 437 but
// joins it into one name under 850.
TEST_F(TokensTest, NamesTakeTheLettersOfTheModulesCodePage) {
    struct Case { Codepage page; std::string line; std::vector<Token> expected; };
    const Case cases[] = {
        // Code page 437 reads names as the classic does: ASCII letters only.
        {Codepage::Cp437, "n\xa3mero = 1", {{"n", I}, {"\xa3", O}, {"mero", I}, {"=", O}, {"1", N}}},
        {Codepage::Cp850, "n\xa3mero = 1", {{"n\xa3mero", I}, {"=", O}, {"1", N}}},
        // A letter may begin a name; a frame character is no letter.
        {Codepage::Cp850, "\xb5rea \xb3 x", {{"\xb5rea", I}, {"\xb3", O}, {"x", I}}},
        {Codepage::Cp866, "n\x91\xe3\xac\xac\xa0 > 1", {{"n\x91\xe3\xac\xac\xa0", I}, {">", O}, {"1", N}}},
        {Codepage::Cp1252, "&a\xf1o.x", {{"&a\xf1o", I}, {".", O}, {"x", I}}},
        {Codepage::Utf8, "n\xc3\xbamero=\xd0\x96", {{"n\xc3\xbamero", I}, {"=", O}, {"\xd0\x96", I}}},
    };
    // The page is set before each case, because useSourceCodepage changes the tokeniser's letter
    // set in the session.
    for (const Case& c : cases) {
        useSourceCodepage(s, c.page);
        EXPECT_EQ(tokens(c.line), c.expected) << codepageName(c.page) << " \"" << c.line << '"';
    }
}

// Under UTF-8 the limit counts characters, not bytes. 254 two-byte characters are kept (508
// bytes), and the two-byte 'é' is dropped whole.
TEST_F(TokensTest, AFullUtf8LineLosesItsLastCharacterWhole) {
    useSourceCodepage(s, Codepage::Utf8);
    std::string line;
    for (int i = 0; i < 254; ++i) line += "\xd0\xb6";  // ж
    load(line + "\xc3\xa9");                           // the 255th character: é
    std::string kept;
    for (int i = 0; i < 254; ++i) kept += "\xd0\xb6";
    EXPECT_EQ(s.line.WorkLine, kept);
    EXPECT_EQ(s.line.WordCount, 1);
    EXPECT_EQ(s.line.WordLength[1], 508);

    // "? '" plus 508 characters is cut at 255 characters, and the 255th gives way. The literal
    // starts at character 3, so it keeps 252 characters: the quote and 251 two-byte characters,
    // 502 bytes.
    load("? '" + kept + kept);  // an open literal: cut at 255 characters, and the last gives way
    EXPECT_EQ(s.line.WordCount, 2);
    EXPECT_EQ(Word(s, 2), "'" + kept.substr(0, 2 * 251));
}

}  // namespace
}  // namespace tarvo
