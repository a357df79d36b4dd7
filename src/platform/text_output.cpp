// Buffered output channels to files, the console and printer ports. A piped
// printer runs `sh -c command` with the channel as its standard input and
// its standard output discarded (a spooler's "request id" must not land on
// the screen); SIGPIPE is ignored while writing to it, so a command that has
// gone away shows up as EPIPE.
#include "platform/text_output.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/device_names.h"
#include "platform/host_files.h"
#include "platform/printer.h"
#include "platform/program.h"

extern char** environ;

namespace tarvo {

namespace {

// Starts `sh -c command` reading from a new pipe; the pipe's write end, or -1
// with errno set.
int startPipe(const std::string& command, pid_t& child) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()),
                    nullptr};
    int error = posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (error != 0) {
        ::close(ends[1]);
        errno = error;
        return -1;
    }
    return ends[1];
}

}  // namespace

TextOutput::TextOutput() : buffer_(new char[BufferSize]) {}

TextOutput::~TextOutput() { close(); }

void TextOutput::setConsoleSink(ConsoleSink sink) { sink_ = std::move(sink); }

int TextOutput::open(std::string_view name, Mode mode) {
    close();
    if (isConsoleName(name)) {
        kind_ = Kind::Console;
        fd_ = STDOUT_FILENO;
        return 0;
    }
    if (int port = printerPortOfName(name)) {
        printerPort_ = port;
        std::optional<std::string> target = printerTarget(port);
        if (!target) {
            kind_ = Kind::DeadPrinter;
            pendingError_ = ENXIO;
        } else if ((*target)[0] == '|') {
            fd_ = startPipe(target->substr(1), child_);
            kind_ = fd_ >= 0 ? Kind::Pipe : Kind::DeadPrinter;
        } else {
            fd_ = ::open(target->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
            kind_ = fd_ >= 0 ? Kind::File : Kind::DeadPrinter;
        }
        if (kind_ == Kind::DeadPrinter && !pendingError_) pendingError_ = errno;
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
    fd_ = ::open(path.c_str(), flags, 0666);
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

int TextOutput::writeAll(std::string_view bytes) {
    struct sigaction ignore {}, previous {};
    if (kind_ == Kind::Pipe) {
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &previous);
    }
    int error = 0;
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        bytes.remove_prefix(size_t(n));
    }
    if (kind_ == Kind::Pipe) sigaction(SIGPIPE, &previous, nullptr);
    return error;
}

int TextOutput::write(std::string_view text) {
    if (kind_ == Kind::Closed) return EBADF;
    if (text.empty()) return pendingError_;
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
        pendingError_ = writeAll(text);
        errorReported_ = pendingError_ != 0;
        return pendingError_;
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
    return 0;
}

int TextOutput::flush() {
    if (used_ > 0 && !pendingError_ && fd_ >= 0) pendingError_ = writeAll({buffer_.get(), used_});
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
    if (child_ > 0) {
        int status;
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // A printer that is not ready, or a failure a write or flush has already
    // reported, does not fail the close again.
    if (kind_ == Kind::DeadPrinter || alreadyReported) error = 0;
    kind_ = Kind::Closed;
    fd_ = -1;
    child_ = -1;
    printerPort_ = 0;
    pendingError_ = 0;
    errorReported_ = false;
    used_ = 0;
    return error;
}

void TextOutput::closeOrFault(std::source_location where) {
    if (int error = close()) raiseFaultAt(error, where);
}

}  // namespace tarvo
