// The table of contents: entries and their pages, the limit of 200 entries,
// and the printed table with its sort, headings and columns.
#include <gtest/gtest.h>

#include "modules/contents.h"
#include "modules/discovery.h"
#include "output/run_files.h"
#include "xref/xref_fixture.h"

namespace tarvo {
namespace {

// Fixture whose module table holds only MAIN.PRG, also the input file, so every printed heading
// below names MAIN.PRG.
class ContentsTest : public XrefTest {
protected:
    ContentsTest() {
        resetModuleTables(s);
        s.modules.ModuleTable[0] = "MAIN.PRG";
        s.modules.ModuleCount = 1;
        s.modules.ModuleIndex = 1;
        s.run.InputFileName = "MAIN.PRG";
    }
    // Sets the page first because an entry takes its listing or cross-reference page from
    // s.output.PageNumber at the moment recordContents is called.
    void at(int page, std::string_view text, ContentsKind kind) {
        s.output.PageNumber = page;
        recordContents(s, text, kind);
    }
    // n counts from 1, as ContentsCount does, while the table itself is 0-based; n must lie in
    // 1..ContentsCount.
    const ContentsEntry& entry(int n) const { return s.modules.ContentsTable[std::size_t(n - 1)]; }
};

// A CrossReference record adds no entry but stores its page on the newest Section entry, so four
// calls give three entries. Text is cut to 20 characters: "VERYLONGPROCNAME" (16) plus "(MAI" (4)
// is what remains.
TEST_F(ContentsTest, EntriesTakeTheCurrentPageAndCrossReferencesTheLatestEntry) {
    at(1, "MAIN.PRG", ContentsKind::Section);
    at(2, "VERYLONGPROCNAME(MAIN.PRG)", ContentsKind::Section);
    at(3, "ignored", ContentsKind::CrossReference);
    at(4, "UTIL.PRG", ContentsKind::Section);
    ASSERT_EQ(s.modules.ContentsCount, 3);
    EXPECT_EQ(entry(1).text, "MAIN.PRG");
    EXPECT_EQ(entry(1).xrefPage, 0);
    EXPECT_EQ(entry(2).text, "VERYLONGPROCNAME(MAI");
    EXPECT_EQ(entry(2).listingPage, 2);
    EXPECT_EQ(entry(2).xrefPage, 3);
    EXPECT_EQ(entry(3).listingPage, 4);
}

// A cross-reference before any entry changes nothing. Once 200 entries are held the 201st Section
// is dropped, and the CrossReference that follows it must not land on entry 200, whose xrefPage
// stays 0.
TEST_F(ContentsTest, EntriesBeyondTwoHundredAreIgnoredWithTheirCrossReferences) {
    at(1, "X", ContentsKind::CrossReference);  // no entry yet: nothing to mark
    for (int n = 1; n <= 200; ++n) at(n, "E" + std::to_string(n), ContentsKind::Section);
    at(201, "E201", ContentsKind::Section);
    at(202, "", ContentsKind::CrossReference);
    EXPECT_EQ(s.modules.ContentsCount, 200);
    EXPECT_EQ(entry(200).text, "E200");
    EXPECT_EQ(entry(200).xrefPage, 0);
}

// Destination 'O' without a single output writes the table to MAIN.TOC, on the page after
// PageNumber 4. Rows sort by text, so "-Global..." comes before the letters, and an entry with no
// cross-reference shows 0.
TEST_F(ContentsTest, ThePrintedTableIsSortedUnderItsHeadings) {
    options().destination = 'O';
    s.run.SingleOutput = false;
    ScratchDirectory dir;
    at(1, "MAIN.PRG", ContentsKind::Section);
    at(2, "", ContentsKind::CrossReference);
    at(2, "UTIL.PRG", ContentsKind::Section);
    at(3, "PRINTIT(MAIN.PRG)", ContentsKind::Section);
    at(3, "", ContentsKind::CrossReference);
    at(4, "-Global Cross-Ref-", ContentsKind::Global);
    s.output.PageNumber = 4;
    writeContents(s);
    finishRunFiles(s);
    // The run's page heading with CR LF line ends, as it precedes the centred CONTENTS title.
    const std::string heading = "\r\nTarvo v3.0" + std::string(18, ' ') + "MAIN.PRG     " +
                                std::string(17, ' ') + "Page 5    \r\nModule:  MAIN.PRG     \r\n\r\n";
    const std::string pad36(36, ' ');
    EXPECT_EQ(dir.read("MAIN.TOC"),
              "\f" + heading + pad36 + "CONTENTS\r\n" + pad36 + "--------\r\n\r\n" +
                  "                                              Source        Local\r\n"
                  "Module                                        Listing     Cross-Ref\r\n"
                  "------                                        -------     ---------\r\n"
                  "-Global Cross-Ref-                                4             0\r\n"
                  "MAIN.PRG                                          1             2\r\n"
                  "PRINTIT(MAIN.PRG)                                 3             3\r\n"
                  "UTIL.PRG                                          2             0\r\n");
}

// Thirteen names, with duplicates, a prefix pair (A, A1) and a leading '-', all on page 1, checked
// for order in the single output file ALL.PRN.
TEST_F(ContentsTest, TheGapSortOrdersManyEntries) {
    options().destination = 'O';
    s.run.SingleOutput = true;
    options().outputFileName.assign("ALL.PRN");
    ScratchDirectory dir;
    const char* names[] = {"Q", "B", "Z", "A", "M", "C", "Y", "B", "D", "A1", "-G", "ZZ", "K"};
    for (const char* n : names) at(1, n, ContentsKind::Section);
    writeContents(s);
    finishRunFiles(s);
    const std::string out = dir.read("ALL.PRN");
    std::string order;
    // Takes the first word of each row after the dashed underline; 11 is the length of
    // "---------\r\n". Every row ends in CR LF, so after the last one at reaches out.size() and
    // the loop stops.
    for (std::size_t at = out.find("---------\r\n") + 11; at < out.size(); at = out.find("\r\n", at) + 2)
        order += out.substr(at, out.find(' ', at) - at) + " ";
    // Plain character order: '-' before letters, "A" before "A1", and both B entries kept.
    EXPECT_EQ(order, "-G A A1 B B C D K M Q Y Z ZZ ");
}

}  // namespace
}  // namespace tarvo
