// The printer port as a spool, through the real program: a run is one print
// job however many modules and reports it prints, and a printer command that
// fails is a printer that is not ready, whose own error message is shown in
// tarvo's words and never written over the screen.
#include <gtest/gtest.h>

#include <cerrno>

#include "e2e/fault_run_helpers.h"
#include "e2e/menu_terminal.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

const std::string PrinterMessage = "PRINTER NOT READY--Press any key";

RunSettings printerSettings(const std::string& target) {
    RunSettings settings;
    settings.env = {{"TARVO_LPT1", target}};
    return settings;
}

TEST(PrinterPort, ARunIsOnePrintJob) {
    // The example application has several modules, each with a cross-reference,
    // then the global cross-reference, the contents and the reset sequence.
    FixtureRun dir("examples_xm");
    const RunResult toFile = dir.run({"MAIN", "XMP"}, printerSettings(dir.path() + "/file-port.txt"));
    ASSERT_EQ(toFile.exitCode, 0) << toFile.out;
    const RunResult toCommand =
        dir.run({"MAIN", "XMP"}, printerSettings("|echo started >> starts.txt; cat >> command-port.txt"));
    ASSERT_EQ(toCommand.exitCode, 0) << toCommand.out;
    EXPECT_EQ(dir.read("starts.txt"), "started\n");
    const std::string printed = dir.read("command-port.txt");
    EXPECT_EQ(printed, dir.read("file-port.txt"));
    EXPECT_GT(occurrences(printed, "\f"), 3) << "pages of several modules";
}

TEST(PrinterPort, AFailingPrinterCommandIsAPrinterNotReady) {
    FixtureRun dir("examples_xm");
    for (const char* command : {"|false", "|exit 3", "|cat > /dev/full", "|kill -9 $$", "|tarvo-no-such-spooler"}) {
        // Whether the failure meets a write or the end of the job depends on
        // timing; the outcome must not.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            SCOPED_TRACE(std::string(command) + ", attempt " + std::to_string(attempt));
            const RunResult r = dir.run({"MAIN", "XMP"}, printerSettings(command));
            ASSERT_FALSE(r.timedOut);
            EXPECT_EQ(r.exitCode, ENXIO) << r.out;
            EXPECT_EQ(occurrences(r.out, PrinterMessage), 1) << r.out;
            EXPECT_EQ(r.err, "") << "the command's own messages are kept aside";
        }
    }
}

TEST(PrinterPort, TheCommandsLastWordIsShownAboveTheMessage) {
    FixtureRun dir("examples_xm");
    const RunResult r = dir.run(
        {"MAIN", "XMP"}, printerSettings("|cat > /dev/null; echo 'lp: warming up' >&2; echo 'lp: out of paper' >&2; exit 1"));
    EXPECT_EQ(r.exitCode, ENXIO);
    EXPECT_NE(r.out.find("lp: out of paper\n" + PrinterMessage), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("warming up"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST(PrinterPort, CtrlCStopsTheRunAndThePrinterCommandWithIt) {
    // The command takes its time; tarvo waits for it at the end of the job
    // when Ctrl-C (SIGINT) arrives.
    FixtureRun dir("examples_xm");
    RunSettings settings = printerSettings("|echo $$ > command.pid; sleep 600; cat > /dev/null");
    const std::string script = std::string(TARVO_BINARY) +
                               " MAIN XMP > /dev/null & tarvo=$!\n"
                               "while [ ! -s command.pid ]; do sleep 0.05; done\n"
                               "kill -INT $tarvo; wait $tarvo; echo $? > tarvo.exit\n"
                               // The command's process group empties once its processes are reaped.
                               "for i in $(seq 50); do kill -0 -- -$(cat command.pid) 2>/dev/null || exit 0; sleep 0.1; done\n"
                               "echo still printing; exit 1\n";
    const RunResult r = runProgram("/bin/sh", {"-c", script}, dir.path(), settings);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(dir.read("tarvo.exit"), "130\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST(PrinterPort, TheMenuScreenShowsNoneOfTheCommandsOutput) {
    if (!MenuTerminal::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    FixtureRun dir("examples_xm");
    MenuTerminal terminal(
        dir.path(),
        {"TARVO_LPT1=|echo spooler noise >&2; echo request id; cat > /dev/null; echo out of paper >&2; exit 1",
         TARVO_BINARY, "MAIN.PRG"},
        "/usr/bin/env");
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) { return p.contains("RETURN: Begin Processing"); }));
    terminal.type("p");
    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitForText(PrinterMessage, 30000));
    const PaneCapture& pane = terminal.lastCapture();
    int row = 1;
    while (row <= 25 && !pane.find(row, PrinterMessage)) ++row;
    EXPECT_EQ(pane.rowText(row - 1), "out of paper");
    EXPECT_FALSE(pane.contains("spooler noise"));
    EXPECT_FALSE(pane.contains("request id"));
    terminal.press("Enter");  // the key the message asks for
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& p) { return p.contains("RETURN: Begin Processing"); }));
    EXPECT_FALSE(terminal.lastCapture().contains("spooler noise"));
    terminal.type("q");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

}  // namespace
}  // namespace tarvo::e2e
