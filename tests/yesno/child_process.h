// Starting yesno for a test, on a pipe or on a pseudo-terminal, and waiting for
// it with a deadline: a child that is still running when the deadline passes is
// killed and the test fails instead of hanging.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace yesno_test {

constexpr int DeadlineMs = 5000;

struct Outcome {
    std::string output;      // every byte the child wrote to standard output
    bool exited = false;     // ended through exit, with exitCode
    int exitCode = -1;
    int signal = 0;          // the signal that ended it, if any
    bool timedOut = false;
};

// Runs YESNO_BINARY with the arguments, standard input from a pipe carrying
// input (then closed), standard output captured.
Outcome runOnPipe(const std::vector<std::string>& args, const std::string& input);

// yesno on a pseudo-terminal that starts in cooked mode with echo and signals on
// and output post-processing off, so the bytes read back are the bytes yesno wrote.
class TerminalRun {
public:
    explicit TerminalRun(const std::vector<std::string>& args);
    ~TerminalRun();
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    // Reads until the output ends with text; false when the deadline passes first.
    bool waitForOutput(const std::string& text);
    void type(const std::string& keys);
    // Waits for the end of yesno and takes the rest of its output.
    Outcome finish();
    // The terminal's local modes as they are now (ECHO, ICANON, ...).
    unsigned localModes() const;
    unsigned initialLocalModes() const { return initialLocalModes_; }

private:
    void readAvailable(int timeoutMs);

    int master_ = -1;
    int slave_ = -1;
    pid_t child_ = -1;
    std::string output_;
    unsigned initialLocalModes_ = 0;
};

}  // namespace yesno_test
