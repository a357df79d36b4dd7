// First contact with both programs: --help and --version on standard output
// with exit 0, an unknown option on standard error with exit 2 for tarvo,
// while yesno takes any other first argument as its question.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

struct Case {
    const char* what;
    const char* program;
    std::vector<std::string> arguments;
    std::string input;
    int exitCode;
    std::string outPattern;  // a regular expression for the whole of standard output
    std::string errPattern;  // the same for standard error
};

const std::string TarvoUsage =
    R"(Usage: tarvo \[--OPTION\[=VALUE\]\]\.\.\. \[FILE \[WORD\]\]\n       tarvo C\nTry 'tarvo --help' for more information\.\n)";

TEST(HelpAndVersion, AnswerOnTheRightStreamWithTheRightExitCode) {
    const Case cases[] = {
        {"tarvo --help", TARVO_BINARY, {"--help"}, "", 0, "Usage: tarvo [^]*See tarvo\\(1\\)[^]*\n", ""},
        {"--help wins over the classic parameters", TARVO_BINARY, {"--help", "MAIN", "XM"}, "", 0,
         "Usage: tarvo [^]*", ""},
        {"tarvo --version", TARVO_BINARY, {"--version"}, "", 0, "tarvo [0-9]+\\.[0-9]+\n", ""},
        {"an unknown option", TARVO_BINARY, {"--colour", "MAIN", "XM"}, "", 2, "",
         "tarvo: unrecognized option '--colour'\n" + TarvoUsage},
        {"a bad value", TARVO_BINARY, {"--dialect=cobol"}, "", 2, "",
         "tarvo: invalid value 'cobol' for --dialect\n" + TarvoUsage},
        {"yesno --help", YESNO_BINARY, {"--help"}, "", 0, "Usage: yesno \\[QUESTION\\]\n[^]*Exit status[^]*", ""},
        {"yesno --version", YESNO_BINARY, {"--version"}, "", 0, "yesno [0-9]+\\.[0-9]+\n", ""},
        {"yesno asks any other question", YESNO_BINARY, {"--colour? "}, "n", 1, "--colour\\? N\r\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunSettings settings;
        settings.input = c.input;
        const RunResult r = runProgram(c.program, c.arguments, fixturesDirectory(), settings);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(std::regex_match(r.out, std::regex(c.outPattern))) << r.out;
        EXPECT_TRUE(std::regex_match(r.err, std::regex(c.errPattern))) << r.err;
    }
}

// What a new user looks for in tarvo --help: the option word's letters, the
// long options, the exit codes and the environment variables.
TEST(HelpAndVersion, TarvoHelpCoversTheCommandLine) {
    const RunResult r = runProgram(TARVO_BINARY, {"--help"}, fixturesDirectory());
    for (const char* text :
         {"D diagrams", "L line numbers", "C controls only", "E errors only", "X cross-reference",
          "M follow modules", "W word fix-up", "Y your reserved words", "S screen", "P printer",
          "F one program file per module", "O one print-style file", "(NAME)", "=PROC/", "-10/", "+20/",
          "--dialect=", "--codepage=", "--codepage-fallback=", "--output-encoding=", "--diagnostics=",
          "--fail-on=", "--html=", "--call-graph=", "--project=", "--help", "--version", "Exit status:",
          "  0 ", "  2 ", "  11 ", "  130 ", "TARVO_LPT1", "TARVO_LPT3", "NO_COLOR"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

}  // namespace
}  // namespace tarvo::e2e
