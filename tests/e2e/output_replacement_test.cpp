// Outputs take their names only when complete, and never the place of a
// source. What must hold, through the real program on copies of examples/:
// an output that leads to a file the run reads (by a symbolic or hard link,
// or in another case) is refused with a message that names both files, and
// the source keeps every byte; a run that stops in the middle, by whatever
// way (a full disk, Ctrl-C, SIGTERM, SIGKILL), leaves the previous file of
// its output's name whole; two runs at once in one directory each leave a
// complete file; copies an older version kept aside are removed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>

#include "e2e/fault_run_helpers.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

using namespace std::chrono_literals;

// Every file of the directory with its bytes.
std::map<std::string, std::string> contents(const FixtureRun& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : dir.files()) files[name] = dir.read(name);
    return files;
}

// The names of the files added, removed or changed since before.
std::vector<std::string> changedFiles(const FixtureRun& dir, const std::map<std::string, std::string>& before) {
    std::map<std::string, std::string> now = contents(dir);
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : before)
        if (!now.contains(name) || now[name] != bytes) changed.push_back(name);
    for (const auto& [name, bytes] : now)
        if (!before.contains(name)) changed.push_back(name);
    return changed;
}

std::vector<std::string> hiddenFiles(const FixtureRun& dir) {
    std::vector<std::string> hidden;
    for (const std::string& name : dir.files())
        if (name.starts_with('.')) hidden.push_back(name);
    return hidden;
}

// How the output's name reaches the source.
enum class Via { SymbolicLink, HardLink, OtherCase };

TEST(OutputReplacement, AnOutputLeadingToASourceIsRefusedAndTheSourceKept) {
    const struct {
        const char* name;
        const char* options;
        const char* output;
        const char* source;
        Via via;
    } cases[] = {
        {"the output file is a link to a called module", "XMO(LISTING.TXT)", "LISTING.TXT", "INVOICE.PRG",
         Via::SymbolicLink},
        {"a module's listing is a link to a called module", "XMF", "MAIN.FLO", "INVOICE.PRG", Via::SymbolicLink},
        {"a module's listing is a hard link to another", "XMF", "MAIN.FLO", "INVOICE.PRG", Via::HardLink},
        {"the output file is a link to the main program", "XMO(OUT.LST)", "OUT.LST", "MAIN.PRG", Via::SymbolicLink},
        {"the output file is a link to a format file", "XMO(OUT.LST)", "OUT.LST", "CUSTSCR.FMT", Via::SymbolicLink},
        {"the output file is a link to the procedure file", "XMO(OUT.LST)", "OUT.LST", "LIBRARY.PRG",
         Via::SymbolicLink},
        {"the output file is a link to MODULES.", "XMO(OUT.LST)", "OUT.LST", "MODULES", Via::SymbolicLink},
        {"the output file is a link to RESERVED", "XMO(OUT.LST)", "OUT.LST", "RESERVED", Via::SymbolicLink},
        {"the output file names a module in another case", "XMO(INVOICE.PRG)", "INVOICE.PRG", "INVOICE.PRG",
         Via::OtherCase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureRun dir("examples_xm");
        dir.write("RESERVED", "MYWORD\r\n");
        const std::string source = dir.path() + "/" + c.source, output = dir.path() + "/" + c.output;
        switch (c.via) {
            case Via::SymbolicLink:
                ASSERT_EQ(symlink(c.source, output.c_str()), 0);
                break;
            case Via::HardLink:
                ASSERT_EQ(link(source.c_str(), output.c_str()), 0);
                break;
            case Via::OtherCase:
                ASSERT_EQ(rename(source.c_str(), (dir.path() + "/invoice.prg").c_str()), 0);
                break;
        }
        const auto before = contents(dir);
        const RunResult r = dir.run({"MAIN", c.options});
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, EEXIST) << r.out;
        EXPECT_EQ(occurrences(r.out, std::string("Output file ") + c.output + " is the same as the input file " +
                                         c.source + "."),
                  1)
            << r.out;
        EXPECT_EQ(changedFiles(dir, before), std::vector<std::string>{});
    }
}

// A main program long enough to be written in many pieces.
void writeLongProgram(const FixtureRun& dir) {
    std::string main;
    for (int n = 0; n < 20000; ++n) main += "total = total + " + std::to_string(n) + "\r\n";
    dir.write("MAIN.PRG", main);
}

