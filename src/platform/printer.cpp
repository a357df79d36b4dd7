// Printer ports: which target TARVO_LPTn names, and whether it is usable.
#include "platform/printer.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {

namespace {

bool isExecutableFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Whether `sh -c command` would find the command's first word, judged
// without running anything: a path must be executable, a plain name must be
// a shell built-in or an executable on PATH. A first word that the shell
// itself takes apart (assignments, quotes, redirections) is left to it.
bool commandAvailable(std::string_view command) {
    size_t start = command.find_first_not_of(" \t");
    if (start == std::string_view::npos) return false;
    command.remove_prefix(start);
    std::string word(command.substr(0, command.find_first_of(" \t\n")));
    if (word.find('/') != std::string::npos && word.find_first_of("=\"'$`\\<>;&|(){}") == std::string::npos)
        return isExecutableFile(word);
    if (word.find_first_of("=\"'$`\\<>;&|(){}*?[]~!#") != std::string::npos)
        return isExecutableFile("/bin/sh");
    static constexpr std::string_view builtins[] = {
        ".",     ":",    "cd",   "command", "eval", "exec",  "printf", "echo", "read",
        "true",  "false", "set", "if",      "for",  "while", "until",  "case", "test",
    };
    for (std::string_view builtin : builtins)
        if (word == builtin) return true;

    const char* pathVariable = std::getenv("PATH");
    std::string_view path = pathVariable ? pathVariable : "/usr/bin:/bin";
    for (size_t from = 0; from <= path.size();) {
        size_t colon = path.find(':', from);
        if (colon == std::string_view::npos) colon = path.size();
        std::string dir(path.substr(from, colon - from));
        if (isExecutableFile((dir.empty() ? std::string(".") : dir) + "/" + word)) return true;
        from = colon + 1;
    }
    return false;
}

// Whether a file or device can be appended to. A missing file counts when
// its directory takes new files; a FIFO without a reader does not count.
bool appendable(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return false;
        size_t slash = path.rfind('/');
        std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        return access(dir.c_str(), W_OK | X_OK) == 0;
    }
    if (S_ISDIR(st.st_mode)) return false;
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace

std::optional<std::string> printerTarget(int port) {
    if (port < 1 || port > 3) return std::nullopt;
    const char names[3][11] = {"TARVO_LPT1", "TARVO_LPT2", "TARVO_LPT3"};
    const char* value = std::getenv(names[port - 1]);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

int printerStatus(int port) {
    std::optional<std::string> target = printerTarget(port);
    if (!target) return PrinterNotConnected;
    bool usable = (*target)[0] == '|' ? commandAvailable(std::string_view(*target).substr(1))
                                      : appendable(*target);
    return usable ? PrinterReady : PrinterIoError;
}

}  // namespace tarvo
