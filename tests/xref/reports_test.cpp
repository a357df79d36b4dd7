// The cross-reference reports, byte for byte in a listing file: headings,
// the 13- and 19-column name fields, the line-number entries with their '='
// mark, wrapping at ListingWidth, and the files of one-file-per-module runs.
#include <gtest/gtest.h>

#include "output/run_files.h"
#include "output/writer.h"
#include "xref/name_lists.h"
#include "xref/reports.h"
#include "xref_fixture.h"

namespace tarvo {
namespace {

// The name column is 13 wide, "Variable" plus five blanks, and the entries start after it.
constexpr std::string_view LocalHeading =
    "\r\nVARIABLES CROSS-REFERENCE FOR MAIN.PRG\r\n\r\n"
    "Variable     Line number in file\r\n"
    "--------     -------------------";

class ReportsTest : public XrefTest {
protected:
    ReportsTest() {
        // Destination 'F' sends reports to the listing file, and width 80 sets where entry lines
        // wrap.
        options().destination = 'F';
        s.layout.ListingWidth = 80;
        s.run.InputFileName = "MAIN.PRG";
    }
    void occurrence(std::string_view written, int line, bool assigned = false) {
        // The line number is set before recordOccurrence, which gives the record that line.
        s.line.LineNumber = line;
        recordOccurrence(s, written, assigned);
    }
    // The local report of the current list, alone in a listing file.
    std::string localReport(std::string_view title = "MAIN.PRG") {
        // The file is read only after closeListing and finishRunFiles have run.
        openListing(s, "OUT.FLO", true);
        sortLocalList(s);
        writeLocalXref(s, title);
        closeListing(s);
        finishRunFiles(s);
        return dir.read("OUT.FLO");
    }
    ScratchDirectory dir;
};

TEST_F(ReportsTest, LocalEntriesAreSixColumnsWithTheAssignmentMark) {
    occurrence("COUNT", 3);
    occurrence("count", 5, true);
    occurrence("count", 12);
    occurrence("Total", 12345);
    occurrence("Total", 12346, true);
    EXPECT_EQ(localReport(), std::string(LocalHeading) +
                                 "\r\nCOUNT:           3    =5    12 "
                                 "\r\nTotal:       12345 =12346 "
                                 "\r\n\r\n");
}

TEST_F(ReportsTest, OneEntryPerLineMarkedByTheOccurrenceCapturedLast) {
    feed("X = X + 1");         // line 1: the not-assigned X was captured last
    feed("STORE X + 1 TO X");  // line 2: the assigned X was captured last
    EXPECT_EQ(localReport(), std::string(LocalHeading) + "\r\nX:               1    =2 \r\n\r\n");
}

TEST_F(ReportsTest, LocalLinesWrapAfterElevenEntriesAtWidthEighty) {
    for (int line = 1; line <= 13; ++line) occurrence("N", line);
    EXPECT_EQ(localReport(), std::string(LocalHeading) +
                                 "\r\nN:" + std::string(11, ' ') +
                                 "    1     2     3     4     5     6     7     8     9    10    11 "
                                 "\r\n" + std::string(13, ' ') + "   12    13 "
                                 "\r\n\r\n");
}

TEST_F(ReportsTest, AnEmptySectionGetsItsHeadingsAndTheTitleIsCutToTwelve) {
    // With no occurrences the headings are still written, and the title is cut to its first twelve
    // characters.
    EXPECT_EQ(localReport("VERYLONGNAME.PRG"),
              "\r\nVARIABLES CROSS-REFERENCE FOR VERYLONGNAME\r\n\r\n"
              "Variable     Line number in file\r\n"
              "--------     -------------------\r\n\r\n");
}

TEST_F(ReportsTest, TheAssignmentMarkIsInTheLineNumberColourOnTheScreen) {
    options().destination = 'S';
    setup().sourceLineColor = 0x07;
    setup().lineNumberColor = 0x0E;
    occurrence("A", 4);
    occurrence("A", 5, true);
    sortLocalList(s);
    writeLocalXref(s, "MAIN.PRG");
    int marks = 0;
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            ScreenCell cell = screen.cell(column, row);
            if (cell.ch == '=') {
                ++marks;
                EXPECT_EQ(cell.attr, 0x0E);
                EXPECT_EQ(screen.cell(column + 1, row).attr, 0x0E);  // the 5 after it
                EXPECT_EQ(screen.cell(column - 5, row).ch, '4');
                EXPECT_EQ(screen.cell(column - 5, row).attr, 0x07);
            }
        }
    // Exactly one "=" on the whole screen, so no other cell could have matched the checks above.
    EXPECT_EQ(marks, 1);
}

TEST_F(ReportsTest, WithoutTheModulesOptionNoModuleUsesAreMade) {
    // With the modules option off, writing the local report adds nothing to the global list.
    options().modules = 0;
    occurrence("A", 1);
    localReport();
    EXPECT_EQ(s.xref.GlobalNameList.head, nullptr);
}

// One file per module: each section's local report goes to MAIN.XRF, the
// global one to MAIN.GBL under a page heading.
TEST_F(ReportsTest, GlobalReportListsEveryModuleUseInSortedOrder) {
    // One file per module: the PROCEDURE lines write the previous section's report to MAIN.XRF,
    // and the last section is written explicitly here.
    s.run.SingleOutput = false;
    s.modules.ModuleTable[1] = "UTIL.PRG";
    s.modules.ModuleCount = 2;
    openListing(s, "MAIN.FLO", true);
    openXref(s, "MAIN.XRF");
    feed("total = 1");
    feed("PROCEDURE P1");
    feed("? total");
    feed("PROCEDURE P2");
    feed("? total, amount");
    sortLocalList(s);
    writeLocalXref(s, s.modules.ModuleName);
    closeXref(s);
    closeListing(s);
    // Module index 2 is the second module; its list is released before UTIL.XRF is filled.
    s.modules.ModuleIndex = 2;
    s.modules.ModuleName = "UTIL.PRG";
    releaseLocalList(s);
    openXref(s, "UTIL.XRF");
    feed("total = 2");
    sortLocalList(s);
    writeLocalXref(s, s.modules.ModuleName);
    closeXref(s);
    // The run state must still be ' ' before the global report is written.
    ASSERT_EQ(s.run.RunState, ' ');

    writeGlobalXref(s);
    finishRunFiles(s);
    // The global report leaves the module index back at 1.
    EXPECT_EQ(s.modules.ModuleIndex, 1);
    const std::string heading = "\r\nTarvo v3.0" + std::string(18, ' ') + "MAIN.PRG     " +
                                std::string(17, ' ') + "Page 1    \r\nModule:  MAIN.PRG     \r\n\r\n";
    // The global name field is 19 columns wide ("amount:" plus 12 blanks). Names keep their
    // written case and sort as the global list does, with P2 before P1 before the module's own
    // code.
    EXPECT_EQ(dir.read("MAIN.GBL"), heading +
                                        "GLOBAL VARIABLES CROSS-REFERENCE FOR MAIN.PRG\r\n\r\n"
                                        "Variable occurs in Modules\r\n"
                                        "--------           -------"
                                        "\r\namount:            P2(MAIN.PRG) "
                                        "\r\ntotal:             P2(MAIN.PRG) P1(MAIN.PRG) MAIN.PRG UTIL.PRG "
                                        "\r\n");
    const std::string xrf = dir.read("MAIN.XRF");
    EXPECT_NE(xrf.find("VARIABLES CROSS-REFERENCE FOR MAIN.PRG\r\n"), std::string::npos);
    EXPECT_NE(xrf.find("VARIABLES CROSS-REFERENCE FOR P1\r\n"), std::string::npos);
    EXPECT_NE(xrf.find("VARIABLES CROSS-REFERENCE FOR P2\r\n"), std::string::npos);
    // The listing stays empty because every report went to the XRF and GBL files.
    EXPECT_EQ(dir.read("MAIN.FLO"), "");
}

TEST_F(ReportsTest, GlobalLinesWrapBeforeTheLastTwoColumns) {
    // With a single output, the global report goes to the output file, and width 60 forces the
    // wrap worked out below.
    s.run.SingleOutput = true;
    options().outputFileName.assign("ALL.OUT");
    s.layout.ListingWidth = 60;
    // Four uses in one module with different sections come out reversed, PROCD first.
    for (std::string_view section : {"PROCA", "PROCB", "PROCC", "PROCD"})
        addModuleUse(s, "V", 0, section);
    openListing(s, "ALL.OUT", true);
    closeListing(s);
    writeGlobalXref(s);
    finishRunFiles(s);
    const std::string out = dir.read("ALL.OUT");
    // 19 + 16 + 16 = 51 fits; 67 >= 59 wraps under 19 blanks, the column
    // becoming 15 + 21 = 36; the next one reaches 52 and fits.
    const std::string expected = "\r\nV:" + std::string(17, ' ') + "PROCD(MAIN.PRG) PROCC(MAIN.PRG) " +
                                 "\r\n" + std::string(19, ' ') + "PROCB(MAIN.PRG) PROCA(MAIN.PRG) \r\n";
    // Only the end of the file is compared, since the report's headings come before it.
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
}

}  // namespace
}  // namespace tarvo
