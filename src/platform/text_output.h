// A buffered text output channel: a file opened fresh (created or truncated)
// or for appending, or a device (platform/device_names.h): the console "Con",
// a printer port "Lpt1".."Lpt3" or "Prn", or "Nul", which keeps nothing;
// "Aux" cannot be opened (ENODEV). The console hands its text straight to a
// sink that the output side sets (standard output when none is set). A
// printer port writes into the print job of its port (platform/printer_job.h),
// which the first write starts; a port that is unset or unusable still opens,
// and every write to it fails, as a printer that is not ready does.
// Failures come back as errno values; a buffered failure may surface at a
// later write, flush or close (a write to a full disk fails by close at the
// latest, with ENOSPC).
#pragma once

#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/printer_job.h"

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
    // Whose print jobs printer ports write into from the next open on: the
    // run's, which outlive the channel. None: jobs of the channel's own,
    // closed (and judged) when the channel closes.
    void setPrinterJobs(PrinterJobs* jobs);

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

    // 0 or errno (ENXIO for a printer port that is not set or whose command
    // has failed).
    int write(std::string_view text);
    int flush();
    // Flushes and closes; a printer port's job goes on unless the channel
    // has jobs of its own. 0 or errno; a failure that a write or flush has
    // already reported and a channel that is not open give 0.
    int close();
    // The same, but a failure ends the program as a run-time fault.
    void closeOrFault(std::source_location where = std::source_location::current());

private:
    enum class Kind { Closed, File, Console, Printer };

    // Hands bytes to the file, the console or the print job: 0 or errno.
    int deliver(std::string_view bytes);

    Kind kind_ = Kind::Closed;
    int fd_ = -1;
    int printerPort_ = 0;
    PrinterJobs* runJobs_ = nullptr;  // set by setPrinterJobs
    PrinterJobs ownJobs_;
    PrinterJobs* jobs_ = nullptr;     // the jobs of the open printer port
    bool jobStarted_ = false;         // the first write has started the port's job
    int pendingError_ = 0;            // a failure that every later write and flush reports
    bool errorReported_ = false;      // pendingError_ has reached a caller
    ConsoleSink sink_;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
};

}  // namespace tarvo
