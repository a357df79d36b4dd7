// Patching the settings records into a program file. The file is read whole,
// the record's tag located (exactly once, or the file is refused), the bytes
// patched in the copy, and the copy written beside the file, flushed to disk
// and renamed over it. Renaming rather than writing in place is what lets the
// running program save into its own file (Linux refuses to open a running
// executable for writing) and what keeps a failed save from leaving half a
// file behind.
#include "config/settings_store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "config/settings_image.h"
#include "platform/host_files.h"
#include "platform/program.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// A byte range of a record: [from, to).
struct ByteRange {
    size_t from, to;
};

// A refusal whose message names a file: before, the name, after.
SaveResult failure(int error, std::string_view before, std::string_view name, std::string_view after) {
    SaveResult result{false, error, std::string(before) + std::string(name) + std::string(after), {}, {}};
    result.nameAt = before.size();
    result.nameLength = name.size();
    return result;
}

// ~/bin: Debian's default login profile puts it on the PATH, before the
// system's directories, when it exists; `install -D` creates it.
constexpr std::string_view UserBin = "~/bin";

std::string realDirectory(const std::string& path) {
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? std::string(real) : std::string();
}

// The refusal of a program file (real path target, in directory dir) that the
// user may not write, with the way to a copy that can save.
SaveResult readOnlyFailure(std::string_view before, std::string_view name, const std::string& target,
                           const std::string& dir) {
    SaveResult refused = failure(EACCES, before, name, " is read-only; the settings were not saved");
    const char* home = std::getenv("HOME");
    if (home && *home && realDirectory(std::string(home) + "/bin") == dir) return refused;
    refused.copyCommand = "install -Dt " + std::string(UserBin) + " " + target;
    refused.copyToRun = std::string(UserBin) + "/" + std::string(FileNamePart(target));
    return refused;
}

SaveResult ioFailure(int error, std::string_view what, const std::string& path) {
    return failure(error, std::string(what) + " ", path, std::string(": ") + std::strerror(error));
}

bool readWhole(const std::string& path, std::vector<char>& bytes, int& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bytes.clear();
    char chunk[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}

bool writeWhole(int fd, const std::vector<char>& bytes, int& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        done += size_t(n);
    }
    if (fsync(fd) != 0) {
        error = errno;
        return false;
    }
    return true;
}

// Offsets of every occurrence of tag in bytes.
std::vector<size_t> findTag(const std::vector<char>& bytes, std::string_view tag) {
    std::vector<size_t> found;
    const char* start = bytes.data();
    const char* end = start + bytes.size();
    for (const char* at = start; at + tag.size() <= end;) {
        const void* hit = memmem(at, size_t(end - at), tag.data(), tag.size());
        if (!hit) break;
        found.push_back(size_t(static_cast<const char*>(hit) - start));
        at = static_cast<const char*>(hit) + 1;
    }
    return found;
}

bool withoutWriteBits(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// Writes bytes (of a copy) to a new file beside target with target's owner
// and permissions, then renames it over target.
SaveResult replaceFile(const std::string& target, const struct stat& st, const std::vector<char>& bytes) {
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = (dir == "/" ? "" : dir) + "/." + base + ".save-XXXXXX";

    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return ioFailure(errno, "Cannot write in the directory of", target);
    int error = 0;
    // Keeping the owner takes privileges an ordinary user lacks; the mode is
    // kept either way.
    [[maybe_unused]] int ownerKept = fchown(fd, st.st_uid, st.st_gid);
    if (fchmod(fd, st.st_mode & 07777) != 0) error = errno;
    if (!error) writeWhole(fd, bytes, error);
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        unlink(temporary.c_str());
        return ioFailure(error, "Cannot save into", target);
    }
    // The rename is lasting only once the directory is on disk too.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
    return {true, 0, {}, {}, {}};
}

// A program file found and read, with the place of one record in it.
struct ProgramImage {
    std::string target;  // the file itself, symbolic links followed
    struct stat st;
    std::vector<char> bytes;
    size_t record = 0;  // offset of the record behind its tag
};

// Finds the program file, through symbolic links to the file itself (so a
// link stays a link).
SaveResult findProgramFile(std::string_view programFile, ProgramImage& image) {
    const std::string name(programFile);
    std::optional<std::string> path = resolveExisting(programFile);
    if (!path) return failure(ENOENT, "", name, " not found");
    char real[PATH_MAX];
    if (!realpath(path->c_str(), real)) return ioFailure(errno, "Cannot open", name);
    image.target = real;
    if (stat(image.target.c_str(), &image.st) != 0) return ioFailure(errno, "Cannot open", name);
    if (!S_ISREG(image.st.st_mode)) return failure(0, "", name, " is not a Tarvo program file");
    return {true, 0, {}, {}, {}};
}

