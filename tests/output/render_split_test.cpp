// Lines wider than the output: broken into continuation lines that keep the
// program valid (";" at each break, literals closed and reopened with "+"),
// cut with truncateLongLines, left whole for a Clipper program file, and the
// splitting always comes to an end.
#include "render_harness.h"

#include "engine/source_encoding.h"
#include "output/render.h"
#include "platform/codepage.h"
#include "platform/utf8.h"

namespace tarvo {
namespace {

const std::string As(std::size_t n) { return std::string(n, 'a'); }
const std::string Bs(std::size_t n) { return std::string(n, 'b'); }
// 95 characters: a literal with one blank in it, at position 34.
const std::string LongPrint = "? \"" + As(30) + " " + Bs(60) + "\"";

class SplitTest : public RenderTest {
protected:
    SplitTest() { options().commentCondition = 0; }

    void toFiles(int width) {
        options().destination = 'F';
        setup().fileWidth = int16_t(width);
    }
};

TEST_F(SplitTest, LiteralIsClosedAndReopenedAcrossTheBreak) {
    EXPECT_EQ(listing({LongPrint}), std::vector<std::string>({" ? \"" + As(30) + "\";", " + \" " + Bs(60) + "\""}));
}

TEST_F(SplitTest, BreakInsideTheReopenedQuoteGivesWayToAHardBreak) {
    // The second part's only break character lies in the "+ \"" put in front
    // of it; breaking there would not shorten it, so it breaks at the width.
    toFiles(60);
    EXPECT_EQ(listing({LongPrint}), std::vector<std::string>({" ? \"" + As(30) + "\";", " + \" " + Bs(52) + "\";",
                                                              " + \"" + Bs(8) + "\""}));
}

TEST_F(SplitTest, ABreakInsideTheReopenedQuoteLeavesThePlusOnALineOfItsOwn) {
    // After a hard break the only break character in reach is the blank of
    // "+ '" that the break put in front: breaking there still shortens the
    // rest, so "+" ends its line alone and the literal is broken hard again.
    const std::string Ys(74, 'y');
    EXPECT_EQ(listing({"x = 'a' + '" + std::string(160, 'y') + "'"}),
              std::vector<std::string>({" x = 'a' +;", "  '" + Ys + "';", " +;", "  '" + Ys + "';",
                                        " + '" + std::string(12, 'y') + "'"}));
    EXPECT_EQ(listing({"? \"" + Bs(200) + "\""}),
              std::vector<std::string>(
                  {" ?;", "  \"" + Bs(74) + "\";", " +;", "  \"" + Bs(74) + "\";", " + \"" + Bs(52) + "\""}));
}

TEST_F(SplitTest, ContinuationsAreIndentedLikeBodyLines) {
    EXPECT_EQ(listing({"IF x", "? 'abc', " + As(90), "ENDIF"}),
              cpLines({"┌IF x", "│    ? 'abc',;", ("│     " + As(71) + ";").c_str(), ("│    " + As(19)).c_str(),
                       "└ENDIF"}));
}

TEST_F(SplitTest, CommentContinuationsStartWithAStar) {
    std::string words;
    for (int i = 0; i < 18; ++i) words += i ? " abcd" : "abcd";
    std::string head = "* ";
    for (int i = 0; i < 15; ++i) head += i ? " abcd" : "abcd";
    EXPECT_EQ(listing({"* " + words}), std::vector<std::string>({" " + head + ";", " *  abcd abcd abcd"}));
}

TEST_F(SplitTest, CommentWithOneLongWordBreaksHard) {
    // The blank after "*" would give back the "* " that the break takes.
    EXPECT_EQ(listing({"* " + As(100)}), std::vector<std::string>({" * " + As(74) + ";", " * " + As(26)}));
}

TEST_F(SplitTest, TextWithoutBreakCharactersBreaksHard) {
    EXPECT_EQ(listing({As(100)}), std::vector<std::string>({" " + As(76) + ";", " " + As(24)}));
    EXPECT_EQ(listing({"x = \"" + As(100) + "\""}),
              std::vector<std::string>({" x =;", "  \"" + As(74) + "\";", " + \"" + As(26) + "\""}));
}

TEST_F(SplitTest, MarginsWiderThanTheOutputLeaveTheLineWhole) {
    // Twenty nested IF margins fill 80 columns: no first part fits any more.
    toFiles(80);
    std::vector<std::string> source(20, "IF x");
    source.push_back("? \"hello world\"");
    source.insert(source.end(), 20, "ENDIF");
    const std::vector<std::string> lines = listing(source);
    ASSERT_EQ(lines.size(), 41u);
    std::string margin;
    for (int i = 0; i < 20; ++i) margin += cp("│   ");
    EXPECT_EQ(lines[20], margin + " ? \"hello world\"");
}

TEST_F(SplitTest, TextLinesBreakWithoutMarginOrQuoteRepair) {
    std::string words;
    for (int i = 0; i < 16; ++i) words += "word ";
    std::string head = "   He said \"";
    for (int i = 0; i < 13; ++i) head += i ? " word" : "word";
    EXPECT_EQ(listing({"IF x", "TEXT", "   He said \"" + words, "ENDTEXT", "ENDIF"}),
              cpLines({"┌IF x", "│    TEXT", (head + ";").c_str(), " word word word", "│    ENDTEXT", "└ENDIF"}));
}

TEST_F(SplitTest, TruncatedLinesAreOneNarrowerThanTheOutput) {
    setup().truncateLongLines = 1;
    const std::vector<std::string> rows = listing({LongPrint, "IF x", LongPrint, "ENDIF"});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], " " + LongPrint.substr(0, 78));
    EXPECT_EQ(rows[2], cp("│    ") + LongPrint.substr(0, 74));
}

