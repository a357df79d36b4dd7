// Buffered output channels to files, the console and printer ports. A stop
// (Ctrl-C, a signal that ends the program) cuts a write to a file or the
// console short (stoppable_io.h), as it does a print job (printer_job.h).
#include "platform/text_output.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/device_names.h"
#include "platform/host_files.h"
#include "platform/program.h"
#include "platform/stoppable_io.h"

namespace tarvo {

namespace {

// Opens a file for writing without waiting on a FIFO that has no reader; a
// FIFO or socket is refused (ENXIO) and the descriptor blocks again for
// writing. The descriptor, or -1 with errno set.
int openForWriting(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    return fd;
}

}  // namespace

TextOutput::TextOutput() : buffer_(new char[BufferSize]) {}

TextOutput::~TextOutput() { close(); }

void TextOutput::setConsoleSink(ConsoleSink sink) { sink_ = std::move(sink); }

void TextOutput::setPrinterJobs(PrinterJobs* jobs) { runJobs_ = jobs; }

int TextOutput::open(std::string_view name, Mode mode) {
    close();
    if (isConsoleName(name)) {
        kind_ = Kind::Console;
        fd_ = STDOUT_FILENO;
        return 0;
    }
    if (int port = printerPortOfName(name)) {
        kind_ = Kind::Printer;
        printerPort_ = port;
        jobs_ = runJobs_ ? runJobs_ : &ownJobs_;
        return 0;
    }
    if (isSerialPortName(name)) return ENODEV;
    std::string path;
    if (isNullDeviceName(name)) {
        path = "/dev/null";
    } else if (mode == Mode::Append) {
        std::optional<std::string> existing = resolveExisting(name);
        path = existing ? *existing : nameForNewFile(name);
    } else {
        path = nameForNewFile(name);
    }
    int flags = O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC | (mode == Mode::Fresh ? O_TRUNC : O_APPEND);
    fd_ = openForWriting(path, flags);
    if (fd_ < 0) return errno;
    kind_ = Kind::File;
    return 0;
}

void TextOutput::openOrFault(std::string_view name, Mode mode, std::source_location where) {
    if (int error = open(name, mode)) raiseFaultAt(error, where);
}

bool TextOutput::isOpen() const { return kind_ != Kind::Closed; }
bool TextOutput::isConsole() const { return kind_ == Kind::Console; }
int TextOutput::printerPort() const { return printerPort_; }

int TextOutput::deliver(std::string_view bytes) {
    return kind_ == Kind::Printer ? jobs_->write(printerPort_, bytes) : writeUntilStopped(fd_, bytes);
}

int TextOutput::write(std::string_view text) {
    if (kind_ == Kind::Closed) return EBADF;
    if (text.empty()) return pendingError_;
    // The port is opened by the first write, so a printer that is not ready
    // fails that write as it would on a DOS port.
    if (kind_ == Kind::Printer && !jobStarted_) {
        jobStarted_ = true;
        pendingError_ = jobs_->open(printerPort_);
    }
    if (pendingError_) {
        errorReported_ = true;
        return pendingError_;
    }
    if (kind_ == Kind::Console && sink_) {
        sink_(text);
        return 0;
    }
    if (text.size() > BufferSize - used_) {
        if (int error = flush()) return error;
    }
    if (text.size() >= BufferSize) {
        pendingError_ = deliver(text);
        errorReported_ = pendingError_ != 0;
        return pendingError_;
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
    return 0;
}

int TextOutput::flush() {
    if (used_ > 0 && !pendingError_) pendingError_ = deliver({buffer_.get(), used_});
    used_ = 0;
    if (pendingError_) errorReported_ = true;
    return pendingError_;
}

int TextOutput::close() {
    if (kind_ == Kind::Closed) return 0;
    bool alreadyReported = errorReported_ && pendingError_;
    int error = flush();
    if (fd_ >= 0 && fd_ != STDOUT_FILENO) {
        if (::close(fd_) != 0 && !error) error = errno;
    }
    if (jobs_ == &ownJobs_) {
        if (const int jobError = ownJobs_.closeAll(); !error) error = jobError;
    }
    // A failure a write or flush has already reported does not fail the close again.
    if (alreadyReported) error = 0;
    kind_ = Kind::Closed;
    fd_ = -1;
    printerPort_ = 0;
    jobs_ = nullptr;
    jobStarted_ = false;
    pendingError_ = 0;
    errorReported_ = false;
    used_ = 0;
    return error;
}

void TextOutput::closeOrFault(std::source_location where) {
    if (int error = close()) raiseFaultAt(error, where);
}

}  // namespace tarvo
