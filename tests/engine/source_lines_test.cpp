// Logical source lines (continuations, TEXT blocks, the 255-character limit,
// the end of the file) and the line range.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/source_lines.h"
#include "engine/source_encoding.h"
#include "engine_fixture.h"

namespace tarvo {
namespace {

class SourceLinesTest : public EngineTest {
protected:
    ~SourceLinesTest() override {
        s.line.Source.close();
        std::filesystem::remove(path_);
    }

    void source(const std::string& bytes) {
        std::ofstream(path_, std::ios::binary) << bytes;
        ASSERT_EQ(s.line.Source.open(path_.string()), 0);
    }

    // Every logical line of the source; keepBlanks for the line numbers listed.
    std::vector<std::string> logicalLines(const std::vector<int>& keepBlanksAt = {}) {
        std::vector<std::string> lines;
        while (!s.line.Source.atEnd()) {
            const int number = int(lines.size()) + 1;
            const bool keep = std::find(keepBlanksAt.begin(), keepBlanksAt.end(), number) != keepBlanksAt.end();
            ReadLogicalLine(s, keep);
            lines.push_back(s.line.RawLine);
        }
        return lines;
    }

private:
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("tarvo_engine_" + std::to_string(::getpid()) + ".prg");
};

TEST_F(SourceLinesTest, ContinuationsJoinIntoOneLogicalLine) {
    struct Case { std::string bytes; std::vector<std::string> lines; };
    const Case cases[] = {
        {"STORE 1 TO x;\r\n  && note\r\n", {"STORE 1 TO x && note"}},
        {"a;\nb;\nc\nd\n", {"a b c", "d"}},
        {"  x = 1  \r\n", {"x = 1"}},
        {"a ;   \r\nb\r\n", {"a  b"}},                // trailing blanks after ';' are trimmed first
        {"a;\n\nb\n", {"a ", "b"}},                    // an empty line ends a logical line
        {"a;\nb;", {"a b "}},                          // the last line ends with ';'
        {"last line", {"last line"}},
        {"x\ry\r\nz\n", {"x", "y", "z"}},              // CR, CR LF and LF
        {"x\n\x1ajunk\n", {"x"}},                      // Ctrl-Z ends the file
        {"\n\n", {"", ""}},
    };
    for (const Case& c : cases) {
        source(c.bytes);
        EXPECT_EQ(logicalLines(), c.lines) << c.bytes;
    }
}

TEST_F(SourceLinesTest, TextBlockLinesKeepTheirBlanks) {
    source("TEXT\n   indented\t\n  a ;  \n  b\n");
    EXPECT_EQ(logicalLines({2, 3, 4}), (std::vector<std::string>{"TEXT", "   indented\t", "  a ;  ", "  b"}));
    source("  x;\n  y\n");
    EXPECT_EQ(logicalLines({1}), (std::vector<std::string>{"  x   y"}));  // the continuation keeps them too
}

TEST_F(SourceLinesTest, LinesAreCutAt255Characters) {
    const std::string longLine(300, 'a');
    source(longLine + "\nnext\n");
    EXPECT_EQ(logicalLines(), (std::vector<std::string>{std::string(255, 'a'), "next"}));

    // A long physical line ending in ';': only its first 255 characters count,
    // so the ';' is lost and the line does not continue.
    source(std::string(260, 'b') + ";\nc\n");
    EXPECT_EQ(logicalLines(), (std::vector<std::string>{std::string(255, 'b'), "c"}));

    // Continuations beyond the limit are still read as part of the logical line.
    source(std::string(200, 'x') + ";\n" + std::string(100, 'y') + ";\n" + "zzz\nafter\n");
    EXPECT_EQ(logicalLines(),
              (std::vector<std::string>{std::string(200, 'x') + " " + std::string(54, 'y'), "after"}));
}

TEST_F(SourceLinesTest, LineRangeSwitchesOutput) {
    struct Case { int first, last; std::string listed; };
    const Case cases[] = {
        {1, 0, "123456789ABCDEF"},
        {0, 0, "123456789ABCDEF"},  // a first line below 1 counts as 1
        {10, 12, "ABC"},
        {10, 10, "A"},
        {10, 5, "ABCDEF"},          // a last line below the first: to the end
        {1, 3, "123"},
        {14, 0, "EF"},
    };
    const char digits[] = "0123456789ABCDEF";
    for (const Case& c : cases) {
        options().firstLine = int16_t(c.first);
        options().lastLine = int16_t(c.last);
        options().procedureToDisplay.assign("");
        s.line.LineNumber = 0;
        s.line.OutputEnabled = true;
        std::string listed;
        for (int i = 0; i < 15; ++i) {
            AdvanceLineCounter(s);
            if (s.line.OutputEnabled) listed += digits[s.line.LineNumber];
        }
        EXPECT_EQ(listed, c.listed) << c.first << ".." << c.last;
    }
}

TEST_F(SourceLinesTest, AProcedureToDisplayKeepsTheRangeFromSwitchingOutputOn) {
    options().firstLine = 1;
    options().lastLine = 0;
    options().procedureToDisplay.assign("PRINTIT");
    for (int i = 0; i < 5; ++i) {
        AdvanceLineCounter(s);
        EXPECT_FALSE(s.line.OutputEnabled) << s.line.LineNumber;
    }
    s.line.OutputEnabled = true;  // as its PROCEDURE line does
    AdvanceLineCounter(s);
    EXPECT_TRUE(s.line.OutputEnabled);
}

TEST_F(SourceLinesTest, Utf8LinesAreCutAt255Characters) {
    useSourceCodepage(s, Codepage::Utf8);
    auto repeated = [](std::string_view character, int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += character;
        return text;
    };
    source(repeated("\xd1\x8f", 300) + "\nnext\n");  // я
    EXPECT_EQ(logicalLines(), (std::vector<std::string>{repeated("\xd1\x8f", 255), "next"}));

    // The limit counts characters over continuations too, and never cuts one.
    source(repeated("\xd1\x8f", 200) + ";\n" + repeated("\xe2\x82\xac", 100) + "\n");
    EXPECT_EQ(logicalLines(),
              (std::vector<std::string>{repeated("\xd1\x8f", 200) + " " + repeated("\xe2\x82\xac", 54)}));

    // A line that runs past the end of the input buffer (64 KiB) is counted the same.
    source(std::string(65530, 'a') + "\n" + repeated("\xd1\x8f", 300) + "\n");
    EXPECT_EQ(logicalLines(), (std::vector<std::string>{std::string(255, 'a'), repeated("\xd1\x8f", 255)}));
}

TEST_F(SourceLinesTest, AUtf8FileLosesItsByteOrderMark) {
    const std::string bytes = "\xef\xbb\xbf* note\r\n\xef\xbb\xbfIF x\r\n";
    useSourceCodepage(s, Codepage::Utf8);
    source(bytes);
    EXPECT_EQ(logicalLines(), (std::vector<std::string>{"* note", "\xef\xbb\xbfIF x"})) << "only at the start";
    useSourceCodepage(s, Codepage::Cp1252);  // three characters of an 8-bit page
    source(bytes);
    EXPECT_EQ(logicalLines(), (std::vector<std::string>{"\xef\xbb\xbf* note", "\xef\xbb\xbfIF x"}));
}

}  // namespace
}  // namespace tarvo
