// The small pieces of line rendering and page headings that need no session:
// corners, break characters, the quote repair at a break, and the date, time
// and summary texts.
#include <gtest/gtest.h>

#include <string>

#include "output/heading.h"
#include "output/render.h"

namespace tarvo {
namespace {

TEST(RenderPieces, CornerOfEachKind) {
    struct Case {
        LineKind kind;
        unsigned char corner;
    };
    // Kinds of one family share a corner: If and PrintJob 218, DoWhile and Scan 214, EndIf and
    // EndPrintJob 192, EndDo and EndScan 211; kinds that open or close nothing get a space.
    const Case cases[] = {
        {LineKind::If, 218},         {LineKind::PrintJob, 218},   {LineKind::DoWhile, 214},
        {LineKind::Scan, 214},       {LineKind::DoCase, 213},     {LineKind::For, 201},
        {LineKind::EndIf, 192},      {LineKind::EndPrintJob, 192}, {LineKind::EndDo, 211},
        {LineKind::EndScan, 211},    {LineKind::Next, 200},       {LineKind::EndCase, 212},
        {LineKind::CaseClause, 198}, {LineKind::Else, 195},       {LineKind::None, ' '},
        {LineKind::Return, ' '},     {LineKind::Loop, ' '},       {LineKind::Text, ' '},
        {LineKind::DoModule, ' '},   {LineKind::Comment, ' '},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<unsigned char>(cornerFor(c.kind)), c.corner) << int(c.kind);
}

TEST(RenderPieces, BreakCharacters) {
    // Space and these six signs are break characters.
    for (char c : std::string(" *+,-/~")) EXPECT_TRUE(isBreakChar(c)) << c;
    // So is every byte from 127 up.
    for (int code = 127; code <= 255; ++code) EXPECT_TRUE(isBreakChar(char(code))) << code;
    // Letters, digits, quotes, brackets, operators such as = and <, and tab are not.
    for (char c : std::string("aZ09.;=()'\"[]&_<>!\t")) EXPECT_FALSE(isBreakChar(c)) << c;
}

TEST(RenderPieces, QuoteRepairClosesTheLiteralTheHeadEndsIn) {
    struct Case {
        const char* head;
        char closer;
    };
    // The result is the closer of the literal left open at the end of the head, or 0; a quote
    // inside a literal is text, and an empty head gives 0.
    const Case cases[] = {
        {"? \"abc", '"'},
        {"? 'abc", '\''},
        {"? [abc", ']'},
        {"? \"abc\" + 'de", '\''},
        {"? \"ab'c", '"'},           // a quote inside a literal is text
        {"? \"abc\" + [x]", 0},
        {"? \"It's\" + x", 0},
        {"x = [a\"b", ']'},
        {"? ]abc", 0},                // a closing bracket alone opens nothing
        {"? {abc", 0},                // only ", ' and [ open a literal here
        {"", 0},
        {"no literal at all", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(closeOpenQuote(c.head), c.closer) << c.head;
}

TEST(RenderPieces, QuoteRepairReadsTheHeadAcrossItsTwoPieces) {
    // The two pieces read as one text: the quote opened at the end of the first stays open, closes
    // in the second, or is followed by a new one.
    EXPECT_EQ(closeOpenQuote("+ \"", "abc def"), '"');
    EXPECT_EQ(closeOpenQuote("+ \"", "abc\" + 'x"), '\'');
    EXPECT_EQ(closeOpenQuote("? \"ab", "c\" + x"), 0);
}

TEST(HeadingPieces, DateText) {
    // A three-letter month, a two-digit day with a leading zero, and a four-digit year.
    EXPECT_EQ(dateText({1990, 3, 7, 0, 0, 0}), "Mar 07, 1990");
    EXPECT_EQ(dateText({2024, 12, 31, 0, 0, 0}), "Dec 31, 2024");
    EXPECT_EQ(dateText({2001, 1, 1, 0, 0, 0}), "Jan 01, 2001");
}

TEST(HeadingPieces, TimeTextOnTheTwelveHourClock) {
    struct Case {
        int hour, minute;
        const char* text;
    };
    // The hour takes 2 columns with a space pad; 12 shows as 0, so 12:30 is " 0:30pm", and pm
    // starts at hour 12, so 14 is 2.
    const Case cases[] = {
        {9, 5, " 9:05am"},  {12, 30, " 0:30pm"}, {12, 0, " 0:00pm"}, {0, 0, " 0:00am"},
        {14, 5, " 2:05pm"}, {23, 59, "11:59pm"}, {11, 7, "11:07am"},
    };
    for (const Case& c : cases) EXPECT_EQ(timeText({2020, 1, 1, c.hour, c.minute, 0}), c.text) << c.hour;
}

TEST(HeadingPieces, EndOfProgramTexts) {
    // Zero reads as "no errors", one is singular, and others are plural with the full number.
    EXPECT_EQ(endOfProgramText(0), "[End of program -- Tarvo found no errors]");
    EXPECT_EQ(endOfProgramText(1), "[End of program -- Tarvo found 1 error]");
    EXPECT_EQ(endOfProgramText(7), "[End of program -- Tarvo found 7 errors]");
    EXPECT_EQ(endOfProgramText(1234), "[End of program -- Tarvo found 1234 errors]");
}

}  // namespace
}  // namespace tarvo
