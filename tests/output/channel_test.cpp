// The writer on the channel destinations: the bytes of listing files (CR LF,
// the left margin of printer-style output, page breaks), the cross-reference
// channel, the abort prompt, the end-of-run printer work, and a failed write
// that stops the run with one message.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "output/run_files.h"
#include "output/writer.h"
#include "platform/codepage.h"
#include "platform/temp_dir.h"
#include "run/run_fixture.h"

namespace tarvo::testing {
namespace {

constexpr const char* DiskError = "DISK ERROR (MAY BE FULL)--Press any key";

class ChannelTest : public SessionTest {
   protected:
    ChannelTest() {
        options().destination = 'F';
        s.line.OutputEnabled = true;
        keyboard.releaseWhen = [] { return false; };
    }
    void pressKeys(std::string_view keys) {
        keyboard.push(keys);
        keyboard.releaseWhen = nullptr;
    }
    void line(std::string_view text) {
        writeOut(s, text, 0x07, false);
        writeOut(s, "", 0x07, true);
    }
    static int count(const std::string& text, std::string_view piece) {
        int n = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            ++n;
        return n;
    }
};

TEST_F(ChannelTest, ListingLinesEndWithCarriageReturnAndLineFeed) {
    openListing(s, "OUT.FLO", true);
    line("first");
    writeOut(s, "se", 0x0B, false);
    writeOut(s, "cond", 0x0F, true);
    closeListing(s);
    finishRunFiles(s);
    EXPECT_EQ(readFile("OUT.FLO"), "first\r\nsecond\r\n");
    EXPECT_EQ(s.run.PageLineCount, 2);
    EXPECT_EQ(screen.rowText(1), "");  // nothing of the listing on the screen
}

TEST_F(ChannelTest, FreshTruncatesAndAppendExtends) {
    dir.write("OUT.LST", "old contents\r\n");
    openListing(s, "OUT.LST", true);
    line("one");
    closeListing(s);
    openListing(s, "OUT.LST", false);
    line("two");
    closeListing(s);
    finishRunFiles(s);
    EXPECT_EQ(readFile("OUT.LST"), "one\r\ntwo\r\n");
}

TEST_F(ChannelTest, PrinterStyleOutputGetsTheLeftMarginBeforeTheLineEnd) {
    options().destination = 'O';
    setup().leftMargin = 3;
    openListing(s, "OUT.PRN", true);
    line("text");
    closeListing(s);
    finishRunFiles(s);
    EXPECT_EQ(readFile("OUT.PRN"), "text   \r\n");
}

TEST_F(ChannelTest, PrintedPagesBreakAtPrinterPageLines) {
    options().destination = 'O';
    setup().printerPageLines = 10;
    setup().reportHeading.assign(
        "\\Head\\");          // a blank line, "Head", the closing line end: 3 lines
    s.output.PageNumber = 1;  // as after the first heading
    openListing(s, "OUT.PRN", true);
    for (int i = 1; i <= 30; ++i) line("line " + std::to_string(i));
    closeListing(s);
    finishRunFiles(s);
    const std::string text = readFile("OUT.PRN");
    EXPECT_EQ(count(text, "\f"), 3);
    EXPECT_EQ(s.output.PageNumber, 4);
    // The page break comes before the line end of the line that filled the page.
    EXPECT_NE(text.find("line 10\f\r\nHead\r\n\r\n\r\nline 11\r\n"), std::string::npos) << text;
    // Every full page holds printerPageLines line ends: 3 of the heading, the
    // end of the line that filled the last page, and 6 lines.
    const size_t second = text.find('\f');
    const size_t third = text.find('\f', second + 1);
    EXPECT_EQ(count(text.substr(second, third - second), "\r\n"), 10);
}

TEST_F(ChannelTest, AHeadingLongerThanThePageDoesNotBreakForEver) {
    options().destination = 'O';
    setup().printerPageLines = 0;
    s.output.PageNumber = 1;
    openListing(s, "OUT.PRN", true);
    for (int i = 1; i <= 3; ++i) line("line");
    closeListing(s);
    finishRunFiles(s);
    EXPECT_EQ(count(readFile("OUT.PRN"), "\f"), 3);  // one break per line, no more
}

TEST_F(ChannelTest, CrossReferenceChannelTakesTheWritesWhileActive) {
    s.run.SingleOutput = false;
    openListing(s, "MAIN.FLO", true);
    openXref(s, "MAIN.XRF");
    line("listing");
    s.output.XrefActive = true;
    line("xref");
    s.output.XrefActive = false;
    closeXref(s);
    closeListing(s);
    finishRunFiles(s);
    EXPECT_EQ(readFile("MAIN.FLO"), "listing\r\n");
    EXPECT_EQ(readFile("MAIN.XRF"), "xref\r\n");
}

TEST_F(ChannelTest, WithOneOutputThereIsNoCrossReferenceFile) {
    s.run.SingleOutput = true;
    openXref(s, "MAIN.XRF");
    EXPECT_FALSE(std::filesystem::exists(dir / "MAIN.XRF"));
}

TEST_F(ChannelTest, EscAsksWhetherToAbort) {
    struct Case {
        const char* answer;
        char runState;
    };
    const Case cases[] = {{"y", 'Q'}, {"Y", 'Q'},  {"q", 'Q'},   {"Q", 'Q'},
                          {"n", ' '}, {"\r", ' '}, {"\x1b", ' '}};
    for (const Case& c : cases) {
        s.run.RunState = ' ';
        keyboard.prompts.clear();
        startRunFiles(s);  // each answer in a run of its own
        openListing(s, "OUT.FLO", true);
        pressKeys(std::string("\x1b") + c.answer);
        line("first");
        ASSERT_EQ(keyboard.prompts.size(), 1u);
        EXPECT_EQ(keyboard.prompts[0], "Abort processing?");
        EXPECT_EQ(screen.rowText(screen.whereY()), "");  // the prompt is gone again
        EXPECT_EQ(s.run.RunState, c.runState) << int(c.answer[0]);
        line("second");
        closeListing(s);
        // After a quit every further channel write is skipped, and at the
        // run's end the unfinished file does not take its name.
        EXPECT_EQ(readFile(s.output.files.outputs.back().file.temporary()),
                  c.runState == 'Q' ? "first" : "first\r\nsecond\r\n");
        finishRunFiles(s);
        EXPECT_EQ(std::filesystem::exists(dir / "OUT.FLO"), c.runState != 'Q');
    }
}

TEST_F(ChannelTest, AFullDiskStopsTheRunWithOneMessage) {
    openListing(s, "/dev/full", true);
    keyboard.push("x");
    // More than the channel buffers, so the failure comes from a write.
    const std::string text(200, 'a');
    for (int i = 0; i < 1000; ++i) line(text);
    closeListing(s);
    EXPECT_EQ(s.run.RunState, 'Q');
    EXPECT_EQ(s.output.writeError, ENOSPC);
    EXPECT_EQ(countOnScreen(DiskError), 1);
    EXPECT_EQ(keyboard.prompts.size(), 1u);  // the one key of the message
}

TEST_F(ChannelTest, AFullDiskMetWhenClosingIsAFailedWriteToo) {
    openListing(s, "/dev/full", true);
    line("short");
    EXPECT_EQ(s.run.RunState, ' ');
    closeListing(s);
    EXPECT_EQ(s.run.RunState, 'Q');
    EXPECT_EQ(countOnScreen(DiskError), 1);
}

TEST_F(ChannelTest, APrinterThatIsNotReadyStopsTheRun) {
    ScopedEnv noPrinter("TARVO_LPT1", nullptr);
    options().destination = 'P';
    setup().printerPort = '1';
    EXPECT_FALSE(printerReady(1));
    openListing(s, "ignored", true);
    line("text");
    closeListing(s);
    EXPECT_EQ(s.run.RunState, 'Q');
    EXPECT_EQ(countOnScreen("PRINTER NOT READY--Press any key"), 1);
    EXPECT_EQ(countOnScreen(DiskError), 0);
}

TEST_F(ChannelTest, ThePrinterPortIsTheSetupDigit) {
    ScopedEnv port2("TARVO_LPT2", (dir / "PRINTER2.OUT").c_str());
    options().destination = 'P';
    setup().printerPort = '2';
    EXPECT_TRUE(printerReady(2));
    openListing(s, "ignored", true);
    line("printed");
    closeListing(s);
    finishRunFiles(s);
    EXPECT_EQ(readFile("PRINTER2.OUT"), "printed\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "ignored"));
}

TEST_F(ChannelTest, FinishPrinterEndsTheOutputWhenAPrinterIsReady) {
    options().destination = 'O';
    options().outputFileName.assign("OUT.PRN");
    setup().printerPort = '1';
    setup().formFeedEachModule = 1;
    setup().printerResetSequence.assign("\x1b@");
    s.run.SingleOutput = true;
    s.run.printerNumber = 1;
    dir.write("OUT.PRN", "listing\r\n");
    {
        ScopedEnv noPrinter("TARVO_LPT1", nullptr);
        finishPrinter(s);
        finishRunFiles(s);
        EXPECT_EQ(readFile("OUT.PRN"), "listing\r\n");
    }
    ScopedEnv printer("TARVO_LPT1", (dir / "PRINTER.OUT").c_str());
    finishPrinter(s);
    finishRunFiles(s);
    EXPECT_EQ(readFile("OUT.PRN"), "listing\r\n\f\x1b@");
    s.run.SingleOutput = false;
    finishPrinter(s);
    finishRunFiles(s);
    EXPECT_EQ(readFile("OUT.PRN"), "listing\r\n\f\x1b@");
}

TEST_F(ChannelTest, Utf8OutputDecodesSourceTextAndDrawsOwnGlyphsInUnicode) {
    options().destination = 'O';
    setup().leftMargin = 1;
    setup().formFeedEachModule = 1;
    setup().printerResetSequence.assign("\x1b\xc4");  // a printer's control bytes: never converted
    options().outputFileName.assign("OUT.PRN");
    s.run.SingleOutput = true;
    s.run.printerNumber = 1;
    s.output.utf8Output = true;
    s.line.Encoding.page = Codepage::Cp850;
    openListing(s, "OUT.PRN", true);
    writeOut(s, "\xda\x1e\xcd ", 0x07, false);
    writeSource(s, "? \"Aten\x87\xc6o\"\t&&", 0x07, true);
    writeSourceIn(s, Codepage::Utf8, "n\xc3\xbamero \xff", 0x07, true);
    writeChannel(s, "\f");
    closeListing(s);
    ScopedEnv printer("TARVO_LPT1", (dir / "PRINTER.OUT").c_str());
    finishPrinter(s);
    finishRunFiles(s);
    EXPECT_EQ(readFile("OUT.PRN"),
              "┌▲═ ? \"Atenção\"\t&& \r\nnúmero \uFFFD \r\n\f\f\x1b\xc4");
}

TEST_F(ChannelTest, ClassicOutputWritesTheSourceBytesAsRead) {
    s.line.Encoding.page = Codepage::Cp866;
    openListing(s, "OUT.FLO", true);
    writeOut(s, "\xb3 ", 0x07, false);
    writeSource(s, "? \"\x8f\xe0\xa8\"", 0x07, true);
    closeListing(s);
    finishRunFiles(s);
    EXPECT_EQ(readFile("OUT.FLO"), "\xb3 ? \"\x8f\xe0\xa8\"\r\n");
}

}  // namespace
}  // namespace tarvo::testing
