// Hostile and broken input through the real program in command-line mode:
// huge files, odd bytes and programs at and beyond every table limit. What
// must hold: the run ends in time with exit code 0, memory stays small, and
// the listing says what the source says. The big files are generated into
// the run's temporary directory, never kept in the source tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <string>

#include "e2e/fault_run_helpers.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

// The child's memory may not grow with the size of a line or a module.
constexpr long MemoryLimitKb = 64 * 1024;

// Writes a file piece by piece, so that a big one never sits in memory.
void writeGenerated(const FixtureRun& dir, const std::string& name,
                    const std::function<void(std::ofstream&)>& generate) {
    std::ofstream out(dir.path() + "/" + name, std::ios::binary);
    generate(out);
}

TEST(InputLimits, PhysicalLineOf50MegabytesIsCutNotHeld) {
    FixtureRun dir;
    writeGenerated(dir, "BIG.PRG", [](std::ofstream& out) {
        out << "x = 1\r\n? 'before'\r\nSTORE 1 TO ";
        const std::string chunk(1 << 20, 'a');
        for (int mb = 0; mb < 50; ++mb) out << chunk;
        out << "\r\n? 'after'\r\nRETURN\r\n";
    });
    const RunResult r = dir.run({"BIG.PRG", "XLF"}, withTimeout(120));
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_LT(r.peakRssKb, MemoryLimitKb);
    const std::string listing = dir.read("BIG.FLO");
    EXPECT_TRUE(crLfLines(listing));
    // The long line counts once and keeps its first 255 characters; the lines
    // after it are read on.
    EXPECT_NE(listing.find("   4  ? 'after'\r\n"), std::string::npos) << listing.substr(0, 2000);
    EXPECT_LT(listing.size(), 4000u);
    EXPECT_NE(dir.read("BIG.XRF").find("=3"), std::string::npos);
}

