// --diagnostics=gnu through the real binary: every listing message as a
// line that editors parse with the $gcc problem matcher's expression, at the
// physical line and column (tabs to the next multiple of 8) of the statement;
// a structure left open at its opening statement with a note where the
// module ends; the exit status; nothing written to files.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

// The $gcc problem matcher's expression (VS Code), as editors apply it.
const std::regex GccLine(R"(^(.*):(\d+):(\d+):\s+(?:fatal\s+)?(warning|error|note):\s+(.*)$)");

// Each line of output matched and rewritten as "file:line:column: level: message".
std::vector<std::string> parsedLines(const std::string& out) {
    // Splits the output at each newline and matches every whole line against GccLine. A line that
    // does not match is kept with an "UNPARSED " prefix instead of being dropped, so any stray
    // text (such as a listing line) breaks the comparison and shows up in the failure message.
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, GccLine)) {
            // Going on here keeps one entry per output line, so the count of entries still equals
            // the count of lines printed.
            lines.push_back("UNPARSED " + line);
            continue;
        }
        // Rebuilding the line from the groups drops an optional "fatal " and reduces the blanks
        // after each colon to one. The expected strings can then be written in one spacing:
        // "T.PRG:2:1:  fatal error:  x" compares equal to "T.PRG:2:1: error: x".
        lines.push_back(m[1].str() + ":" + m[2].str() + ":" + m[3].str() + ": " + m[4].str() + ": " + m[5].str());
    }
    return lines;
}

// One row of the parameterised test. name becomes the test's name, so it must be unique and usable
// as a gtest name. program is written as T.PRG. expected holds the parsed lines in output order,
// and an empty vector means the run printed no line at all.
struct ProgramCase {
    const char* name;
    const char* program;  // T.PRG
    std::vector<std::string> expected;
};

class GnuDiagnostics : public ::testing::TestWithParam<ProgramCase> {};

// Runs the program with the word "M" (follow modules in tarvo --help) and compares every output
// line.
TEST_P(GnuDiagnostics, EveryMessageAtItsStatement) {
    const ProgramCase& c = GetParam();
    FixtureRun dir;
    dir.write("T.PRG", c.program);
    const RunResult result = dir.run({"--diagnostics=gnu", "T.PRG", "M"});
    // The raw output is printed on failure because the parsed form hides the original spacing and
    // any "fatal".
    EXPECT_EQ(parsedLines(result.out), c.expected) << result.out;
    // Diagnostics go to standard output only, so anything on standard error fails the test.
    EXPECT_EQ(result.err, "");
    // dir.files() must list only the source, so a listing, a partial file or a temporary file left
    // by the run fails here.
    EXPECT_EQ(dir.files(), std::vector<std::string>{"T.PRG"});  // nothing written
}