// Reads the file found and locates the record's tag, which must occur exactly
// once with the whole record behind it.
SaveResult readRecord(std::string_view programFile, std::string_view tag, size_t recordSize, ProgramImage& image) {
    const std::string name(programFile);
    int error = 0;
    if (!readWhole(image.target, image.bytes, error)) return ioFailure(error, "Cannot read", name);
    std::vector<size_t> tags = findTag(image.bytes, tag);
    if (tags.size() != 1 || tags[0] + tag.size() + recordSize > image.bytes.size())
        return failure(0, "", name,
                       tags.size() > 1 ? " holds the settings more than once: not a Tarvo program file"
                                       : " is not a Tarvo program file");
    image.record = tags[0] + tag.size();
    return {true, 0, {}, {}, {}};
}

// Whether the file of the image can be replaced by a patched copy.
SaveResult replaceable(std::string_view programFile, const ProgramImage& image) {
    size_t slash = image.target.rfind('/');
    std::string dir = slash == 0 ? "/" : image.target.substr(0, slash);
    if (access(image.target.c_str(), W_OK) != 0 || withoutWriteBits(image.st))
        return readOnlyFailure("", programFile, image.target, dir);
    struct stat dirStat;
    if (stat(dir.c_str(), &dirStat) == 0 && withoutWriteBits(dirStat))
        return readOnlyFailure("The directory of ", programFile, image.target, dir);
    return {true, 0, {}, {}, {}};
}

SaveResult patchProgramFile(std::string_view programFile, std::string_view tag, const void* record,
                            size_t recordSize, std::initializer_list<ByteRange> ranges) {
    ProgramImage image;
    if (SaveResult found = findProgramFile(programFile, image); !found) return found;
    if (SaveResult writable = replaceable(programFile, image); !writable) return writable;
    if (SaveResult read = readRecord(programFile, tag, recordSize, image); !read) return read;
    char* stored = image.bytes.data() + image.record;
    const char* memory = static_cast<const char*>(record);
    bool changed = false;
    for (ByteRange range : ranges) {
        size_t length = range.to - range.from;
        if (std::memcmp(stored + range.from, memory + range.from, length) == 0) continue;
        std::memcpy(stored + range.from, memory + range.from, length);
        changed = true;
    }
    if (!changed) return {true, 0, {}, {}, {}};
    return replaceFile(image.target, image.st, image.bytes);
}

}  // namespace

SaveResult saveOptionDefaults(std::string_view programFile) {
    // Byte 13 is reserved and never written.
    return patchProgramFile(programFile, {taggedOptionDefaults.tag, SettingsTagLength},
                            &taggedOptionDefaults.record, sizeof(OptionDefaults),
                            {{0, 13}, {14, sizeof(OptionDefaults)}});
}

SaveResult checkSetupTarget(std::string_view programFile) {
    ProgramImage image;
    if (SaveResult found = findProgramFile(programFile, image); !found) return found;
    return readRecord(programFile, {taggedSetup.tag, SettingsTagLength}, sizeof(Setup), image);
}

SaveResult saveSetup(std::string_view programFile) {
    return patchProgramFile(programFile, {taggedSetup.tag, SettingsTagLength}, &taggedSetup.record,
                            sizeof(Setup), {{0, sizeof(Setup)}});
}

SaveResult saveExtras(std::string_view programFile) {
    return patchProgramFile(programFile, {taggedExtras.tag, SettingsTagLength}, &taggedExtras.record,
                            sizeof(Extras), {{0, sizeof(Extras)}});
}

std::string SaveResult::fitted(size_t width) const {
    if (message.size() <= width) return message;
    // The name gives up its beginning for "...", down to its last character.
    constexpr std::string_view Elision = "...";
    const size_t excess = message.size() - width;
    if (nameLength <= 1 || excess + Elision.size() >= nameLength) return message.substr(0, width);
    return message.substr(0, nameAt) + std::string(Elision) + message.substr(nameAt + excess + Elision.size());
}

std::string programFilePreset(int width) {
    std::string path = programFilePath();
    if (path.size() <= size_t(width)) return path;
    return std::string(FileNamePart(path).substr(0, size_t(width)));
}

}  // namespace tarvo
