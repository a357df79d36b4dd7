// yesno on a pseudo-terminal: keys are read without echo and without waiting
// for a line end, the escape sequences of cursor and function keys and Alt
// combinations are no answer, and the terminal's modes come back afterwards,
// also when the prompt is interrupted with Ctrl-C.
#include <csignal>
#include <termios.h>

#include <gtest/gtest.h>

#include "yesno/child_process.h"

namespace yesno_test {
namespace {

constexpr unsigned CookedModes = ICANON | ECHO | ISIG;

TEST(YesnoTerminal, IgnoresOtherKeysWithoutEchoAndAnswersYes) {
    TerminalRun run({"Continue? "});
    ASSERT_TRUE(run.waitForOutput("Continue? "));
    run.type("x7");
    run.type("y");
    Outcome outcome = run.finish();
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output, "Continue? Y\r\r\n");
    EXPECT_EQ(run.localModes() & CookedModes, run.initialLocalModes() & CookedModes);
}

TEST(YesnoTerminal, AnswersNoWithoutALineEnd) {
    TerminalRun run({"Delete? "});
    ASSERT_TRUE(run.waitForOutput("Delete? "));
    run.type("n");
    Outcome outcome = run.finish();
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.output, "Delete? N\r\r\n");
}

TEST(YesnoTerminal, KeySequencesAreNoAnswer) {
    // Up arrow, F1, Shift-F6, Alt-y and Alt-N, then n.
    TerminalRun run({"Q"});
    ASSERT_TRUE(run.waitForOutput("Q"));
    run.type("\x1b[A\x1bOP\x1b[17;2~\x1by\x1bN");
    run.type("n");
    Outcome outcome = run.finish();
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.output, "QN\r\r\n");
}

TEST(YesnoTerminal, CtrlCEndsThePromptAndGivesTheTerminalBack) {
    TerminalRun run({"Go? "});
    ASSERT_TRUE(run.waitForOutput("Go? "));
    EXPECT_EQ(run.localModes() & (ICANON | ECHO), 0u) << "raw mode while waiting";
    run.type("\x03");
    Outcome outcome = run.finish();
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_EQ(outcome.signal, SIGINT);
    EXPECT_EQ(outcome.output, "Go? ");
    EXPECT_EQ(run.localModes() & CookedModes, run.initialLocalModes() & CookedModes);
}

}  // namespace
}  // namespace yesno_test