TEST_F(SplitTest, ClipperProgramFilesKeepLinesUpTo255Characters) {
    toFiles(60);
    setup().clipperDialect = 1;
    const std::string longest = "? \"" + As(246) + "\"";  // 250 characters
    const std::vector<std::string> lines = listing({LongPrint, "IF x", longest, "IF y", longest, "ENDIF", "ENDIF"});
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], " " + LongPrint);
    EXPECT_EQ(lines[2], cp("│    ") + longest);  // 255 characters in all
    // Two margins make the line longer than 255: it is broken at the file width.
    EXPECT_EQ(lines[4].back(), ';');
    for (std::size_t i = 4; i + 3 < lines.size(); ++i) EXPECT_LE(lines[i].size(), 59u) << lines[i];
}

TEST_F(SplitTest, ContinuationsTakeTheNextLineNumbers) {
    options().lineNumbers = 1;
    const std::string first = "   2  ? \"" + As(30) + "\";";
    const std::string second = " + \" " + Bs(60) + "\"";
    EXPECT_EQ(listing({"? 1", LongPrint, "? 3"}),
              std::vector<std::string>({"   1  ? 1", first, "   2 " + second, "   3  ? 3"}));
    setup().newNumberForContinuation = 1;
    EXPECT_EQ(listing({"? 1", LongPrint, "? 3"}),
              std::vector<std::string>({"   1  ? 1", first, "   3 " + second, "   4  ? 3"}));
}

// The literals of a statement in order, without their delimiters, and its
// other characters without blanks and '+' (the joins a break adds).
struct Meaning {
    std::string literals, rest;
    bool operator==(const Meaning&) const = default;
};

Meaning meaningOf(std::string_view statement) {
    Meaning m;
    for (std::size_t i = 0; i < statement.size(); ++i) {
        const char c = statement[i];
        if (c == '"' || c == '\'' || c == '[') {
            const std::size_t close = statement.find(c == '[' ? ']' : c, i + 1);
            m.literals += statement.substr(i + 1, close - i - 1);
            i = close;
        } else if (c != ' ' && c != '+') {
            m.rest += c;
        }
    }
    return m;
}

// Every literal that the line opens it also closes.
bool literalsClosed(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '"' && c != '\'' && c != '[') continue;
        i = line.find(c == '[' ? ']' : c, i + 1);
        if (i == std::string_view::npos) return false;
    }
    return true;
}

// The logical lines of a program file, read as dBASE reads them: each
// physical line trimmed, a ';' at its end joining the next with a blank.
std::vector<std::string> logicalLines(const std::vector<std::string>& physical) {
    std::vector<std::string> logical;
    std::string pending;
    for (const std::string& raw : physical) {
        const std::size_t first = raw.find_first_not_of(' ');
        std::string line = first == std::string::npos ? "" : raw.substr(first);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty() && line.back() == ';') {
            pending += line.substr(0, line.size() - 1) + " ";
            continue;
        }
        logical.push_back(pending + line);
        pending.clear();
    }
    return logical;
}

