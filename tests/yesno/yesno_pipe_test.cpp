// yesno with its keys coming through a pipe: the question, the keys it ignores,
// the exact bytes of the answer and the exit codes, and the end of the input
// before any answer.
#include <gtest/gtest.h>

#include "yesno/child_process.h"

namespace yesno_test {
namespace {

struct PipeCase {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string output;
    int exitCode;
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.what; }

class YesnoPipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(YesnoPipe, WritesTheAnswerAndExitsWithItsCode) {
    const PipeCase& c = GetParam();
    Outcome outcome = runOnPipe(c.args, c.input);
    ASSERT_FALSE(outcome.timedOut) << c.what;
    ASSERT_TRUE(outcome.exited) << c.what << " ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.output, c.output) << c.what;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.what;
}

const std::string YesLine = "Y\r\r\n", NoLine = "N\r\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, YesnoPipe,
    ::testing::Values(
        PipeCase{"lower-case y", {"Go on? "}, "y", "Go on? " + YesLine, 0},
        PipeCase{"lower-case n", {"Go on? "}, "n", "Go on? " + NoLine, 1},
        PipeCase{"upper-case Y", {"Go on? "}, "Y", "Go on? " + YesLine, 0},
        PipeCase{"upper-case N", {"Go on? "}, "N", "Go on? " + NoLine, 1},
        PipeCase{"other keys are ignored silently", {"Go on? "}, "x7 \r\n\x1b[Ay", "Go on? " + YesLine, 0},
        PipeCase{"control keys and high bytes are no answer", {"Q"}, std::string("\x19\x0e\xd9\xee\0n", 6), "Q" + NoLine, 1},
        PipeCase{"the first answer counts", {"Q"}, "ny", "Q" + NoLine, 1},
        PipeCase{"without a question only the answer", {}, "zn", NoLine, 1},
        PipeCase{"only the first argument is the question", {"Delete?", "all", "files"}, "y", "Delete?" + YesLine, 0},
        PipeCase{"an empty question", {""}, "y", YesLine, 0},
        PipeCase{"quotes and backslashes are the question's own", {"say \"hi\" \\ "}, "y", "say \"hi\" \\ " + YesLine, 0},
        PipeCase{"end of input before any key", {"Go on? "}, "", "Go on? ", 2},
        PipeCase{"end of input after keys that are no answer", {"Go on? "}, "what?", "Go on? ", 2},
        PipeCase{"no question and no answer", {}, "", "", 2}),
    [](const ::testing::TestParamInfo<PipeCase>& info) { return "case" + std::to_string(info.index); });

TEST(YesnoInput, EmptyStandardInputFromDevNullEndsWithoutAnswer) {
    // The shell's `yesno Q </dev/null`: the same as a pipe that closes at once.
    Outcome outcome = runOnPipe({"Q"}, "");
    EXPECT_EQ(outcome.output, "Q");
    EXPECT_EQ(outcome.exitCode, 2);
}

}  // namespace
}  // namespace yesno_test