const ProgramCase Programs[] = {
    {"EmptyDoCase", "DO CASE\nENDCASE\n", {"T.PRG:2:1: error: Empty DO CASE [tarvo-empty-do-case]"}},
    {"DoCaseNotFollowedByCase", "DO CASE\n   x = 1\n   CASE x = 1\nENDCASE\n",
     {"T.PRG:2:4: error: DO CASE not followed by CASE [tarvo-do-case-without-case]"}},
    {"RedundantLoopAndDeadCode", "DO WHILE .T.\n   LOOP\n   x = 1\nENDDO\n",
     {"T.PRG:2:4: warning: Redundant LOOP statement [tarvo-redundant-loop]",
      "T.PRG:3:4: warning: Follows LOOP never executed [tarvo-after-loop]"}},
    {"AfterExit", "DO WHILE .T.\n   EXIT\n   x = 1\nENDDO\n",
     {"T.PRG:3:4: warning: Follows EXIT never executed [tarvo-after-exit]"}},
    {"AfterReturnPastAComment", "RETURN\n* a comment\n  x = 1\n",
     {"T.PRG:3:3: warning: After RETURN never executed [tarvo-after-return]"}},
    {"TabsCountToTheNextMultipleOfEight", "DO WHILE .T.\n\tRETURN\nENDDO\n",
     {"T.PRG:2:9: warning: At most 1 iteration [tarvo-at-most-one-iteration]"}},
    {"BlanksAndATab", "DO WHILE .T.\n  \t RETURN\nENDDO\n",
     {"T.PRG:2:10: warning: At most 1 iteration [tarvo-at-most-one-iteration]"}},
    {"NotWithinALoop", "EXIT\n", {"T.PRG:1:1: error: Not within a DO WHILE [tarvo-not-within-loop]"}},
    {"SetProcedureWithoutTo", "SET PROCEDURE LIB\n",
     {"T.PRG:1:1: error: SET PROC not followed by TO [tarvo-set-procedure-without-to]"}},
    {"SetFormatWithoutTo", "SET FORMAT SCREEN\n",
     {"T.PRG:1:1: error: SET FORM not followed by TO [tarvo-set-format-without-to]"}},
    {"EndifWithoutIf", "ENDIF\n", {"T.PRG:1:1: error: ENDIF without IF or ELSE [tarvo-endif-without-if]"}},
    {"ElseWithoutIf", "ELSE\n", {"T.PRG:1:1: error: ELSE without IF [tarvo-else-without-if]"}},
    {"EnddoWithoutDoWhile", "x = 1\n  ENDDO\n",
     {"T.PRG:2:3: error: ENDDO without DO WHILE [tarvo-enddo-without-do-while]"}},
    {"EndcaseWithoutDoCase", "ENDCASE\n",
     {"T.PRG:1:1: error: ENDCASE without DO CASE [tarvo-endcase-without-do-case]"}},
    {"UnexpectedEndtext", "ENDTEXT\n", {"T.PRG:1:1: error: Unexpected ENDTEXT [tarvo-unexpected-endtext]"}},
    {"NextWithoutFor", "NEXT\n", {"T.PRG:1:1: error: NEXT without FOR [tarvo-next-without-for]"}},
    {"EndscanWithoutScan", "ENDSCAN\n", {"T.PRG:1:1: error: ENDSCAN without SCAN [tarvo-endscan-without-scan]"}},
    {"EndPrintWithoutPrint", "END PRINTJOB\n",
     {"T.PRG:1:1: error: END PRINT without PRINT [tarvo-end-print-without-print]"}},
    {"CaseWithoutDoCase", "CASE x = 1\n",
     {"T.PRG:1:1: error: Missing DO CASE statement [tarvo-case-without-do-case]"}},
    {"ContinuedLinesCountAsTheirPhysicalLines", "x = 1 + ;\n    2 + ;\n    3\nENDIF\n",
     {"T.PRG:4:1: error: ENDIF without IF or ELSE [tarvo-endif-without-if]"}},
    {"OpenStructuresAtTheirOpeningLines",
     "x = 1\n  IF x\n DO WHILE x ;\n   .AND. y\n    DO CASE\n    CASE x\n    FOR i = 1 TO 3\n     SCAN\n      PRINT\n"
     "       TEXT\n",
     {"T.PRG:10:8: error: TEXT is never closed [tarvo-open-text]", "T.PRG:10:1: note: the module ends here",
      "T.PRG:9:7: error: PRINTJOB is never closed [tarvo-open-print]", "T.PRG:10:1: note: the module ends here",
      "T.PRG:8:6: error: SCAN is never closed [tarvo-open-scan]", "T.PRG:10:1: note: the module ends here",
      "T.PRG:7:5: error: FOR is never closed [tarvo-open-for]", "T.PRG:10:1: note: the module ends here",
      "T.PRG:5:5: error: DO CASE is never closed [tarvo-open-case]", "T.PRG:10:1: note: the module ends here",
      "T.PRG:3:2: error: DO WHILE is never closed [tarvo-open-while]", "T.PRG:10:1: note: the module ends here",
      "T.PRG:2:3: error: IF is never closed [tarvo-open-if]", "T.PRG:10:1: note: the module ends here"}},
    {"CalledModuleNotFound", "x = 1\n   DO NOWHERE WITH x\n",
     {"T.PRG:2:4: warning: Module NOWHERE.PRG not found--possibly a procedure [tarvo-module-not-found]"}},
    {"ACalledProcedureIsNoFinding", "DO SHOW\nPROCEDURE SHOW\n? 1\n", {}},
};

