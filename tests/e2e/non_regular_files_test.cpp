// Names that lead to something other than a plain file: a FIFO (which no
// one writes to, or reads from), or a device such as /dev/zero that never
// ends. A source of that kind is not found, an output of that kind (other
// than a character device) is refused; either way the run must not hang.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "e2e/fault_run_helpers.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

enum class Make { Fifo, LinkToDevZero };

void makeSpecial(const FixtureRun& dir, const std::string& name, Make kind) {
    const std::string path = dir.path() + "/" + name;
    ASSERT_EQ(kind == Make::Fifo ? mkfifo(path.c_str(), 0644) : symlink("/dev/zero", path.c_str()), 0) << name;
}

TEST(NonRegularFiles, ASourceThatIsNoPlainFileIsNotFound) {
    const struct {
        const char* name;
        const char* special;
        const char* input;
        int exitCode;
        const char* shown;
    } cases[] = {
        {"a called module", "SUB.PRG", "MAIN", 0, "\u25A0 Module SUB.PRG not found--possibly a procedure"},
        {"the input file", "MAIN.PRG", "MAIN", 11, "MAIN.PRG not found."},
        {"the module list", "MODULES", "MAIN", 0, "\u25A0 Module SUB.PRG"},
        {"the reserved words", "RESERVED", "MAIN", 0, "\u25A0 Module SUB.PRG"},
    };
    for (Make kind : {Make::Fifo, Make::LinkToDevZero}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind == Make::Fifo ? " as a FIFO" : " as a link to /dev/zero"));
            FixtureRun dir;
            dir.write("MAIN.PRG", "x = 1\r\nDO SUB\r\n");
            dir.write("SUB.PRG", "y = 2\r\n");
            std::remove((dir.path() + "/" + c.special).c_str());
            makeSpecial(dir, c.special, kind);
            const RunResult r = dir.run({c.input, "XMF"}, withTimeout(10));
            ASSERT_FALSE(r.timedOut) << "the run hung";
            EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
            EXPECT_EQ(occurrences(r.out, c.shown), 1) << r.out;
        }
    }
}

TEST(NonRegularFiles, AnOutputThatIsAFifoIsRefused) {
    for (const char* options : {"XMO(OUT.LST)", "XMF"}) {
        SCOPED_TRACE(options);
        FixtureRun dir;
        dir.write("MAIN.PRG", "x = 1\r\n");
        const std::string output = std::string(options) == "XMF" ? "MAIN.FLO" : "OUT.LST";
        makeSpecial(dir, output, Make::Fifo);
        const RunResult r = dir.run({"MAIN", options}, withTimeout(10));
        ASSERT_FALSE(r.timedOut) << "the run hung";
        EXPECT_EQ(r.exitCode, ENXIO) << r.out;
        EXPECT_EQ(occurrences(r.out, "Output file " + output + " is not a plain file."), 1) << r.out;
    }
}

}  // namespace
}  // namespace tarvo::e2e
