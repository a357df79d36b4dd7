// The command line, the end-of-program handler chain and the fault record.
// The chain is a fixed stack of plain function pointers so that it needs no
// memory and survives the destruction of static objects at exit.
#include "platform/program.h"
#include "platform/write_all.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace tarvo {

namespace {

int argCount = 0;
char** args = nullptr;

constexpr size_t MaxEndHandlers = 16;
std::array<EndHandler, MaxEndHandlers> chain{};
size_t chainLength = 0;
bool exitHookInstalled = false;

bool ending = false;
bool echoOn = false;
int exitCode = 0;
FaultRecord fault;

// Each handler is taken off the chain before it runs, so a handler that ends
// the program again lets the rest of the chain run without running twice.
void runChain() {
    while (chainLength > 0) {
        EndHandler handler = chain[--chainLength];
        handler();
    }
}

// A return from main (or any exit call) runs the chain too.
void atNormalExit() {
    if (ending) return;
    ending = true;
    runChain();
}

}  // namespace

void openClosedStandardDescriptors() {
    // open() takes the lowest free descriptor, so a closed one is refilled in order.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
}

void setCommandLine(int argc, char** argv) {
    argCount = argc;
    args = argv;
    programFilePath();  // while the file is still the one that was started
}

int paramCount() { return argCount > 1 ? argCount - 1 : 0; }

std::string_view paramStr(int n) {
    if (n < 0 || n >= argCount || !args || !args[n]) return {};
    return args[n];
}

// Read once: a save renames a patched copy over the program's file, after
// which the host names the running image "... (deleted)".
std::string programFilePath() {
    static const std::string path = [] {
        char link[4096];
        ssize_t n = readlink("/proc/self/exe", link, sizeof link);
        return n <= 0 || size_t(n) >= sizeof link ? std::string() : std::string(link, size_t(n));
    }();
    return path;
}

void echoMessagesToStandardError(bool on) { echoOn = on; }

void echoToStandardError(std::string_view message) {
    if (!echoOn) return;
    char line[512];
    constexpr std::string_view Name = "tarvo: ";
    const size_t length = std::min(message.size(), sizeof line - Name.size() - 1);
    std::copy(Name.begin(), Name.end(), line);
    std::copy_n(message.begin(), length, line + Name.size());
    line[Name.size() + length] = '\n';
    writeAll(STDERR_FILENO, std::string_view(line, Name.size() + length + 1));
}

void installEndHandler(EndHandler handler) {
    if (!exitHookInstalled) {
        std::atexit(atNormalExit);
        exitHookInstalled = true;
    }
    if (chainLength == MaxEndHandlers) std::abort();  // a fixed handful are installed
    chain[chainLength++] = handler;
}

void removeEndHandler(EndHandler handler) {
    for (size_t i = chainLength; i-- > 0;) {
        if (chain[i] != handler) continue;
        for (size_t j = i + 1; j < chainLength; ++j) chain[j - 1] = chain[j];
        --chainLength;
        return;
    }
}

void endProgram(int code) {
    exitCode = code;
    if (!ending) {
        ending = true;
        runChain();
        std::exit(exitCode);
    }
    // Ended again from a handler or during exit: finish the chain and leave
    // without running exit's clean-up a second time.
    runChain();
    std::fflush(nullptr);
    _exit(exitCode);
}

int endingExitCode() { return exitCode; }

const FaultRecord& faultRecord() { return fault; }

void raiseFault(int errorNumber, int segment, int offset) {
    fault = {errorNumber, segment & 0xFFFF, offset & 0xFFFF};
    endProgram(errorNumber);
}

void raiseFaultAt(int errorNumber, std::source_location where) {
    raiseFault(errorNumber, sourceFileId(where.file_name()), int(where.line()));
}

}  // namespace tarvo
