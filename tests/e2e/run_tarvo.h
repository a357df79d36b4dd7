// Running the built programs end to end. A FixtureRun is a temporary working
// directory, filled from tests/e2e/fixtures/<name>/input (or empty); run()
// starts tarvo (or any program) in it with the given arguments, standard input
// from /dev/null or from given bytes, and a time limit, and gives back the exit
// code and everything written to standard output and standard error. The
// files the run leaves are read back with read().
//
// Every run gets a fixed clock (TARVO_CLOCK, for page headings) and no printer
// ports (TARVO_LPT1-3 unset) unless the test's environment says otherwise.
//
//   FixtureRun dir("examples");
//   RunResult r = dir.run({"MAIN.PRG", "XM"});
//   EXPECT_EQ(r.exitCode, 0);
//   EXPECT_EQ(dir.read("MAIN.FLO"), expected);
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo::e2e {

struct RunResult {
    int exitCode = -1;      // the exit code, or 128 + signal number
    bool timedOut = false;  // killed at the time limit
    std::string out;        // standard output
    std::string err;        // standard error
    long peakRssKb = 0;     // the child's peak resident memory (wait4)
};

struct RunSettings {
    std::optional<std::string> input;  // standard input's bytes; none: /dev/null
    // Standard input is a pipe that gets input's bytes and stays open (a
    // StartedProgram types more into it), so a program reading keys waits.
    bool inputStaysOpen = false;
    // Environment changes: a value sets the variable, nullopt removes it.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    int timeoutSeconds = 30;
    // Standard output goes to this file (e.g. /dev/full) instead of being captured.
    std::optional<std::string> outputTo;
    // Run as the unprivileged user "nobody" when started as root, so that
    // permission bits (a read-only directory) hold for the child.
    bool unprivileged = false;
    // When set, no file the child writes may grow beyond this many bytes
    // (SIGXFSZ keeps its default action, which the program must not suffer).
    long fileSizeLimit = 0;
    // Descriptors the child starts without (after 0, 1 and 2 are set up).
    std::vector<int> closedDescriptors;
    // When set, standard output's pipe holds only this many bytes (at least a
    // page), so a program whose output is not read soon blocks on it.
    int outputPipeBytes = 0;
};

// The source tree's folder of fixtures.
std::string fixturesDirectory();
// The fixed clock every run gets unless its settings change TARVO_CLOCK.
constexpr const char* FixedClock = "1990-03-07 14:05:00";

// A program started and left running, for tests that act on it meanwhile
// (signal it, let its output pipe fill up). Its standard output and error
// are read only by finish(); destroyed while it runs, it is killed.
class StartedProgram {
   public:
    StartedProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& directory, const RunSettings& settings = {});
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    int pid() const { return child_; }
    // Standard output's pipe holds as much as it can: a write to it blocks.
    bool outputPipeFull() const;
    // Reads standard output until text has come, at most limit: whether it came.
    bool outputShows(const std::string& text, std::chrono::milliseconds limit);
    // More bytes on standard input (inputStaysOpen).
    void type(const std::string& bytes) const;
    void signal(int number) const;
    // Waits for the end without reading the output: the exit code (128 +
    // the signal's number when killed), or nothing when it still runs.
    std::optional<int> endsWithin(std::chrono::milliseconds limit);
    // Reads the output until the program ends, within the settings' limit.
    RunResult finish();

   private:
    int child_ = -1;
    int inWrite_ = -1;
    int outRead_ = -1;
    std::string outSoFar_;
    int errRead_ = -1;
    std::optional<int> exitCode_;
    int timeoutSeconds_;
};

// Runs program with arguments in directory; never waits longer than the limit.
RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& directory, const RunSettings& settings = {});

// Polls condition until it holds, at most limit; its last answer.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

class FixtureRun {
   public:
    // A copy of the source tree's folder named in fixtures/<fixture>/input_from
    // (if any) with fixtures/<fixture>/input over it ("" for an empty directory).
    explicit FixtureRun(std::string_view fixture = "");
    ~FixtureRun();
    FixtureRun(const FixtureRun&) = delete;
    FixtureRun& operator=(const FixtureRun&) = delete;

    const std::string& path() const { return path_; }
    // tarvo (TARVO_BINARY) in this directory.
    RunResult run(const std::vector<std::string>& arguments,
                  const RunSettings& settings = {}) const;
    // The same, started and left running.
    std::unique_ptr<StartedProgram> start(const std::vector<std::string>& arguments,
                                          const RunSettings& settings = {}) const;

    bool exists(const std::string& name) const;
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    // Every regular file under the directory, as relative paths, sorted.
    std::vector<std::string> files() const;

   private:
    std::string path_;
};

}  // namespace tarvo::e2e