TEST_F(SplitTest, GeneratedProgramKeepsEveryStatementAndLiteral) {
    options().diagramming = 0;  // a program file without diagram characters
    const std::vector<std::string> source = {
        "? \"The quick brown fox jumps over the lazy dog, again and again and again\"",
        "? 'It is a long way to Tipperary, it is a long way to go' + \"and more text follows\"",
        "x = [bracketed text that goes on and on and on, well past the width]",
        "REPLACE name WITH \"A\", city WITH \"B\", street WITH \"Some very long street name here\"",
        "@ 10, 5 SAY \"Customer name:\" GET m_name PICTURE \"@!\" VALID .NOT. EMPTY(m_name)",
    };
    std::vector<std::string> program = {"DO WHILE .T.", "IF x"};
    program.insert(program.end(), source.begin(), source.end());
    program.insert(program.end(), {"ENDIF", "ENDDO"});
    for (int width : {30, 40, 55}) {
        toFiles(width);
        const std::vector<std::string> lines = listing(program);
        for (const std::string& line : lines) {
            EXPECT_LE(int(line.size()), width - 1) << width << ": " << line;
            EXPECT_TRUE(literalsClosed(line)) << width << ": " << line;
        }
        const std::vector<std::string> statements = logicalLines(lines);
        ASSERT_EQ(statements.size(), program.size()) << width;
        for (std::size_t i = 0; i < source.size(); ++i)
            EXPECT_EQ(meaningOf(statements[i + 2]), meaningOf(source[i])) << width << ": " << statements[i + 2];
    }
}

TEST_F(SplitTest, SplittingAlwaysEnds) {
    // Every width and margin against texts that offer no good break: each
    // round must shorten the rest, so there are never more lines than characters.
    const std::vector<std::string> texts = {
        As(200), "* " + As(200), "+ \"" + As(200), "* * * * * * * * * * * * * * * * * * * * * * * * * * * * *",
        "\"" + As(50) + "\" + '" + Bs(50) + "' + [" + As(50) + "]", "? \"a b c d e f g h i j k l m n o p q r s t u v\"",
    };
    s.run.CommandLineMode = true;
    for (const std::string& text : texts) {
        for (int width = 1; width <= 40; ++width) {
            for (int indent = 0; indent <= 40; indent += 3) {
                s.layout.ListingWidth = width;
                s.run.PageLineCount = 0;
                s.line.FirstWord = text.substr(0, 1) == "*" ? "*" : "?";
                splitLongLine(s, indent, text);
                EXPECT_LE(s.run.PageLineCount, int(text.size())) << width << "/" << indent << ": " << text;
            }
        }
    }
}

// The same line in UTF-8 and in code page 850 (where each of its accented
// letters is one byte, and a break character as every byte from 127 is):
// listed alike, character for character.
class Utf8SplitTest : public SplitTest {
protected:
    std::vector<std::string> listedIn(Codepage page, const std::vector<std::string>& utf8Source) {
        std::vector<std::string> source;
        for (const std::string& line : utf8Source) {
            std::string bytes;
            if (page == Codepage::Utf8) {
                bytes = line;
            } else {
                std::u32string characters;
                decodeText(Codepage::Utf8, line, characters);
                for (char32_t c : characters)
                    for (int b = 0; b < 256; ++b)
                        if ((*codepageChars(page))[std::size_t(b)] == c) {
                            bytes += char(b);
                            break;
                        }
            }
            source.push_back(bytes);
        }
        useSourceCodepage(s, page);
        std::vector<std::string> lines = listing(source);
        for (std::string& line : lines) {
            std::string utf8;
            appendTextAsUtf8(page, line, utf8);
            line = utf8;
        }
        return lines;
    }
};

TEST_F(Utf8SplitTest, ALongUtf8LineSplitsBetweenCharactersAsAnOemLineDoes) {
    toFiles(40);
    const std::vector<std::string> source = {
        "? \"Atenção, número inválido: ação, coração, informação, região\"",
        "* Comentário com acentuação em português, que é longo demais",
        "x = \"ééééééééééééééééééééééééééééééééééééééééééééééééé\""};
    const std::vector<std::string> utf8 = listedIn(Codepage::Utf8, source);
    EXPECT_EQ(utf8, listedIn(Codepage::Cp850, source));
    const std::string es31 = "ééééééééééééééééééééééééééééééé", es18 = "éééééééééééééééééé";
    EXPECT_EQ(utf8, std::vector<std::string>({" ? \"Atenção, número inválido: ação,\";",
                                              " + \" coração, informação, região\"",
                                              " * Comentário com acentuação em;",
                                              " *  português, que é longo demais",
                                              " x = \"" + es31 + "\";",
                                              " + \"" + es18 + "\""}));
    for (const std::string& line : utf8) EXPECT_LE(utf8Length(line), 39u) << line;
}

TEST_F(Utf8SplitTest, TruncationCountsCharacters) {
    toFiles(40);
    setup().truncateLongLines = 1;
    const std::vector<std::string> source = {"? \"Число слишком большое, проверьте сумму счёта\""};
    const std::vector<std::string> utf8 = listedIn(Codepage::Utf8, source);
    EXPECT_EQ(utf8, listedIn(Codepage::Cp866, source));
    ASSERT_EQ(utf8.size(), 1u);
    EXPECT_EQ(utf8[0], " ? \"Число слишком большое, проверьте су");
}

}  // namespace
}  // namespace tarvo
