// Output channels: files fresh and appended, the console sink, printer ports
// on files and commands (in jobs of their own or of the run), and failures
// that surface late.
#include "platform/text_output.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "platform/temp_dir.h"

namespace tarvo {
namespace {

using testing::readFile;
using testing::ScopedEnv;
using testing::TempDir;

// The name is matched to the existing file whatever its case and with '\' or '/' as separators, so
// "\sub\old.flo", "SUB/Old.Flo" and "sub/New.Flo" all land in the directory "Sub".
TEST(TextOutput, FreshAndAppendedFiles) {
    TempDir dir;
    dir.write("Sub/OLD.FLO", "old contents");
    TextOutput out;
    // The backslash path in other case finds "Sub/OLD.FLO", and Fresh drops its old contents, so
    // only "one\r\n" is read back.
    ASSERT_EQ(out.open(dir.path() + "\\sub\\old.flo", TextOutput::Mode::Fresh), 0);  // truncates
    EXPECT_EQ(out.write("one\r\n"), 0);
    EXPECT_EQ(out.close(), 0);
    EXPECT_EQ(readFile(dir / "Sub/OLD.FLO"), "one\r\n");

    ASSERT_EQ(out.open(dir / "SUB/Old.Flo", TextOutput::Mode::Append), 0);
    // The file must hold the three writes in order, so the big write may not overtake the buffered
    // "two" before it.
    const std::string big(200000, 'z');  // larger than the buffer
    EXPECT_EQ(out.write("two"), 0);
    EXPECT_EQ(out.write(big), 0);
    EXPECT_EQ(out.write("\f"), 0);
    EXPECT_EQ(out.close(), 0);
    EXPECT_EQ(readFile(dir / "Sub/OLD.FLO"), "one\r\ntwo" + big + "\f");

    ASSERT_EQ(out.open(dir / "sub/New.Flo", TextOutput::Mode::Append), 0);  // appending creates
    EXPECT_EQ(out.close(), 0);
    EXPECT_EQ(readFile(dir / "Sub/New.Flo"), "");

    // A missing directory gives ENOENT and leaves no channel open: a write then returns EBADF,
    // while closing a channel that is not open returns 0.
    EXPECT_EQ(out.open(dir / "NoDir/x.txt", TextOutput::Mode::Fresh), ENOENT);
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(out.write("x"), EBADF);
    EXPECT_EQ(out.close(), 0);
}

// /dev/full opens normally but fails every write with ENOSPC. A short write only fills the buffer,
// so the error first appears at close.
TEST(TextOutput, FullDiskFailsByTheCloseAtTheLatest) {
    TextOutput out;
    ASSERT_EQ(out.open("/dev/full", TextOutput::Mode::Fresh), 0);
    EXPECT_EQ(out.write("buffered"), 0);
    EXPECT_EQ(out.close(), ENOSPC);

    ASSERT_EQ(out.open("/dev/full", TextOutput::Mode::Append), 0);
    // BufferSize + 1 bytes cannot all be held, so this write reaches the device and fails at once.
    // The failure then sticks to the channel.
    EXPECT_EQ(out.write(std::string(TextOutput::BufferSize + 1, 'x')), ENOSPC);
    EXPECT_EQ(out.write("more"), ENOSPC);  // stays failed: nothing is lost silently
    EXPECT_EQ(out.close(), 0);             // already reported
}

// All three spellings name the console: case is ignored and a trailing colon is allowed. Each
// write goes straight to the sink.
TEST(TextOutput, ConsoleGoesToItsSink) {
    for (const char* name : {"Con", "CON", "con:"}) {
        SCOPED_TRACE(name);
        std::string shown;
        TextOutput out;
        out.setConsoleSink([&](std::string_view text) { shown += text; });
        ASSERT_EQ(out.open(name, TextOutput::Mode::Fresh), 0);
        EXPECT_TRUE(out.isConsole());
        EXPECT_EQ(out.write("hello "), 0);
        EXPECT_EQ(shown, "hello ");  // at once, not held back
        EXPECT_EQ(out.write("world"), 0);
        EXPECT_EQ(out.close(), 0);
        EXPECT_EQ(shown, "hello world");
    }
}

// ScopedEnv with nullptr leaves TARVO_LPT2 unset for this test. The port is still recognised from
// "lpt2:", so open succeeds and the failure comes with each write.
TEST(TextOutput, PrinterPortNotSetOpensButEveryWriteFails) {
    ScopedEnv unset("TARVO_LPT2", nullptr);
    TextOutput out;
    ASSERT_EQ(out.open("lpt2:", TextOutput::Mode::Fresh), 0);
    EXPECT_EQ(out.printerPort(), 2);
    EXPECT_EQ(out.write("x"), ENXIO);
    EXPECT_EQ(out.write("y"), ENXIO);
    EXPECT_EQ(out.close(), 0);
}

// TARVO_LPT1 names a file, and even Mode::Fresh keeps what the file held before.
TEST(TextOutput, PrinterPortAppendsToItsFile) {
    TempDir dir;
    std::string target = dir.write("printer.out", "earlier job\f");
    ScopedEnv port("TARVO_LPT1", target.c_str());
    TextOutput out;
    ASSERT_EQ(out.open("LPT1", TextOutput::Mode::Fresh), 0);  // a device is never truncated
    EXPECT_EQ(out.write("page\r\n"), 0);
    EXPECT_EQ(out.close(), 0);
    EXPECT_EQ(readFile(target), "earlier job\fpage\r\n");

    // A target in a missing directory still opens. ENOENT surfaces with the first write, and close
    // then returns 0.
    ScopedEnv bad("TARVO_LPT1", (dir / "nodir/printer.out").c_str());
    ASSERT_EQ(out.open("Lpt1", TextOutput::Mode::Fresh), 0);
    EXPECT_EQ(out.write("x"), ENOENT);
    EXPECT_EQ(out.close(), 0);
}

// A value starting with '|' is a shell command, and the channel's output is its input. Close waits
// for it, so the file is complete when read.
TEST(TextOutput, PrinterPortPipesToACommand) {
    TempDir dir;
    std::string command = "|cat > '" + (dir / "piped.out") + "'";
    ScopedEnv port("TARVO_LPT3", command.c_str());
    TextOutput out;
    ASSERT_EQ(out.open("Lpt3", TextOutput::Mode::Append), 0);
    EXPECT_EQ(out.write("to the printer\r\n\f"), 0);
    EXPECT_EQ(out.close(), 0);  // waits for the command
    EXPECT_EQ(readFile(dir / "piped.out"), "to the printer\r\n\f");
}

// "|exit 0" ends without reading. Writing up to 32 full buffers must end in ENXIO from a write or
// from close, with the test process still alive to check it.
TEST(TextOutput, APrinterCommandThatGoesAwayIsAPrinterNotReadyNotADeadProgram) {
    ScopedEnv port("TARVO_LPT1", "|exit 0");
    TextOutput out;
    ASSERT_EQ(out.open("LPT1", TextOutput::Mode::Fresh), 0);
    const std::string chunk(TextOutput::BufferSize, 'p');
    int error = 0;
    for (int i = 0; i < 32 && !error; ++i) error = out.write(chunk);
    if (!error) error = out.close();
    EXPECT_EQ(error, ENXIO);
    // A second close after the failure; its result is not checked.
    out.close();
}

// With a PrinterJobs set, both open/close cycles feed one running command: "started" appears once
// and both pages arrive in order. closeAll ends the job and returns 0.
TEST(TextOutput, ChannelsOfTheRunPrintIntoItsJobs) {
    TempDir dir;
    const std::string command = "|echo started >> '" + (dir / "starts") + "'; cat >> '" + (dir / "printed") + "'";
    ScopedEnv port("TARVO_LPT1", command.c_str());
    PrinterJobs jobs;
    TextOutput out;
    out.setPrinterJobs(&jobs);
    for (std::string_view page : {"page 1\f", "page 2\f"}) {
        ASSERT_EQ(out.open("LPT1", TextOutput::Mode::Append), 0);
        EXPECT_EQ(out.write(page), 0);
        EXPECT_EQ(out.close(), 0);
    }
    EXPECT_EQ(jobs.closeAll(), 0);
    EXPECT_EQ(readFile(dir / "starts"), "started\n");
    EXPECT_EQ(readFile(dir / "printed"), "page 1\fpage 2\f");
}

}  // namespace
}  // namespace tarvo
