// The writer on the screen destination: page stops every screenLines - 3
// ended lines, the page-stop prompt and its keys, Esc at once in the middle of
// a page, keys discarded while output runs, and no stops in command-line mode.
#include <gtest/gtest.h>

#include <string>

#include "output/writer.h"
#include "run/run_fixture.h"

namespace tarvo::testing {
namespace {

constexpr const char* PageStop = "Q to quit, N for non-stop, any other key to continue.";
constexpr const char* PageStopNonStop = "Q to quit, N for page-stops, any other key to continue.";

class WriterScreenTest : public SessionTest {
   protected:
    WriterScreenTest() {
        options().destination = 'S';
        setup().screenLines = 25;
        s.line.OutputEnabled = true;
        // Keys of the script answer the prompts; a test presses them during
        // output with pressKeys().
        keyboard.releaseWhen = [] { return false; };
    }
    // Clearing releaseWhen makes the pushed keys readable at once, so the writer meets them while
    // it writes lines and not only at a page-stop prompt.
    void pressKeys(std::string_view keys) {
        keyboard.push(keys);
        keyboard.releaseWhen = nullptr;
    }
    // Numbers continue across calls through written_, so each line text is distinct; every call
    // ends its line, and each ended line adds one to PageLineCount.
    void lines(int count) {
        for (int i = 0; i < count; ++i)
            writeOut(s, "line " + std::to_string(++written_), 0x07, true);
    }
    int written_ = 0;
};

// With 25 screen lines a page holds 25 - 3 = 22 ended lines, so 21 lines pass without a prompt and
// the 22nd brings one and sets the count back to 0. A second run of 22 lines brings exactly one
// more prompt.
TEST_F(WriterScreenTest, StopsAfterEveryScreenLinesMinusThreeLines) {
    // Two blanks, one for each of the two prompts this test reaches; a blank is neither Q nor N,
    // so output goes on.
    keyboard.push("  ");
    lines(21);
    EXPECT_TRUE(keyboard.prompts.empty());
    lines(1);
    ASSERT_EQ(keyboard.prompts.size(), 1u);
    EXPECT_EQ(keyboard.prompts[0], PageStop);
    EXPECT_EQ(s.run.PageLineCount, 0);
    // The prompt is cleared; the next line takes its place.
    EXPECT_EQ(screen.rowText(screen.whereY()), "");
    EXPECT_EQ(screen.whereX(), 1);
    lines(21);
    EXPECT_EQ(keyboard.prompts.size(), 1u);
    lines(1);
    EXPECT_EQ(keyboard.prompts.size(), 2u);
    EXPECT_EQ(s.run.RunState, ' ');
}

// Ten screen lines give pages of 10 - 3 = 7 lines, so 14 lines stop twice, each stop answered by
// one "x".
TEST_F(WriterScreenTest, PageLengthFollowsScreenLines) {
    setup().screenLines = 10;
    keyboard.push("xx");
    lines(14);
    EXPECT_EQ(keyboard.prompts.size(), 2u);
}

TEST_F(WriterScreenTest, PromptKeys) {
    struct Case {
        const char* key;
        char runState;
        bool nonStop;
    };
    const Case cases[] = {{"q", 'Q', false}, {"Q", 'Q', false}, {"\x1b", 'Q', false},
                          {"n", ' ', true},  {"N", ' ', true},  {"x", ' ', false},
                          {"\r", ' ', false}};
    // The state is reset for each case so that a quit or non-stop left by the case before does not
    // change this one; with the count at 0, 22 lines reach exactly one stop.
    for (const Case& c : cases) {
        s.run.RunState = ' ';
        s.run.NonStop = false;
        s.run.PageLineCount = 0;
        keyboard.push(c.key);
        lines(22);
        EXPECT_EQ(s.run.RunState, c.runState) << int(c.key[0]);
        EXPECT_EQ(s.run.NonStop, c.nonStop) << int(c.key[0]);
    }
}

// After N no prompt appears, even over 100 more lines, until Esc is pressed during output.
TEST_F(WriterScreenTest, NonStopUntilEscBringsThePromptBack) {
    keyboard.push("n");
    lines(22);
    ASSERT_TRUE(s.run.NonStop);
    lines(100);
    EXPECT_EQ(keyboard.prompts.size(), 1u);
    // Esc asks again, now offering page stops; N switches them back on.
    pressKeys("\x1bn");
    // One line is enough for the writer to see the Esc: the prompt comes at once, in its non-stop
    // wording, and the "n" queued after Esc answers it.
    lines(1);
    ASSERT_EQ(keyboard.prompts.size(), 2u);
    EXPECT_EQ(keyboard.prompts[1], PageStopNonStop);
    EXPECT_FALSE(s.run.NonStop);
    keyboard.push("x");
    lines(22);
    EXPECT_EQ(keyboard.prompts.size(), 3u);
}

// Esc after only 3 of the 22 lines stops at the very next line with the ordinary page-stop prompt;
// the "q" behind it quits, and the page count starts again from 0.
TEST_F(WriterScreenTest, EscStopsAtOnceInTheMiddleOfAPage) {
    lines(3);
    pressKeys("\x1bq");
    lines(1);
    ASSERT_EQ(keyboard.prompts.size(), 1u);
    EXPECT_EQ(keyboard.prompts[0], PageStop);
    EXPECT_EQ(s.run.RunState, 'Q');
    EXPECT_EQ(s.run.PageLineCount, 0);
}

// Keys other than Esc pressed during output are taken from the keyboard and have no effect: no
// prompt, no quit.
TEST_F(WriterScreenTest, OtherKeysDuringOutputAreDiscarded) {
    pressKeys("abc");
    lines(3);
    EXPECT_EQ(keyboard.remaining(), 0u);
    EXPECT_TRUE(keyboard.prompts.empty());
    EXPECT_EQ(s.run.RunState, ' ');
}

// The extended key alone answers the prompt and continues, so RunState stays ' ' and the "q"
// behind it is never read.
TEST_F(WriterScreenTest, AnExtendedKeyAtThePromptIsReadWhole) {
    keyboard.pushExtended(ScanDown);
    keyboard.push("q");
    lines(22);
    EXPECT_EQ(s.run.RunState, ' ');
    EXPECT_EQ(keyboard.remaining(), 1u);  // the scan code went with its key
}

// In command-line mode neither a full page nor a pressed Esc brings a prompt, even over 200 lines.
TEST_F(WriterScreenTest, CommandLineModeHasNoPageStops) {
    s.run.CommandLineMode = true;
    pressKeys("\x1bq");
    lines(200);
    EXPECT_TRUE(keyboard.prompts.empty());
    EXPECT_EQ(s.run.RunState, ' ');
}

// With output disabled, lines neither reach the screen nor count toward a page, yet Esc is still
// looked for on each line and still brings the prompt.
TEST_F(WriterScreenTest, LinesOutsideTheOutputRangeWriteNothingButEscStillStops) {
    s.line.OutputEnabled = false;
    lines(30);
    EXPECT_EQ(screen.rowText(1), "");
    EXPECT_EQ(s.run.PageLineCount, 0);
    pressKeys("\x1bq");
    lines(1);
    EXPECT_EQ(keyboard.prompts.size(), 1u);
    EXPECT_EQ(s.run.RunState, 'Q');
}

// Pieces written without ending the line share one row and keep their own colours; the empty write
// that ends the line counts it once and moves the cursor to row 2.
TEST_F(WriterScreenTest, PiecesOfALineKeepTheirColours) {
    writeOut(s, "ab", 0x0B, false);
    writeOut(s, "cd", 0x0F, false);
    writeOut(s, "", 0x07, true);
    EXPECT_EQ(screen.rowText(1), "abcd");
    EXPECT_EQ(screen.cell(1, 1).attr, 0x0B);
    EXPECT_EQ(screen.cell(3, 1).attr, 0x0F);
    EXPECT_EQ(s.run.PageLineCount, 1);
    EXPECT_EQ(screen.whereY(), 2);
}

// writeAt puts text at column 5 of row 3, so the row reads with four leading blanks; it never adds
// to the page count. With the count preset to a full page of 22 and its last argument true, it
// brings the prompt.
TEST_F(WriterScreenTest, WriteAtStopsAFullPageButCountsNothing) {
    writeAt(s, 5, 3, 0x0C, "placed", false);
    EXPECT_EQ(screen.rowText(3), "    placed");
    EXPECT_EQ(screen.cell(5, 3).attr, 0x0C);
    EXPECT_EQ(screen.textAttr(), 0x07);  // the colour is put back
    EXPECT_EQ(s.run.PageLineCount, 0);
    s.run.PageLineCount = 22;
    keyboard.push("x");
    writeAt(s, 1, 4, 0x07, "full", true);
    EXPECT_EQ(keyboard.prompts.size(), 1u);
}

}  // namespace
}  // namespace tarvo::testing
