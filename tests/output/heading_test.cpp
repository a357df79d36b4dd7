// Pages of print-style output: the heading template with its escapes, form
// feeds between pages, page breaks when a page is full, module banners, and
// the end-of-program line.
#include "render_harness.h"

#include <algorithm>
#include <cstdlib>

#include "output/heading.h"

namespace tarvo {
namespace {

// Each test starts with destination O, one module MAIN.PRG and the listing already open on
// OUT.PRN, so everything the test writes lands in that file.
class HeadingTest : public RenderTest {
protected:
    HeadingTest() {
        options().destination = 'O';
        s.run.InputFileName = "C:\\PROGS\\MAIN.PRG";
        setModules({"MAIN.PRG"});
        openListing(s, path("OUT.PRN"), true);
    }

    // Fills the table from slot 0 and sets ModuleIndex to 1; the index counts from 1, so
    // ModuleIndex 2 selects the second entry, as EveryEscape shows.
    void setModules(std::initializer_list<std::string_view> entries) {
        s.modules.ModuleCount = 0;
        for (std::string_view entry : entries) s.modules.ModuleTable[std::size_t(s.modules.ModuleCount++)] = entry;
        s.modules.ModuleIndex = 1;
    }

    void writeLines(int count) {
        for (int i = 1; i <= count; ++i) writeOut(s, "line " + std::to_string(i), 7, true);
    }

    // Until finishRunFiles the written bytes are not found under the listing's own name, so both
    // steps come before the read.
    std::string finish() {
        closeListing(s);
        finishRunFiles(s);
        return readFile(path("OUT.PRN"));
    }

    static int occurrences(const std::string& text, std::string_view piece) {
        int count = 0;
        for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
        return count;
    }

