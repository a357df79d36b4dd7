// Running the built programs end to end (see run_tarvo.h).
#include "e2e/run_tarvo.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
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
    if (!input) return open("/dev/null", O_RDONLY | O_CLOEXEC);
    char name[] = "/tmp/tarvo-input-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    unlink(name);
    if (write(fd, input->data(), input->size()) != ssize_t(input->size()) ||
        lseek(fd, 0, SEEK_SET) != 0)
        throw std::runtime_error("cannot write standard input");
    return fd;
}

// The user and group id of "nobody" on Linux systems.
constexpr uid_t NobodyId = 65534;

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

RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& directory, const RunSettings& settings) {
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const int input = openInput(settings.input);
    const int output =
        settings.outputTo ? open(settings.outputTo->c_str(), O_WRONLY | O_CLOEXEC) : outPipe[1];
    if (output < 0) throw std::runtime_error("cannot open " + *settings.outputTo);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(input, 0);
        dup2(output, 1);
        dup2(errPipe[1], 2);
        if (settings.fileSizeLimit > 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(settings.fileSizeLimit), rlim_t(settings.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (settings.unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0))
            _exit(126);
        if (chdir(directory.c_str()) != 0) _exit(126);
        applyEnvironment(settings);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(input);
    if (output != outPipe[1]) close(output);
    close(outPipe[1]);
    close(errPipe[1]);

    RunResult result;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(settings.timeoutSeconds);
    auto remainingMs = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return int(std::max<long long>(0, left.count()));
    };
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int openPipes = 2;
    while (openPipes > 0 && !result.timedOut) {
        if (poll(fds, 2, remainingMs()) <= 0) {
            if (remainingMs() == 0) result.timedOut = true;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, size_t(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --openPipes;
            }
        }
    }
    for (pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);

    int status = 0;
    struct rusage usage {};
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (result.timedOut || remainingMs() == 0) {
            result.timedOut = true;
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            break;
        }
        usleep(2000);
    }
    result.peakRssKb = usage.ru_maxrss;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

FixtureRun::FixtureRun(std::string_view fixture) {
    std::string pattern = (fs::temp_directory_path() / "tarvo-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (fixture.empty()) return;
    // The shared folder first, then the fixture's own input over it.
    const fs::path folder = fs::path(fixturesDirectory()) / fixture;
    if (std::ifstream from(folder / "input_from"); from) {
        std::string relative;
        std::getline(from, relative);
        fs::copy(fs::path(TARVO_SOURCE_DIR) / relative, path_, fs::copy_options::recursive);
    }
    if (fs::exists(folder / "input"))
        fs::copy(folder / "input", path_,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks |
                     fs::copy_options::overwrite_existing);
}

FixtureRun::~FixtureRun() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

RunResult FixtureRun::run(const std::vector<std::string>& arguments,
                          const RunSettings& settings) const {
    return runProgram(TARVO_BINARY, arguments, path_, settings);
}

bool FixtureRun::exists(const std::string& name) const {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(fs::path(path_) / name, ignored));
}

std::string FixtureRun::read(const std::string& name) const {
    std::ifstream in(fs::path(path_) / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void FixtureRun::write(const std::string& name, const std::string& bytes) const {
    const fs::path full = fs::path(path_) / name;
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
