// The printer status byte: ready (exactly 0x90) only for a port whose
// variable is set and whose target can be used.
#include "platform/printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/temp_dir.h"

namespace tarvo {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

TEST(Printer, StatusFollowsTheTarget) {
    TempDir dir;
    // The empty file written here gives the "existing file" case a target that is already there;
    // dir.write returns its full path.
    std::string existing = dir.write("lpt.out", "");
    // Nothing ever opens this FIFO for reading, so its case expects the port not to be ready.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    // The test itself never creates this path. Only running the "|touch" command would create it,
    // so the check after the loop can tell whether the status query ran the command.
    const std::string marker = dir / "marker";
    struct Case {
        const char* what;
        std::string value;  // "-" leaves the variable unset
        bool ready;
    } cases[] = {
        {"unset", "-", false},
        {"empty", "", false},
        {"existing file", existing, true},
        {"new file in a writable directory", dir / "new.out", true},
        {"file in a missing directory", dir / "nodir/x.out", false},
        {"a directory", dir.path(), false},
        {"a FIFO nobody reads", dir / "fifo", false},
        {"/dev/null", "/dev/null", true},
        {"command on PATH", "|cat > /dev/null", true},
        {"shell built-in", "|exec cat", true},
        {"command with a path", "|/bin/sh -c true", true},
        {"missing command", "|tarvo-no-such-spooler -d x", false},
        {"missing command with a path", "|/nonexistent/lp", false},
        {"empty command", "|  ", false},
        {"status is not a run", "|touch " + marker, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A value of "-" becomes nullptr, so ScopedEnv unsets TARVO_LPT2. Each iteration's
        // ScopedEnv puts the earlier value back, so no case sees the variable left by another.
        ScopedEnv port("TARVO_LPT2", c.value == "-" ? nullptr : c.value.c_str());
        int status = printerStatus(2);
        // Cases that expect no printer only check that the status is not PrinterReady, so they
        // accept any value other than ready.
        if (c.ready)
            EXPECT_EQ(status, PrinterReady);
        else
            EXPECT_NE(status, PrinterReady);
    }
    // access returns nonzero when the path is absent. These two checks show that the status query
    // neither ran the "|touch" command nor created new.out.
    EXPECT_NE(access(marker.c_str(), F_OK), 0) << "the status test ran the command";
    EXPECT_NE(access((dir / "new.out").c_str(), F_OK), 0) << "the status test created the file";
}

TEST(Printer, PortsOutsideOneToThreeAreNeverReady) {
    // Setting only TARVO_LPT1 shows that the port number picks the variable. Ports 0 and 4 have
    // none set here, and both report PrinterNotConnected.
    ScopedEnv port("TARVO_LPT1", "/dev/null");
    EXPECT_EQ(printerStatus(1), PrinterReady);
    EXPECT_EQ(printerStatus(0), PrinterNotConnected);
    EXPECT_EQ(printerStatus(4), PrinterNotConnected);
    // printerTarget hands back the variable's text for port 1 and nullopt for a port outside one
    // to three.
    EXPECT_EQ(printerTarget(1), "/dev/null");
    EXPECT_EQ(printerTarget(4), std::nullopt);
}

}  // namespace
}  // namespace tarvo