// A run that holds at its first listing line: Esc is waiting on standard
// input, and the abort prompt then waits for the next key, with the run's
// output opened but far from complete. (Standard output, not a terminal,
// gets the banner only when the program waits for a key.)
std::unique_ptr<StartedProgram> startHeld(const FixtureRun& dir, const std::string& options) {
    RunSettings settings;
    settings.input = "\x1b";
    settings.inputStaysOpen = true;
    std::unique_ptr<StartedProgram> run = dir.start({"MAIN", options}, settings);
    EXPECT_TRUE(run->outputShows("\u25A0 Module MAIN.PRG", 20s)) << "the run did not hold";
    return run;
}

TEST(OutputReplacement, AStoppedRunLeavesThePreviousFileWhole) {
    const std::string previous = "the file of an earlier run\r\n";
    const struct {
        const char* name;
        int signal;       // sent while the run holds; 0: the run meets a full disk instead
        int exitCode;
        bool temporaryMayStay;
    } cases[] = {
        {"a full disk", 0, EFBIG, false},
        {"Ctrl-C", SIGINT, 130, false},
        {"SIGTERM", SIGTERM, 143, false},
        {"SIGKILL", SIGKILL, 128 + SIGKILL, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureRun dir;
        writeLongProgram(dir);
        dir.write("ALL.LST", previous);
        int exitCode = -1;
        if (c.signal == 0) {
            RunSettings smallDisk;
            smallDisk.fileSizeLimit = 16;
            exitCode = dir.run({"MAIN", "XMF(ALL.LST)"}, smallDisk).exitCode;
        } else {
            const std::unique_ptr<StartedProgram> run = startHeld(dir, "XMF(ALL.LST)");
            run->signal(c.signal);
            exitCode = run->endsWithin(10s).value_or(-1);
        }
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_EQ(dir.read("ALL.LST"), previous);
        if (!c.temporaryMayStay) {
            EXPECT_EQ(hiddenFiles(dir), std::vector<std::string>{});
        }
    }
}

// Run A holds with its output begun; run B, with other options, runs to its
// end meanwhile; then A goes on. Each leaves its own complete file: B's while
// A holds, A's once A has ended too.
TEST(OutputReplacement, TwoRunsAtOnceEachLeaveACompleteFile) {
    FixtureRun aloneA, aloneB, shared;
    for (const FixtureRun* dir : {&aloneA, &aloneB, &shared}) writeLongProgram(*dir);
    ASSERT_EQ(aloneA.run({"MAIN", "XMF(ALL.LST)"}).exitCode, 0);
    ASSERT_EQ(aloneB.run({"MAIN", "LXMF(ALL.LST)"}).exitCode, 0);
    ASSERT_NE(aloneA.read("ALL.LST"), aloneB.read("ALL.LST"));

    const std::unique_ptr<StartedProgram> runA = startHeld(shared, "XMF(ALL.LST)");
    EXPECT_EQ(shared.run({"MAIN", "LXMF(ALL.LST)"}).exitCode, 0);
    EXPECT_EQ(shared.read("ALL.LST"), aloneB.read("ALL.LST"));
    runA->type("n");  // do not abort
    EXPECT_EQ(runA->finish().exitCode, 0);
    EXPECT_EQ(shared.read("ALL.LST"), aloneA.read("ALL.LST"));
    EXPECT_EQ(hiddenFiles(shared), std::vector<std::string>{});
}

// A replaced file keeps its permission bits, and what an older version of
// the program kept aside beside the outputs it replaced goes; hidden files
// of other names stay.
TEST(OutputReplacement, ReplacingKeepsPermissionsAndRemovesOldKeptCopies) {
    FixtureRun dir("examples_xm");
    dir.write("MAIN.FLO", "earlier listing\r\n");
    ASSERT_EQ(chmod((dir.path() + "/MAIN.FLO").c_str(), 0640), 0);
    dir.write(".MAIN.FLO.tarvo-kept-4242-0", "kept by an older version\r\n");
    dir.write(".MAIN.XRF.tarvo-kept-4242-1", "kept by an older version\r\n");
    dir.write(".NOTES.tarvo-kept-4242-2", "not beside an output of this run\r\n");
    dir.write(".editor-settings", "someone else's\r\n");
    const RunResult r = dir.run({"MAIN", "XMF"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(dir.read("MAIN.FLO"), "earlier listing\r\n");
    struct stat st {};
    ASSERT_EQ(stat((dir.path() + "/MAIN.FLO").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(hiddenFiles(dir), (std::vector<std::string>{".NOTES.tarvo-kept-4242-2", ".editor-settings"}));
}

}  // namespace
}  // namespace tarvo::e2e
