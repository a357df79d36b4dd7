// Writing a whole file through a temporary name (see whole_file.h).
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host_files.h"

namespace tarvo {

namespace {

// umask can only be read by setting it, so it is set to 0 and put back at once; with a mask of 022
// the mode comes out as 0644.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes on through short writes and retries a call cut by a signal; 0, or the errno of the write
// that failed.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return 0;
}

}  // namespace

int writeWholeFile(std::string_view name, std::string_view bytes) {
    const std::string target = nameForNewFile(name);
    // The temporary sits in the target's own directory, hidden by a leading dot, so that rename
    // stays on one file system: "out/graph.dot" gets "out/.graph.dot.tarvo-XXXXXX", whose X's
    // mkostemp fills in.
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string temporary =
        target.substr(0, nameStart) + "." + target.substr(nameStart) + ".tarvo-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat existing;
    // A replaced file keeps all its mode bits (07777 takes setuid, setgid and sticky too);
    // mkostemp itself creates the file with 0600.
    const mode_t mode =
        stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode();
    int error = fchmod(fd, mode) == 0 ? 0 : errno;
    if (error == 0) error = writeAll(fd, bytes);
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    // On any failure only the temporary goes; the target is untouched.
    if (error != 0) unlink(temporary.c_str());
    return error;
}

}  // namespace tarvo
