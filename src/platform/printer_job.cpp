// Print jobs on a POSIX host (see printer_job.h). A command is `sh -c
// command` with the job's pipe as its standard input, its standard output
// discarded (a spooler's "request id" must not land on the screen) and its
// standard error in an unnamed temporary file. SIGPIPE is ignored while
// writing to it, so a command that has gone away shows up as EPIPE. Writes
// and the wait for a command give way to a stop (stoppable_io.h).
#include "platform/printer_job.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/printer.h"
#include "platform/signals.h"
#include "platform/stoppable_io.h"

extern char** environ;

namespace tarvo {

namespace {

// An unnamed file for a command's standard error, or -1.
int errorCaptureFile() {
    const char* variable = std::getenv("TMPDIR");
    const std::string directory = variable && *variable ? variable : "/tmp";
    int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = directory + "/.tarvo-printer-XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) unlink(name.c_str());
    return fd;
}

// The last line of text in the file (its final line end not counted).
std::string lastLine(int fd) {
    constexpr off_t Tail = 1024;
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) return "";
    const off_t from = std::max<off_t>(0, st.st_size - Tail);
    char bytes[Tail];
    const ssize_t n = pread(fd, bytes, size_t(st.st_size - from), from);
    if (n <= 0) return "";
    std::string_view text(bytes, size_t(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    const size_t lineEnd = text.rfind('\n');
    return std::string(lineEnd == std::string_view::npos ? text : text.substr(lineEnd + 1));
}

}  // namespace

PrinterJobs::~PrinterJobs() { closeAll(); }

PrinterJobs::Job& PrinterJobs::job(int port) {
    return port >= 1 && port <= 3 ? jobs_[size_t(port - 1)] : none_;
}

int PrinterJobs::open(int port) {
    Job& j = job(port);
    if (j.state == Job::State::Open) return 0;
    if (j.state == Job::State::Failed) return j.error;
    complaint_.clear();  // a complaint belongs to the job that failed last
    const std::optional<std::string> target = printerTarget(port);
    if (!target) return fail(j, ENXIO);
    if ((*target)[0] == '|') return startCommand(j, target->substr(1));
    j.fd = ::open(target->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (j.fd < 0) return fail(j, errno);
    j.state = Job::State::Open;
    return 0;
}

int PrinterJobs::startCommand(Job& j, const std::string& command) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return fail(j, ENXIO);
    j.errorFile = errorCaptureFile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (j.errorFile >= 0)
        posix_spawn_file_actions_adddup2(&actions, j.errorFile, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGXFSZ}) sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // A group of its own: a stop reaches every process of a pipeline, and
    // the terminal's Ctrl-C is tarvo's to handle.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()), nullptr};
    int error = 0;
    {
        // A stop must find the command tracked once it has started.
        const StopSignalsHeld held;
        error = posix_spawn(&j.command, "/bin/sh", &actions, &attributes, argv, environ);
        if (error == 0) trackChild(j.command);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (error != 0) {
        ::close(ends[1]);
        j.command = -1;
        return fail(j, ENXIO);
    }
    j.fd = ends[1];
    j.state = Job::State::Open;
    return 0;
}

int PrinterJobs::write(int port, std::string_view bytes) {
    Job& j = job(port);
    if (const int error = open(port)) return error;
    if (j.command < 0) {
        const int error = writeUntilStopped(j.fd, bytes);
        return error ? fail(j, error) : 0;
    }
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    const int error = writeUntilStopped(j.fd, bytes);
    sigaction(SIGPIPE, &previous, nullptr);
    if (error == 0) return 0;
    // A command that takes no more input is of no further use. A write that
    // a stop cut short is no failure of the printer.
    kill(-j.command, SIGKILL);
    return fail(j, error == EINTR ? EINTR : ENXIO);
}

int PrinterJobs::fail(Job& j, int error) {
    if (j.state == Job::State::Open) finish(j);
    j.state = Job::State::Failed;
    j.error = error;
    return error;
}

int PrinterJobs::finish(Job& j) {
    int error = 0;
    if (j.fd >= 0 && ::close(j.fd) != 0 && j.command < 0) error = errno;
    j.fd = -1;
    if (j.command > 0) {
        const int status = waitForChild(j.command);
        j.command = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            error = ENXIO;
            complaint_ = lastLine(j.errorFile);
        }
    }
    if (j.errorFile >= 0) ::close(j.errorFile);
    j.errorFile = -1;
    j.state = Job::State::Closed;
    return error;
}

int PrinterJobs::closeAll() {
    int first = 0;
    for (Job& j : jobs_) {
        const int error = j.state == Job::State::Open ? finish(j) : j.error;
        j = Job{};
        if (!first) first = error;
    }
    return first;
}

std::string PrinterJobs::complaint(size_t width) const {
    std::string shown;
    for (char c : complaint_) {
        if (shown.size() == width) break;
        // Only plain ASCII shows the same on every screen.
        const auto code = static_cast<unsigned char>(c);
        shown += code == '\t' ? ' ' : code < ' ' || code > '~' ? '?' : c;
    }
    return shown;
}

}  // namespace tarvo
