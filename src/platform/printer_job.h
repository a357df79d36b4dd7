// The print jobs of the printer ports Lpt1..Lpt3, kept as a DOS program keeps
// its ports open: a port is opened at the first write to it and stays open
// until the jobs are closed, so everything in between is one job: one open
// of a file or device, one start of a "|command" (platform/printer.h).
//
// A job fails when its target cannot be opened or started, when a write to it
// fails, or when its command ends with a non-zero status or by a signal;
// every later write of that job fails the same way. A command that fails is a
// printer that is not ready (ENXIO), whatever went wrong inside it. Its
// standard error never reaches the screen: it is kept aside, and the last
// line the command wrote there is the job's complaint. A command runs in a
// process group of its own and is tracked (stoppable_io.h), so that a stop
// ends all of it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tarvo {

class PrinterJobs {
public:
    PrinterJobs() = default;
    ~PrinterJobs();  // closes the jobs still open; their failures are lost
    PrinterJobs(const PrinterJobs&) = delete;
    PrinterJobs& operator=(const PrinterJobs&) = delete;

    // Starts the job of port 1-3 unless it is open already: 0, or why it
    // cannot print: ENXIO for a port that is not set or a command that cannot
    // be started, the error number of a file or device that cannot be opened,
    // the error of a job that has failed.
    int open(int port);
    // Writes to the port's job, starting it first if need be: 0 or its error.
    int write(int port, std::string_view bytes);
    // Closes every job: a file or device is closed; a command's input ends,
    // and the command is waited for and judged. 0, or the error of the first
    // job that failed (also one that a write has reported already).
    int closeAll();
    // The last line that the command of the job that failed last wrote to
    // its standard error, cut to `width` characters and without control
    // characters; empty when there is none.
    std::string complaint(size_t width) const;

private:
    struct Job {
        enum class State { Closed, Open, Failed } state = State::Closed;
        int fd = -1;          // the file, device or command input; -1 when none
        pid_t command = -1;   // the running command, its process group too
        int errorFile = -1;   // the command's standard error, kept aside
        int error = 0;        // why a failed job failed
    };

    Job& job(int port);
    int startCommand(Job& job, const std::string& command);
    int fail(Job& job, int error);
    // Ends an open job's target (and command): 0 or why the job failed.
    int finish(Job& job);

    std::array<Job, 3> jobs_;
    Job none_;  // for ports outside 1-3: never opened
    std::string complaint_;
};

}  // namespace tarvo
