// Running the built programs end to end (see run_tarvo.h).
#include "e2e/run_tarvo.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace tarvo::e2e {

namespace {

// Standard input for the child: /dev/null, or the bytes in an unlinked temporary file.
int openInput(const std::optional<std::string>& input) {
    // With no input the child reads /dev/null; the descriptor is close-on-exec, so only the
    // child's dup2 onto 0 carries it into the program.
    if (!input) return open("/dev/null", O_RDONLY | O_CLOEXEC);
    char name[] = "/tmp/tarvo-input-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    // Unlinked at once, the file has no name left and is removed when the last descriptor on it
    // closes; the child still reads it through the descriptor.
    unlink(name);
    // The write leaves the offset at the end, so it is rewound for the child to read from the
    // first byte; a short write throws.
    if (write(fd, input->data(), input->size()) != ssize_t(input->size()) ||
        lseek(fd, 0, SEEK_SET) != 0)
        throw std::runtime_error("cannot write standard input");
    return fd;
}

// The user and group id of "nobody" on Linux systems.
constexpr uid_t NobodyId = 65534;

// Runs in the child between fork and execv: the fixed clock and the cleared printer ports come
// first, so any entry in settings.env, applied in its order, can set TARVO_CLOCK again or give a
// port back.
void applyEnvironment(const RunSettings& settings) {
    setenv("TARVO_CLOCK", FixedClock, 1);
    for (const char* port : {"TARVO_LPT1", "TARVO_LPT2", "TARVO_LPT3"}) unsetenv(port);
    for (const auto& [name, value] : settings.env) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

}  // namespace

std::string fixturesDirectory() {
    return std::string(TARVO_SOURCE_DIR) + "/tests/e2e/fixtures";
}

StartedProgram::StartedProgram(const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& directory, const RunSettings& settings)
    : timeoutSeconds_(settings.timeoutSeconds) {
    // Both pipes are close-on-exec so the parent's ends never reach the program; dup2 onto 1 and 2
    // clears the flag on the copies the child keeps.
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // The size belongs to the pipe, not the end, so outputPipeFull can read it back from the read
    // end.
    if (settings.outputPipeBytes > 0) fcntl(outPipe[1], F_SETPIPE_SZ, settings.outputPipeBytes);
    int input = -1;
    if (settings.inputStaysOpen) {
        int inPipe[2];
        if (pipe2(inPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        input = inPipe[0];
        inWrite_ = inPipe[1];
        type(settings.input.value_or(""));
    } else {
        input = openInput(settings.input);
    }
    // Opened without O_CREAT, so the file named by outputTo must already exist, such as /dev/full;
    // the output pipe is then left unused.
    const int output =
        settings.outputTo ? open(settings.outputTo->c_str(), O_WRONLY | O_CLOEXEC) : outPipe[1];
    if (output < 0) throw std::runtime_error("cannot open " + *settings.outputTo);

    // execv takes non-const pointers; they point into program and arguments, which outlive the
    // execv call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    child_ = fork();
    if (child_ < 0) throw std::runtime_error("fork failed");
    // In the child the order matters: descriptors 0-2 first, then closedDescriptors, then limits
    // and identity, and only then execv; 126 marks a failure to set up, 127 a failed execv.
    if (child_ == 0) {
        dup2(input, 0);
        dup2(output, 1);
        dup2(errPipe[1], 2);
        for (int fd : settings.closedDescriptors) close(fd);
        ::signal(SIGXFSZ, SIG_DFL);
        if (settings.fileSizeLimit > 0) {
            const rlimit limit{rlim_t(settings.fileSizeLimit), rlim_t(settings.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Groups and group id must change before the user id: once the process runs as nobody it
        // may no longer change them.
        if (settings.unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0))
            _exit(126);
        if (chdir(directory.c_str()) != 0) _exit(126);
        applyEnvironment(settings);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent drops its copies of the child's ends, so finish sees end of file once the child
    // and everything that inherited them close them.
    close(input);
    if (output != outPipe[1]) close(output);
    close(outPipe[1]);
    close(errPipe[1]);
    outRead_ = outPipe[0];
    errRead_ = errPipe[0];
}

StartedProgram::~StartedProgram() {
    // exitCode_ is set only after the child has been reaped, so a child still running, or ended
    // but not yet waited for, is killed and reaped here.
    if (!exitCode_) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    for (int fd : {inWrite_, outRead_, errRead_})
        if (fd >= 0) close(fd);
}

bool StartedProgram::outputShows(const std::string& text, std::chrono::milliseconds limit) {
    return waitUntil(
        [&] {
            // Each round waits at most 10 ms and reads at most 4096 bytes; what is read stays in
            // outSoFar_, which finish moves into RunResult.out, so nothing read here is lost.
            pollfd p{outRead_, POLLIN, 0};
            char buffer[4096];
            ssize_t got = 0;
            if (poll(&p, 1, 10) > 0 && (got = read(outRead_, buffer, sizeof buffer)) > 0)
                outSoFar_.append(buffer, size_t(got));
            return outSoFar_.find(text) != std::string::npos;
        },
        limit);
}

void StartedProgram::type(const std::string& bytes) const {
    if (write(inWrite_, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        throw std::runtime_error("cannot write standard input");
}

bool StartedProgram::outputPipeFull() const {
    int held = 0;
    // FIONREAD counts the bytes queued in the pipe; the pipe is full when that count reaches its
    // capacity.
    return ioctl(outRead_, FIONREAD, &held) == 0 && held >= fcntl(outRead_, F_GETPIPE_SZ);
}

void StartedProgram::signal(int number) const { kill(child_, number); }

std::optional<int> StartedProgram::endsWithin(std::chrono::milliseconds limit) {
    waitUntil(
        [this] {
            int status = 0;
            // WNOHANG returns 0 while the child runs; once reaped, exitCode_ is set and finish and
            // the destructor do not wait for it again. A child killed by SIGKILL (9) gives 137.
            if (waitpid(child_, &status, WNOHANG) != child_) return false;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        },
        limit);
    return exitCode_;
}

RunResult StartedProgram::finish() {
    RunResult result;
    result.out = std::move(outSoFar_);
    // Closing the kept-open input gives a program that reads keys end of file instead of leaving
    // it waiting.
    if (inWrite_ >= 0) close(inWrite_);
    inWrite_ = -1;
    // One deadline covers both reading the pipes and reaping the child.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_);
    auto remainingMs = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return int(std::max<long long>(0, left.count()));
    };
    pollfd fds[2] = {{outRead_, POLLIN, 0}, {errRead_, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int openPipes = 2;
    while (openPipes > 0 && !result.timedOut) {
        // poll returns 0 at the timeout and -1 when interrupted; the run counts as timed out only
        // once no time is left, otherwise it polls again.
        if (poll(fds, 2, remainingMs()) <= 0) {
            if (remainingMs() == 0) result.timedOut = true;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            // A pipe whose writer has closed reports POLLHUP, the read returns 0 and the slot gets
            // -1, which poll then ignores; a read error ends that pipe the same way.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, size_t(got));
            } else {
                fds[i].fd = -1;
                --openPipes;
            }
        }
    }

    int status = 0;
    struct rusage usage {};
    // If endsWithin already reaped the child, this loop is skipped and usage stays zero, so
    // peakRssKb reads 0.
    while (!exitCode_ && wait4(child_, &status, WNOHANG, &usage) == 0) {
        if (result.timedOut || remainingMs() == 0) {
            result.timedOut = true;
            kill(child_, SIGKILL);
            wait4(child_, &status, 0, &usage);
            break;
        }
        usleep(2000);
    }
    result.peakRssKb = usage.ru_maxrss;
    // A signal's number is added to 128, e.g. SIGINT (2) gives 130.
    if (!exitCode_) exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.exitCode = *exitCode_;
    return result;
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& directory, const RunSettings& settings) {
    // finish sets exitCode_, so the temporary's destructor neither kills nor waits again.
    return StartedProgram(program, arguments, directory, settings).finish();
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tried before the deadline is checked, so one that already holds gives true
    // even with a zero limit.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        usleep(2000);
    }
    return true;
}

FixtureRun::FixtureRun(std::string_view fixture) {
    // mkdtemp replaces the six X's and creates the directory with mode 0700 under the system's
    // temporary directory.
    std::string pattern = (fs::temp_directory_path() / "tarvo-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (fixture.empty()) return;
    // The shared folder first, then the fixture's own input over it.
    const fs::path folder = fs::path(fixturesDirectory()) / fixture;
    // input_from's first line is a path relative to the source tree; that folder is copied into
    // the still-empty directory first.
    if (std::ifstream from(folder / "input_from"); from) {
        std::string relative;
        std::getline(from, relative);
        fs::copy(fs::path(TARVO_SOURCE_DIR) / relative, path_, fs::copy_options::recursive);
    }
    // overwrite_existing lets the fixture's own files replace those of the shared folder, and
    // copy_symlinks keeps links as links.
    if (fs::exists(folder / "input"))
        fs::copy(folder / "input", path_,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks |
                     fs::copy_options::overwrite_existing);
}

FixtureRun::~FixtureRun() {
    std::error_code ignored;
    // The error_code form never throws, so a directory a test already removed does not fail the
    // destructor.
    fs::remove_all(path_, ignored);
}

RunResult FixtureRun::run(const std::vector<std::string>& arguments,
                          const RunSettings& settings) const {
    return runProgram(TARVO_BINARY, arguments, path_, settings);
}

std::unique_ptr<StartedProgram> FixtureRun::start(const std::vector<std::string>& arguments,
                                                  const RunSettings& settings) const {
    return std::make_unique<StartedProgram>(TARVO_BINARY, arguments, path_, settings);
}

bool FixtureRun::exists(const std::string& name) const {
    std::error_code ignored;
    // symlink_status does not follow a link, so a dangling symlink still counts as existing.
    return fs::exists(fs::symlink_status(fs::path(path_) / name, ignored));
}

std::string FixtureRun::read(const std::string& name) const {
    std::ifstream in(fs::path(path_) / name, std::ios::binary);
    std::ostringstream bytes;
    // A file that is not there reads as an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

void FixtureRun::write(const std::string& name, const std::string& bytes) const {
    const fs::path full = fs::path(path_) / name;
    // Parent directories are created so a name such as "sub/X.PRG" can be written; an existing
    // file is truncated.
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
}

std::vector<std::string> FixtureRun::files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(path_))
        if (entry.is_regular_file() || entry.is_symlink())
            names.push_back(fs::relative(entry.path(), path_).string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tarvo::e2e
