// Print jobs: one open or start per job however many writes it takes, a
// command that fails is a printer that is not ready (with its last word on
// standard error kept as the complaint), and a running command can be stopped.
#include "platform/printer_job.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "platform/stoppable_io.h"
#include "platform/temp_dir.h"

namespace tarvo {
namespace {

using testing::readFile;
using testing::ScopedEnv;
using testing::TempDir;

TEST(PrinterJobs, AJobIsOneStartOfTheCommandUntilClosed) {
    TempDir dir;
    const std::string command = "|echo started >> '" + (dir / "starts") + "'; cat >> '" + (dir / "printed") + "'";
    ScopedEnv port("TARVO_LPT2", command.c_str());
    PrinterJobs jobs;
    for (std::string_view text : {"one ", "two ", "three"}) EXPECT_EQ(jobs.write(2, text), 0);
    EXPECT_EQ(jobs.closeAll(), 0);
    EXPECT_EQ(readFile(dir / "printed"), "one two three");
    EXPECT_EQ(jobs.write(2, "\f"), 0);  // the next job
    EXPECT_EQ(jobs.closeAll(), 0);
    EXPECT_EQ(readFile(dir / "starts"), "started\nstarted\n");
    EXPECT_EQ(readFile(dir / "printed"), "one two three\f");
}

TEST(PrinterJobs, APortThatIsNotSetOrCannotBeOpenedFailsEveryWrite) {
    TempDir dir;
    const struct {
        const char* target;  // nullptr: unset
        int error;
    } cases[] = {{nullptr, ENXIO}, {"", ENXIO}, {"/nonexistent/dir/printer", ENOENT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target ? c.target : "unset");
        ScopedEnv port("TARVO_LPT3", c.target);
        PrinterJobs jobs;
        EXPECT_EQ(jobs.write(3, "x"), c.error);
        EXPECT_EQ(jobs.write(3, "y"), c.error);
        EXPECT_EQ(jobs.closeAll(), c.error);
        EXPECT_EQ(jobs.complaint(79), "");
    }
    PrinterJobs jobs;
    EXPECT_EQ(jobs.write(4, "x"), ENXIO) << "no port 4";
}

TEST(PrinterJobs, ACommandThatFailsIsAPrinterNotReady) {
    // However the command fails, and whether the failure meets a write or
    // only the close, the job ends with ENXIO.
    const std::string large(256 * 1024, 'x');
    for (const char* command : {"|false", "|exit 3", "|cat > /dev/full", "|kill -9 $$", "|tarvo-no-such-spooler"}) {
        for (std::string_view text : {std::string_view("a line\r\n"), std::string_view(large)}) {
            SCOPED_TRACE(std::string(command) + " with " + std::to_string(text.size()) + " bytes");
            ScopedEnv port("TARVO_LPT1", command);
            PrinterJobs jobs;
            const int written = jobs.write(1, text);
            const int closed = jobs.closeAll();
            EXPECT_EQ(written ? written : closed, ENXIO);
        }
    }
}

TEST(PrinterJobs, TheComplaintIsTheLastLineOnTheCommandsStandardError) {
    ScopedEnv port("TARVO_LPT1", "|cat > /dev/null; printf 'lp: warming up\\nlp: out of paper \\033[1m\\n\\n' >&2; exit 1");
    PrinterJobs jobs;
    EXPECT_EQ(jobs.write(1, "text"), 0);
    EXPECT_EQ(jobs.closeAll(), ENXIO);
    EXPECT_EQ(jobs.complaint(79), "lp: out of paper ?[1m");
    EXPECT_EQ(jobs.complaint(6), "lp: ou");
    EXPECT_EQ(jobs.write(1, "next job"), 0);
    EXPECT_EQ(jobs.complaint(79), "") << "a new job has no complaint yet";
    EXPECT_EQ(jobs.closeAll(), ENXIO);
}

TEST(PrinterJobs, StoppingEndsARunningCommandAndFailsItsJob) {
    // A command that would not end for a long time.
    ScopedEnv port("TARVO_LPT1", "|sleep 600; cat > /dev/null");
    PrinterJobs jobs;
    EXPECT_EQ(jobs.write(1, "text"), 0);
    killTrackedChildren();
    EXPECT_EQ(jobs.closeAll(), ENXIO);
}

}  // namespace
}  // namespace tarvo
