// A buffered text output channel: a file opened fresh (created or truncated)
// or for appending, or a device (platform/device_names.h): the console "Con",
// a printer port "Lpt1".."Lpt3" or "Prn", or "Nul", which keeps nothing;
// "Aux" cannot be opened (ENODEV). The console hands its text straight to a
// sink that the output side sets (standard output when none is set). A
// printer port writes to the target named by TARVO_LPTn (appended to, or
// "|command" piped to `sh -c command`); a port that is unset or unusable still
// opens, and every write to it fails, as a printer that is not ready does.
// Failures come back as errno values; a buffered failure may surface at a
// later write, flush or close (a write to a full disk fails by close at the
// latest, with ENOSPC).
#pragma once

#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tarvo {

using ConsoleSink = std::function<void(std::string_view)>;

class TextOutput {
public:
    enum class Mode { Fresh, Append };
    static constexpr size_t BufferSize = 64 * 1024;

    TextOutput();
    ~TextOutput();  // closes; a failure at this point is lost
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    // Where "Con" output goes from the next open on. Empty: standard output.
    void setConsoleSink(ConsoleSink sink);

    // 0 or errno. Closes a channel already open first (its failure is lost;
    // close it yourself to see it).
    int open(std::string_view name, Mode mode);
    // The same, but a failure ends the program as a run-time fault located
    // at the caller.
    void openOrFault(std::string_view name, Mode mode,
                     std::source_location where = std::source_location::current());
    bool isOpen() const;
    bool isConsole() const;
    int printerPort() const;  // 1-3 when open on a printer port, else 0

    // 0 or errno (EPIPE when a piped printer command has gone away; ENXIO
    // for a printer port that is not set).
    int write(std::string_view text);
    int flush();
    // Flushes, closes, and for a piped printer waits for the command (its
    // exit status is not judged). 0 or errno; a failure that a write or
    // flush has already reported, a printer port that is not ready and a
    // channel that is not open give 0.
    int close();
    // The same, but a failure ends the program as a run-time fault.
    void closeOrFault(std::source_location where = std::source_location::current());

private:
    enum class Kind { Closed, File, Console, Pipe, DeadPrinter };

    int writeAll(std::string_view bytes);

    Kind kind_ = Kind::Closed;
    int fd_ = -1;
    pid_t child_ = -1;
    int printerPort_ = 0;
    int pendingError_ = 0;         // a failure that every later write and flush reports
    bool errorReported_ = false;   // pendingError_ has reached a caller
    ConsoleSink sink_;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
};

}  // namespace tarvo
