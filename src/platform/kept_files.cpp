// Kept originals of replaced files: see kept_files.h. The hidden name holds
// the process id and a counter, and the rename never replaces a file that
// already has that name.
#include "platform/kept_files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {

namespace {

std::string hiddenNameBeside(const std::string& path, unsigned counter) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + ".tarvo-kept-" +
           std::to_string(getpid()) + "-" + std::to_string(counter);
}

// Renames path to a fresh hidden name beside it; the name, or nothing.
std::optional<std::string> renameAside(const std::string& path) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string kept = hiddenNameBeside(path, counter++);
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) return kept;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> replaceKeepingOriginal(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), W_OK) != 0) return std::nullopt;
    // The new file must be what the old one was to its owner, and only root
    // may give a file away: another user's file is truncated as before.
    if (st.st_uid != geteuid() && geteuid() != 0) return std::nullopt;
    std::optional<std::string> kept = renameAside(path);
    if (!kept) return std::nullopt;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    const bool made = fd >= 0 && fchown(fd, st.st_uid, st.st_gid) == 0 && fchmod(fd, st.st_mode & 07777) == 0;
    if (fd >= 0) close(fd);
    if (made) return kept;
    if (fd >= 0) unlink(path.c_str());
    rename(kept->c_str(), path.c_str());
    return std::nullopt;
}

int putOriginalBack(const std::string& kept, const std::string& path) {
    return rename(kept.c_str(), path.c_str()) == 0 ? 0 : errno;
}

int dropOriginal(const std::string& kept) {
    return unlink(kept.c_str()) == 0 ? 0 : errno;
}

}  // namespace tarvo
