// Where messages stand in the listing: beside a short line from the middle of
// the listing width, on lines of their own for long lines and second
// messages, with the prefixes of printed output and generated program files,
// for the E and C options, and at the end of a module for open structures.
// The lines go through the real line loop and writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine_fixture.h"
#include "output/run_files.h"
#include "output/writer.h"
#include "pass/module_pass.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

std::string blanks(int n) { return std::string(std::size_t(n), ' '); }

class MessagePlacementTest : public EngineTest {
protected:
    MessagePlacementTest() {
        fs::create_directories(dir_);
        s.run.CommandLineMode = true;  // no page stops on the screen
        s.layout.ListingWidth = 80;
        s.run.DiagramChars = {char(30), char(31), char(205), char(17), char(196)};
    }
    ~MessagePlacementTest() override { fs::remove_all(dir_); }

    // The listing of one module made of the given source lines.
    std::string listing(const std::string& source, char destination) {
        options().destination = destination;
        s.layout.LineNumberWidth = options().lineNumbers ? 5 : 0;
        const fs::path sourcePath = dir_ / "MAIN.PRG", outputPath = dir_ / "MAIN.OUT";
        std::ofstream(sourcePath, std::ios::binary) << source;
        ModuleReset(s);
        startRunFiles(s);
        openListing(s, outputPath.string(), true);
        EXPECT_EQ(s.line.Source.open(sourcePath.string()), 0);
        LineLoop(s);
        s.line.Source.close();
        closeListing(s);
        finishRunFiles(s);
        std::ifstream in(outputPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_ = fs::temp_directory_path() / ("tarvo_placement_" + std::to_string(::getpid()));
};

TEST_F(MessagePlacementTest, FirstMessageBesideAShortLineFromTheMiddle) {
    EXPECT_EQ(listing("IF x\r\nENDDO\r\n", 'F'),
              "\xda" "IF x\r\n"
              "\xb3   \xd3" "ENDDO" + blanks(30) + "&& Line 2: ENDDO without DO WHILE\r\n" +
              blanks(40) + "&& Line 2: Open IF from line 1\r\n");
    EXPECT_EQ(s.messages.ModuleErrorCount, 2);
}

TEST_F(MessagePlacementTest, PrintedOutputWithLineNumbers) {
    options().lineNumbers = 1;
    setup().printerWidth = 80;
    setup().leftMargin = 0;
    EXPECT_EQ(listing("IF x\r\nENDDO\r\n", 'O'),
              "   1 \xda" "IF x\r\n"
              "   2 \xb3   \xd3" "ENDDO" + blanks(25) + "** ENDDO without DO WHILE\r\n" +
              blanks(40) + "** Open IF from line 1\r\n");
}

TEST_F(MessagePlacementTest, DiagrammingOffCountsTheCornerColumnAnyway) {
    options().diagramming = 0;
    EXPECT_EQ(listing("IF x\r\nENDDO\r\n", 'F'),
              "IF x\r\n"
              "   ENDDO" + blanks(32) + "&& Line 2: ENDDO without DO WHILE\r\n" +
              blanks(40) + "&& Line 2: Open IF from line 1\r\n");
}

TEST_F(MessagePlacementTest, TextDiagramsHaveNoCornerColumnAtTheOutermostLevel) {
    useTextDiagrams();
    // "ENDIF" is 5 wide at the outermost level, "T    ENDDO" 10 wide inside the IF:
    // either way the message starts in the middle of the listing width.
    EXPECT_EQ(listing("ENDIF\r\nIF x\r\nENDDO\r\n", 'F'),
              "ENDIF" + blanks(35) + "&& Line 1: ENDIF without IF or ELSE\r\n"
              "IF x\r\n"
              "T    ENDDO" + blanks(30) + "&& Line 3: ENDDO without DO WHILE\r\n" +
              blanks(40) + "&& Line 3: Open IF from line 2\r\n");
}

TEST_F(MessagePlacementTest, LongLinesAndSecondMessagesGoOnLinesOfTheirOwn) {
    const std::string longLine = "y = '" + std::string(45, 'a') + "'";
    EXPECT_EQ(listing("RETURN\r\n" + longLine + "\r\n", 'F'),
              "\x11RETURN\r\n"
              " " + longLine + "\r\n" +
              blanks(40) + "&& Line 2: After RETURN never executed\r\n");

    EXPECT_EQ(listing("DO WHILE x\r\nEXIT\r\nLOOP\r\nENDDO\r\n", 'F'),
              "\xd6" "DO WHILE x\r\n"
              "\x1f\xcd\xcd\xcd\xcd" "EXIT\r\n"
              "\x1e\xcd\xcd\xcd\xcd" "LOOP" + blanks(31) + "&& Line 3: Follows EXIT never executed\r\n" +
              blanks(40) + "&& Line 3: Redundant LOOP statement\r\n"
              "\xd3" "ENDDO && WHILE x\r\n");
}

TEST_F(MessagePlacementTest, ErrorsOnlyListsTheMessagesAlone) {
    options().errorsOnly = 1;
    EXPECT_EQ(listing("IF x\r\n? x\r\nENDDO\r\n", 'F'),
              "&& Line 3: ENDDO without DO WHILE\r\n"
              "&& Line 3: Open IF from line 1\r\n");
}

TEST_F(MessagePlacementTest, ControlsOnlyGivesAHiddenLineItsMessageLine) {
    options().controlsOnly = 1;
    EXPECT_EQ(listing("RETURN\r\nx = 1\r\ny = 2\r\n", 'F'),
              "\x11RETURN\r\n" + blanks(40) + "&& Line 2: After RETURN never executed\r\n");
}

TEST_F(MessagePlacementTest, OnTheScreenWithoutPrefix) {
    listing("IF x\r\nENDDO\r\n", 'S');
    EXPECT_EQ(screen.rowText(1), "\xda" "IF x");
    EXPECT_EQ(screen.rowText(2), "\xb3   \xd3" "ENDDO" + blanks(30) + "Line 2: ENDDO without DO WHILE");
    EXPECT_EQ(screen.rowText(3), blanks(40) + "Line 2: Open IF from line 1");
    EXPECT_EQ(screen.cell(41, 2).attr, setup().errorColor);
}

TEST_F(MessagePlacementTest, OpenStructuresAreReportedInnermostFirst) {
    options().lineNumbers = 1;
    EXPECT_EQ(listing("DO WHILE a\r\nIF b\r\nTEXT\r\n", 'F'),
              "   1 \xd6" "DO WHILE a\r\n"
              "   2 \xba   \xda" "IF b\r\n"
              "   3 \xba   \xb3    TEXT\r\n" +
              blanks(40) + "&& Open TEXT from line 3\r\n" +
              blanks(40) + "&& Open IF from line 2\r\n" +
              blanks(40) + "&& Open WHILE from line 1\r\n");
    EXPECT_EQ(options().commentCondition, 0);  // switched off by the report
}

TEST_F(MessagePlacementTest, EndOfModuleMessagesAreCountedButNotWrittenWhileOutputIsOff) {
    options().firstLine = 1;
    options().lastLine = 1;
    EXPECT_EQ(listing("IF x\r\n? x\r\n", 'F'), "\xda" "IF x\r\n");
    EXPECT_EQ(s.messages.ModuleErrorCount, 1);
}

}  // namespace
}  // namespace tarvo
