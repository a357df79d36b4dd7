// Ctrl-C (SIGINT) and SIGTERM stop a command-line run wherever it is, also
// while it is blocked: writing a listing into a pipe that no one empties, or
// waiting for a printer command that does not end. The run must end within
// a moment with the shell's code for the signal, and the printer command
// must not stay behind. (A file size limit, SIGXFSZ, is a full disk: the
// runner leaves that signal at its default action, so the output failure
// tests show that it does not kill the program.)
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "e2e/fault_run_helpers.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

using namespace std::chrono_literals;

// The requirement is one second; the margin is for a busy machine.
constexpr auto StopLimit = 2s;

const struct {
    int signal;
    int exitCode;
} Stops[] = {{SIGINT, 130}, {SIGTERM, 143}};

TEST(StopSignals, ARunBlockedOnAFullPipeStops) {
    for (const auto& stop : Stops) {
        SCOPED_TRACE(strsignal(stop.signal));
        FixtureRun dir;
        std::string main;
        for (int n = 0; n < 5000; ++n) main += "total = total + " + std::to_string(n) + "\r\n";
        dir.write("MAIN.PRG", main);
        RunSettings settings;
        settings.outputPipeBytes = 4096;
        const std::unique_ptr<StartedProgram> run = dir.start({"MAIN", "XM"}, settings);
        ASSERT_TRUE(waitUntil([&] { return run->outputPipeFull(); }, 20s));
        run->signal(stop.signal);
        EXPECT_EQ(run->endsWithin(StopLimit), stop.exitCode);
    }
}

// Whether the process runs (a zombie has ended).
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string fields[3];
    return stat >> fields[0] >> fields[1] >> fields[2] && fields[2] != "Z";
}

TEST(StopSignals, ARunWaitingForAPrinterCommandStopsItAndTheCommand) {
    for (const auto& stop : Stops) {
        SCOPED_TRACE(strsignal(stop.signal));
        FixtureRun dir;
        dir.write("MAIN.PRG", "x = 1\r\n? x\r\n");
        RunSettings settings;
        settings.env = {{"TARVO_LPT1", "|echo $$ >printer.pid; exec sleep 60"}};
        const std::unique_ptr<StartedProgram> run = dir.start({"MAIN", "XMP"}, settings);
        pid_t printer = 0;
        ASSERT_TRUE(waitUntil(
            [&] {
                std::ifstream(dir.path() + "/printer.pid") >> printer;
                return printer > 0;
            },
            20s));
        run->signal(stop.signal);
        EXPECT_EQ(run->endsWithin(StopLimit), stop.exitCode);
        EXPECT_TRUE(waitUntil([&] { return !running(printer); }, 1s)) << "the printer command is still running";
        if (running(printer)) kill(printer, SIGKILL);
    }
}

}  // namespace
}  // namespace tarvo::e2e