TEST(InputLimits, ModuleOfTwoMillionLinesCountsEveryLine) {
    FixtureRun dir;
    writeGenerated(dir, "LONG.PRG", [](std::ofstream& out) {
        out << "IF total > 0\r\n";
        // The 1,999,998 lines between, in 18 chunks of 111,111.
        std::string chunk;
        for (int n = 0; n < 111'111; ++n) chunk += "total = total + 1\r\n";
        for (int n = 0; n < 18; ++n) out << chunk;
        out << "ENDDO\r\n";
    });
    const RunResult r = dir.run({"LONG.PRG", "E"}, withTimeout(180));
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_LT(r.peakRssKb, MemoryLimitKb);
    // Line numbers do not wrap at 16 bits.
    EXPECT_NE(r.out.find("Line 2000000: ENDDO without DO WHILE"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Open IF from line 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[End of program -- Tarvo found 2 errors]"), std::string::npos) << r.out;
}

// One byte pattern per case, listed to a program file (F) that is compared.
TEST(InputLimits, OddBytesAreReadAsTheirLineRulesSay) {
    std::string garbage;
    uint32_t state = 12345;
    for (int i = 0; i < 200'000; ++i) {
        state = state * 1103515245u + 12345u;
        const char c = char(state >> 24);
        garbage += c == 26 ? 'z' : c;  // no Ctrl-Z: all of it is read
    }
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> listed;     // lines the listing holds, in order
        std::vector<std::string> notListed;  // texts it must not hold
    } cases[] = {
        {"CR-only line ends", "IF x\r? 1\rENDIF\r", {"\xDA" "IF x\r\n", "? 1\r\n", "\xC0" "ENDIF\r\n"}, {"&&"}},
        {"LF-only line ends", "IF x\n? 1\nENDIF", {"\xDA" "IF x\r\n", "? 1\r\n", "\xC0" "ENDIF\r\n"}, {"&&"}},
        {"Ctrl-Z in the middle", lines({"? 'one'", "\x1a? 'two'", "? 'three'"}), {"? 'one'\r\n"}, {"two", "three"}},
        {"NUL bytes", std::string("? 'a\0b'\r\nx\0 = 1\r\n", 17), {std::string("? 'a\0b'\r\n", 9)}, {}},
        {"empty file", "", {}, {"?"}},
        {"only line ends", "\r\n\r\n\r\r\n\n", {}, {"?"}},
        {"binary garbage", garbage, {}, {}},
        {"literal open at the line end", lines({"? 'open", "? [open", "x = 1"}), {"? 'open\r\n", "? [open\r\n", "x = 1\r\n"}, {}},
        // The ';' of the last line becomes a blank, as on any other line.
        {"';' on the last line", "? 1 +;", {"? 1 + \r\n"}, {}},
        {"';' then the end of the file", "? 1 +;\r\n", {"? 1 + \r\n"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureRun dir;
        dir.write("ODD.PRG", c.source);
        const RunResult r = dir.run({"ODD.PRG", "XF"});
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        ASSERT_TRUE(dir.exists("ODD.FLO"));
        const std::string listing = dir.read("ODD.FLO");
        EXPECT_TRUE(crLfLines(listing));
        size_t from = 0;
        for (const std::string& line : c.listed) {
            const size_t at = listing.find(line, from);
            EXPECT_NE(at, std::string::npos) << "not listed in order: " << line << "\n" << listing;
            if (at != std::string::npos) from = at + line.size();
        }
        for (const std::string& text : c.notListed) EXPECT_EQ(listing.find(text), std::string::npos) << listing;
        EXPECT_EQ(dir.read("ODD.PRG"), c.source) << "the source was changed";
    }
}

TEST(InputLimits, LinesAroundTheLengthLimit) {
    // A physical line counts up to its 255th character, and tokenising a
    // line of 255 characters drops the last: the name at the end of each
    // line shows what was read.
    FixtureRun dir;
    std::string source;
    for (const auto& [length, name] : {std::pair{254, "KEEPA"}, {255, "KEEPB"}, {256, "KEEPC"}})
        source += "? 1" + std::string(size_t(length - 9), ' ') + " " + name + "\r\n";
    dir.write("EDGE.PRG", source);
    const RunResult r = dir.run({"EDGE.PRG", "X"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string xref = r.out.substr(std::min(r.out.find("VARIABLES CROSS-REFERENCE"), r.out.size()));
    std::transform(xref.begin(), xref.end(), xref.begin(), [](char c) { return char(std::tolower(c)); });
    EXPECT_NE(xref.find("keepa:           1"), std::string::npos) << xref;
    EXPECT_NE(xref.find("keep:            2"), std::string::npos) << xref;
    EXPECT_NE(xref.find("kee:             3"), std::string::npos) << xref;
}

TEST(InputLimits, TablesFillUpSilently) {
    FixtureRun dir;
    // 320 called modules: the table holds the main program and 299 of them.
    std::string main;
    for (int n = 1; n <= 320; ++n) {
        main += "DO M" + std::to_string(n) + "\r\n";
        dir.write("M" + std::to_string(n) + ".PRG", "? " + std::to_string(n) + "\r\n");
    }
    dir.write("MAIN.PRG", main);
    const RunResult r = dir.run({"MAIN.PRG", "M"}, withTimeout(60));
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(occurrences(r.out, "\u25A0 Module "), 300);
    EXPECT_NE(r.out.find("\u25A0 Module M299.PRG\n"), std::string::npos);
    EXPECT_EQ(r.out.find("M300.PRG"), std::string::npos);
    EXPECT_EQ(r.out.find("not found"), std::string::npos);
}

TEST(InputLimits, ProceduresBeyondTheTableAreReportedAsMissingModules) {
    // 250 procedures: the first 200 are known, so only calls of the other 50
    // are reported as modules not found.
    FixtureRun dir;
    std::string main;
    for (int n = 1; n <= 250; ++n) main += "DO P" + std::to_string(n) + "\r\n";
    main += "RETURN\r\n";
    for (int n = 1; n <= 250; ++n) main += "PROCEDURE P" + std::to_string(n) + "\r\nRETURN\r\n";
    dir.write("MAIN.PRG", main);
    const RunResult r = dir.run({"MAIN.PRG", "XM"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(occurrences(r.out, "not found--possibly a procedure"), 50);
    EXPECT_NE(r.out.find("Module P201.PRG not found"), std::string::npos);
    EXPECT_EQ(r.out.find("Module P200.PRG not found"), std::string::npos);
}

TEST(InputLimits, ModulesCallingThemselvesOrEachOtherAreReadOnce) {
    FixtureRun dir;
    dir.write("MAIN.PRG", lines({"DO MAIN", "DO A", "RETURN"}));
    dir.write("A.PRG", lines({"DO B", "DO A"}));
    dir.write("B.PRG", lines({"DO A", "DO MAIN"}));
    const RunResult r = dir.run({"MAIN.PRG", "XM"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(occurrences(r.out, "\u25A0 Module "), 3) << r.out;
    EXPECT_EQ(occurrences(r.out, "[End of program -- Tarvo found no errors]"), 3) << r.out;
}

TEST(InputLimits, LongNamesAreCutToTheirFields) {
    FixtureRun dir;
    const std::string longName(50, 'N');
    dir.write("MAIN.PRG", lines({"DO " + longName, "DO ABCDEFGHIJKLMNOP", "STORE 1 TO " + std::string(30, 'V'),
                                 "RETURN", "PROCEDURE ABCDEFGHIJKLMNOP", "RETURN"}));
    const RunResult r = dir.run({"MAIN.PRG", "XM"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A module name holds 40 characters, a procedure or variable name 10.
    EXPECT_NE(r.out.find("Module " + std::string(40, 'N') + " not found"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Module " + std::string(41, 'N')), std::string::npos);
    EXPECT_EQ(r.out.find("ABCDEFGHIJKLMNOP.PRG not found"), std::string::npos) << "a known procedure";
    EXPECT_NE(r.out.find(std::string(10, 'V') + ":"), std::string::npos) << r.out;
}

TEST(InputLimits, DeepNestingAndManyCaseClausesBalance) {
    FixtureRun dir;
    static const char* const open[] = {"DO WHILE i < 3", "IF x", "DO CASE", "FOR i = 1 TO 2", "SCAN"};
    static const char* const close[] = {"ENDDO", "ENDIF", "ENDCASE", "NEXT", "ENDSCAN"};
    std::string deep;
    for (int level = 0; level < 24; ++level) {
        deep += std::string(open[level % 5]) + "\r\n";
        if (level % 5 == 2) deep += "CASE x = " + std::to_string(level) + "\r\n";
    }
    deep += "? x\r\n";
    for (int level = 23; level >= 0; --level) deep += std::string(close[level % 5]) + "\r\n";
    dir.write("DEEP.PRG", deep);

    std::string cases = "DO CASE\r\n";
    for (int n = 1; n <= 150; ++n) cases += "CASE c = " + std::to_string(n) + "\r\n   ? " + std::to_string(n) + "\r\n";
    cases += "OTHERWISE\r\n   ? 0\r\nENDCASE\r\n";
    dir.write("CASES.PRG", cases);

    for (const std::string stem : {"DEEP", "CASES"}) {
        SCOPED_TRACE(stem);
        for (const std::string options : {"X", "E", "O", "F"}) {
            const RunResult r = dir.run({stem + ".PRG", options});
            ASSERT_FALSE(r.timedOut);
            EXPECT_EQ(r.exitCode, 0) << options << r.err;
            // The screen and the print-style file end each module with the
            // summary; a program file has no summary and no message.
            if (options == "O")
                EXPECT_NE(dir.read(stem + ".PRN").find("Tarvo found no errors"), std::string::npos);
            else if (options == "F")
                EXPECT_EQ(dir.read(stem + ".FLO").find("&& Line "), std::string::npos);
            else
                EXPECT_NE(r.out.find("Tarvo found no errors"), std::string::npos) << options << r.out;
        }
        EXPECT_TRUE(crLfLines(dir.read(stem + ".FLO")));
    }
}

TEST(InputLimits, MalformedOptionWordsAreSkipped) {
    FixtureRun dir;
    dir.write("MAIN.PRG", lines({"x = 1", "RETURN"}));
    for (const std::string& word : {std::string(""), std::string(5000, 'X'), std::string("-99999999999/"),
                                   std::string("+-1/"), std::string("=/"), std::string("()"), std::string("\x01\xff\x7f"),
                                   std::string("X=MAIN/-5/+2/")}) {
        SCOPED_TRACE(word.substr(0, 20));
        const RunResult r = dir.run({"MAIN", word});
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("[END OF ANALYSIS]"), std::string::npos) << r.out;
    }
}

// An argument without its closing character is empty (the rest of the word
// is read as options). Storing it once passed a null pointer to memcpy,
// which the sanitizer build stopped at.
TEST(InputLimits, UnclosedOptionArgumentsAreEmpty) {
    FixtureRun dir;
    dir.write("MAIN.PRG", lines({"x = 1", "RETURN"}));
    for (const char* word : {"(", "((((", "=", "=x", "X(", "-", "+"}) {
        SCOPED_TRACE(word);
        const RunResult r = dir.run({"MAIN", word});
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    }
}

TEST(InputLimits, DirectoriesWhereFilesBelongAreNotFound) {
    FixtureRun dir;
    dir.write("MAIN.PRG", lines({"DO SUBDIR", "x = 1"}));
    for (const char* folder : {"SUBDIR.PRG", "MODULES", "RESERVED", "D.PRG"}) dir.write(std::string(folder) + "/keep", "");
    const RunResult r = dir.run({"MAIN", "XM"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("Module SUBDIR.PRG not found--possibly a procedure"), std::string::npos) << r.out;

    // The input file itself: a directory gives a pattern, which a batch run
    // cannot ask about.
    const RunResult d = dir.run({"D.PRG", "X"});
    EXPECT_EQ(d.exitCode, 11) << d.out;
    EXPECT_EQ(d.out, "D.PRG/*.* not found.\n");
}

// A file that exists but cannot be read ends the program with the fault
// report and the host's error number, wherever it is met.
TEST(InputLimits, UnreadableFilesEndWithTheFaultReport) {
    for (const char* locked : {"MAIN.PRG", "SUB.PRG", "MODULES", "RESERVED"}) {
        SCOPED_TRACE(locked);
        FixtureRun dir;
        dir.write("MAIN.PRG", lines({"DO SUB", "x = 1"}));
        dir.write("SUB.PRG", lines({"y = 1"}));
        dir.write("MODULES", lines({"SUB"}));
        dir.write("RESERVED", lines({"ZZZ"}));
        makeUnreadable(dir, locked);
        makeReadOnly(dir);
        const RunResult r = dir.run({"MAIN", "XM"}, asUser());
        if (!started(r)) GTEST_SKIP() << "the program cannot be started as another user";
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, EACCES) << r.out;
        EXPECT_EQ(occurrences(r.out, std::string(FaultReportStart) + std::to_string(EACCES) + " at "), 1) << r.out;
        EXPECT_NE(r.out.find("Thanks!\n"), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace tarvo::e2e