    // The title line of the default heading: the version, 18 spaces, the module name padded to 13,
    // 17 spaces, and the page number padded to 5, so page 1 ends in "Page 1" and four spaces.
    static std::string titleLine(std::string_view page) {
        return "Tarvo v3.0" + std::string(18, ' ') + "MAIN.PRG     " + std::string(17, ' ') + "Page " +
               std::string(page) + std::string(5 - page.size(), ' ');
    }
};

// The first page starts with no form feed: four heading lines (blank, title, module, blank), then
// the banner, whose 20 characters plus 60 dashes make 80.
TEST_F(HeadingTest, FirstPageHasTheDefaultHeadingAndTheModuleBanner) {
    setup().formFeedEachModule = 0;
    newPage(s, false);
    EXPECT_EQ(s.output.PageNumber, 1);
    EXPECT_EQ(finish(), "\r\n" + titleLine("1") + "\r\nModule:  MAIN.PRG     \r\n\r\n" +  // heading
                            "\r\n---[Module MAIN.PRG]" + std::string(60, '-') + "\r\n");  // banner
}

TEST_F(HeadingTest, EveryEscape) {
    setenv("TARVO_CLOCK", "1990-03-07 14:05:00", 1);
    setModules({"MAIN.PRG", "C:\\SRC\\SUB.PRG"});
    s.modules.ModuleIndex = 2;
    options().procedureToDisplay.assign("INIT");
    setup().reportHeading.assign("&P|&V|&S|&M|&F|&=|&&|&\\|&x|&D|&T|&");
    s.output.PageNumber = 11;
    // Page 11 is already written, so a form feed opens page 12; &P pads 12 to 5 and &= pads INIT
    // to 11, while &x and a trailing & stay as written.
    newPage(s, true);
    unsetenv("TARVO_CLOCK");
    EXPECT_EQ(finish(), "\f12   |3.0|MAIN.PRG     |SUB.PRG      |C:\\SRC\\SUB.PRG|INIT       |&|\\|&x|"
                        "Mar 07, 1990| 2:05pm|&\r\n");
}

// &M keeps only the name after the last backslash; a 16-character name overruns its 13 columns and
// is written whole, without padding.
TEST_F(HeadingTest, LongTextsAreNotPadded) {
    setModules({"C:\\SRC\\VERYLONGNAME.PRG"});
    options().procedureToDisplay.assign("PROCEDURE12");
    setup().reportHeading.assign("&M|&=|");
    newPage(s, true);
    EXPECT_EQ(finish(), "VERYLONGNAME.PRG|PROCEDURE12|\r\n");
}

TEST_F(HeadingTest, HeadingWithoutLineBreaksIsOneLine) {
    setup().reportHeading.assign("Report");
    newPage(s, true);
    EXPECT_EQ(finish(), "Report\r\n");
}

TEST_F(HeadingTest, FormFeedEachModuleStartsEveryModuleOnANewPage) {
    // Three modules give three pages but only two form feeds, none before the first, and no dashed
    // banner, since each heading names its module.
    setup().formFeedEachModule = 1;
    setModules({"MAIN.PRG", "SUB1.PRG", "SUB2.PRG"});
    for (int module = 1; module <= 3; ++module) {
        s.modules.ModuleIndex = module;
        newPage(s, false);
        writeLines(2);
    }
    const std::string text = finish();
    EXPECT_EQ(s.output.PageNumber, 3);
    EXPECT_EQ(occurrences(text, "\f"), 2);
    EXPECT_NE(text.front(), '\f');
    EXPECT_EQ(occurrences(text, "---[Module"), 0);
    for (std::string_view module : {"Module:  MAIN.PRG", "Module:  SUB1.PRG", "Module:  SUB2.PRG"})
        EXPECT_EQ(occurrences(text, module), 1) << module;
    EXPECT_LT(text.find("\f"), text.find("Module:  SUB1.PRG"));
}

TEST_F(HeadingTest, ContinuousPagesHaveBannersAndBreakWhenFull) {
    setup().formFeedEachModule = 0;
    setup().printerPageLines = 10;
    setModules({"MAIN.PRG", "SUB1.PRG"});
    // Page 1 holds 4 heading lines, 2 banner lines and 4 listed lines, 10 in all. The heading of
    // page 2 still names MAIN.PRG, because the module changes only after the break.
    newPage(s, false);  // heading (4 lines) and banner (2 lines)
    writeLines(4);      // the 4th fills page 1
    s.modules.ModuleIndex = 2;
    newPage(s, false);  // only the banner: 2 more lines on page 2
    writeLines(4);      // page 2 is full at 4 + 2 + 4 = 10 lines
    writeLines(1);
    const std::vector<std::string> lines = splitLines(finish());
    EXPECT_EQ(s.output.PageNumber, 3);
    const std::vector<std::string> expected = {
        "", titleLine("1"), "Module:  MAIN.PRG     ", "",
        "", "---[Module MAIN.PRG]" + std::string(60, '-'),
        "line 1", "line 2", "line 3",
        // The page break comes before the line end of the line that filled the page.
        "line 4\f", titleLine("2"), "Module:  MAIN.PRG     ", "", "",
        "", "---[Module SUB1.PRG]" + std::string(60, '-'),
        "line 1", "line 2", "line 3",
        "line 4\f", titleLine("3"), "Module:  SUB1.PRG     ", "", "",
        "line 1",
    };
    EXPECT_EQ(lines, expected);
}

// The 4-line heading alone overfills a 2-line page; the checks hold the run to one heading per
// page, a form feed between pages and a bounded page count.
TEST_F(HeadingTest, APageShorterThanItsHeadingDoesNotBreakInsideIt) {
    setup().printerPageLines = 2;
    newPage(s, false);
    writeLines(3);
    const std::string text = finish();
    // Every line that ends a full page starts the next, but no heading breaks itself.
    EXPECT_EQ(occurrences(text, "Module:  MAIN.PRG"), s.output.PageNumber);
    EXPECT_EQ(occurrences(text, "\f"), s.output.PageNumber - 1);
    EXPECT_LE(s.output.PageNumber, 6);
    EXPECT_EQ(occurrences(text, "line "), 3);
}

// At width 40 the entry leaves no room for dashes, so the banner has none and keeps the full path.
TEST_F(HeadingTest, BannerOfALongEntryGetsNoDashes) {
    const std::string entry = "C:\\A\\VERY\\LONG\\PATH\\TO\\THE\\MODULE\\X.PRG";
    setModules({entry});
    setup().printerWidth = 40;
    writeModuleBanner(s);
    EXPECT_EQ(finish(), "\r\n---[Module " + entry + "]\r\n");
}

// Each call writes a blank line and a summary of the current error count.
TEST_F(HeadingTest, EndOfProgramLineClosesEveryModule) {
    s.messages.ModuleErrorCount = 7;
    endOfProgramLine(s);
    s.messages.ModuleErrorCount = 0;
    endOfProgramLine(s);
    EXPECT_EQ(finish(), "\r\n[End of program -- Tarvo found 7 errors]\r\n"
                        "\r\n[End of program -- Tarvo found no errors]\r\n");
}

TEST_F(HeadingTest, GeneratedProgramFilesGetNoSummary) {
    options().destination = 'F';
    s.messages.ModuleErrorCount = 1;
    endOfProgramLine(s);
    EXPECT_EQ(finish(), "");
}

TEST_F(HeadingTest, SummaryOnTheScreenInTheSelectedColour) {
    // The summary goes below a blank row in the selected colour; the listing is closed first,
    // before the destination changes.
    closeListing(s);
    options().destination = 'S';
    setup().selectedColor = 0x1E;
    screen.clearWindow();
    s.messages.ModuleErrorCount = 1;
    endOfProgramLine(s);
    EXPECT_EQ(screen.rowText(1), "");
    EXPECT_EQ(screen.rowText(2), "[End of program -- Tarvo found 1 error]");
    EXPECT_EQ(screen.cell(1, 2).attr, 0x1E);
}

}  // namespace
}  // namespace tarvo