// The lambda turns each row's name into the test name, e.g.
// Rules/GnuDiagnostics.EveryMessageAtItsStatement/EmptyDoCase.
INSTANTIATE_TEST_SUITE_P(Rules, GnuDiagnostics, ::testing::ValuesIn(Programs),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

// Output comes module by module in the run's module order. Within a module, findings come in
// statement order and are then followed by its open structures, innermost first, each with its
// note. The never-called warning comes after all modules.
TEST(GnuDiagnosticsRun, TheExamplesModuleByModuleWithTheirExitStatus) {
    FixtureRun dir("examples_xm");
    const RunResult result = dir.run({"--diagnostics=gnu", "MAIN.PRG", "XM"});
    const std::vector<std::string> expected = {
        "BACKUP.PRG:7:1: error: DO WHILE is never closed [tarvo-open-while]",
        "BACKUP.PRG:16:1: note: the module ends here",
        "CUSTOMER.PRG:61:1: warning: After RETURN never executed [tarvo-after-return]",
        "REPORTS.PRG:54:4: error: ENDDO without DO WHILE [tarvo-enddo-without-do-while]",
        "REPORTS.PRG:57:1: error: ENDCASE without DO CASE [tarvo-endcase-without-do-case]",
        "REPORTS.PRG:49:7: error: IF is never closed [tarvo-open-if]",
        "REPORTS.PRG:58:1: note: the module ends here",
        "REPORTS.PRG:44:4: error: DO WHILE is never closed [tarvo-open-while]",
        "REPORTS.PRG:58:1: note: the module ends here",
        "REPORTS.PRG:13:1: error: DO CASE is never closed [tarvo-open-case]",
        "REPORTS.PRG:58:1: note: the module ends here",
        "MAIN.PRG:41:10: warning: Module PURGE.PRG not found--possibly a procedure [tarvo-module-not-found]",
        // Only the module list names it: no call reaches it.
        "BACKUP.PRG:1:1: warning: Routine BACKUP.PRG is never called [tarvo-never-called]",
    };
    EXPECT_EQ(parsedLines(result.out), expected) << result.out;
    // Errors are present, so the status is 1 without any --fail-on.
    EXPECT_EQ(result.exitCode, 1);
    // A second run in the same directory must print the same bytes, so the first run must leave
    // nothing behind that changes the second.
    EXPECT_EQ(dir.run({"--diagnostics=gnu", "MAIN.PRG", "XM"}).out, result.out);  // the same again
}

TEST(GnuDiagnosticsRun, RoutinesThatNoCallReachesAreWarningsAfterThePass) {
    FixtureRun dir;
    // A handler named by SET KEY is an entry point, not a never-called routine.
    dir.write("MAIN.PRG", "DO Used\nSET KEY 28 TO Helpkey\nRETURN\nPROCEDURE Used\nRETURN\n"
                          "PROCEDURE Unused\nRETURN\nPROCEDURE Helpkey\nRETURN\n");
    const RunResult result = dir.run({"--diagnostics=gnu", "MAIN.PRG", "M"});
    EXPECT_EQ(parsedLines(result.out),
              std::vector<std::string>{
                  "MAIN.PRG:6:1: warning: Routine UNUSED(MAIN.PRG) is never called [tarvo-never-called]"})
        << result.out;
    // A never-called routine is only a warning, so the status stays 0 until --fail-on=warning
    // turns it into 1.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(dir.run({"--diagnostics=gnu", "--fail-on=warning", "MAIN.PRG", "M"}).exitCode, 1);

    // DO (cProc) names its target by an expression the analysis cannot resolve, so the same
    // warning gains the "unresolved calls may reach it" remark. Only that line's presence is
    // checked, not the whole output.
    dir.write("MAIN.PRG", "DO Used\nDO (cProc)\nRETURN\nPROCEDURE Used\nRETURN\nPROCEDURE Unused\nRETURN\n");
    const std::string unresolved = dir.run({"--diagnostics=gnu", "MAIN.PRG", "M"}).out;
    EXPECT_NE(unresolved.find("MAIN.PRG:6:1: warning: Routine UNUSED(MAIN.PRG) is never called (unresolved calls "
                              "may reach it) [tarvo-never-called]"),
              std::string::npos)
        << unresolved;
}

// The file on disk is src/Main.prg, but the command names src/main.prg. The run still reaches
// helper.prg through its DO Helper, and reports it under the path src/helper.prg. MODULES starts
// with an empty line, so GHOST is found at MODULES:2:1.
TEST(GnuDiagnosticsRun, PathsAsGivenAndModulesOfTheListFile) {
    FixtureRun dir;
    dir.write("src/Main.prg", "DO Helper\n");
    dir.write("src/helper.prg", "ENDIF\n");
    dir.write("MODULES", "\nGHOST\n");
    const RunResult result = dir.run({"--diagnostics=gnu", "src/main.prg", "M"});
    // The module list's names come before the called modules in the module order.
    EXPECT_EQ(parsedLines(result.out),
              (std::vector<std::string>{"MODULES:2:1: warning: Module GHOST.PRG not found--possibly a procedure "
                                        "[tarvo-module-not-found]",
                                        "src/helper.prg:1:1: error: ENDIF without IF or ELSE [tarvo-endif-without-if]"}))
        << result.out;
}

// Status 0 means clean, or warnings alone. Status 1 means errors, or warnings under
// --fail-on=warning. Status 2 covers a missing file, no file argument, or an unknown --diagnostics
// format. "BAD" without an extension still reaches BAD.PRG, since its ENDIF error gives 1, not 2.
TEST(GnuDiagnosticsRun, ExitStatus) {
    FixtureRun dir;
    dir.write("CLEAN.PRG", "x = 1\n");
    dir.write("DEAD.PRG", "RETURN\nx = 1\n");
    dir.write("BAD.PRG", "ENDIF\n");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{"--diagnostics=gnu", "CLEAN.PRG"}, 0},
        {{"--diagnostics=gnu", "DEAD.PRG"}, 0},  // warnings alone
        {{"--diagnostics=gnu", "--fail-on=warning", "DEAD.PRG"}, 1},
        {{"--diagnostics=gnu", "--fail-on=warning", "CLEAN.PRG"}, 0},
        {{"--diagnostics=gnu", "BAD"}, 1},
        {{"--diagnostics=gnu", "MISSING.PRG"}, 2},
        {{"--diagnostics=gnu"}, 2},
        {{"--diagnostics=xml", "BAD.PRG"}, 2},
    };
    for (const Case& c : cases) {
        const RunResult result = dir.run(c.arguments);
        // The last argument names the failing case in the message, since all cases share one loop.
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.back() << "\n" << result.out << result.err;
    }
    // A file that cannot be read prints nothing on standard output and names the file on standard
    // error.
    const RunResult missing = dir.run({"--diagnostics=gnu", "MISSING.PRG"});
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("MISSING.PRG"), std::string::npos);
}

// XMF, XMO and XMP would ask for files or printer output (F, O and P in tarvo --help). Under
// --diagnostics=gnu each still exits 1 for the examples' errors, prints no listing header, and
// leaves the directory's files unchanged.
TEST(GnuDiagnosticsRun, NoListingAndNoFilesWhateverTheWordAsks) {
    FixtureRun dir("examples_xm");
    const std::vector<std::string> before = dir.files();
    for (const char* word : {"XMF", "XMO", "XMP"}) {
        const RunResult result = dir.run({"--diagnostics=gnu", "MAIN.PRG", word});
        EXPECT_EQ(result.exitCode, 1) << word;
        EXPECT_EQ(result.out.find("Tarvo v3.0"), std::string::npos) << word;
        EXPECT_EQ(dir.files(), before) << word;
    }
}

}  // namespace
}  // namespace tarvo::e2e
