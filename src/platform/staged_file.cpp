// Staged output files (see staged_file.h). The temporary names live in a
// fixed table of plain character arrays, so that the end-of-program handler
// that removes them needs no memory and only async-signal-safe calls.
#include "platform/staged_file.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/host_files.h"
#include "platform/program.h"

namespace tarvo {

namespace {

constexpr int MaxLinkHops = 40;
// A run stages at most a listing, a cross-reference and a report at once.
constexpr size_t MaxStaged = 8;
// The part of an output's name kept in its temporary name, so that the
// hidden prefix and the random suffix still fit a file name.
constexpr size_t NameInTemporary = 200;
constexpr std::string_view KeptMark = ".tarvo-kept-";

std::array<std::array<char, PATH_MAX>, MaxStaged> temporaryNames;
std::array<volatile sig_atomic_t, MaxStaged> slotInUse{};

void removeStagedAtEnd() {
    for (size_t slot = 0; slot < MaxStaged; ++slot) {
        if (!slotInUse[slot]) continue;
        unlink(temporaryNames[slot].data());
        slotInUse[slot] = 0;
    }
}

// A free slot now holding path (shorter than PATH_MAX), or -1.
int takeSlot(const std::string& path) {
    static const bool handlerInstalled = (installEndHandler(removeStagedAtEnd), true);
    (void)handlerInstalled;
    for (size_t slot = 0; slot < MaxStaged; ++slot) {
        if (slotInUse[slot]) continue;
        std::memcpy(temporaryNames[slot].data(), path.c_str(), path.size() + 1);
        slotInUse[slot] = 1;
        return int(slot);
    }
    return -1;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with symbolic links in its last component followed, as far as
// they lead (at most MaxLinkHops links).
std::string followLinks(std::string path) {
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        char link[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), link, sizeof link);
        if (length <= 0 || size_t(length) >= sizeof link) break;
        const std::string_view to(link, size_t(length));
        if (to.front() == '/') {
            path = std::string(to);
        } else {
            const size_t slash = path.rfind('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + std::string(to);
        }
    }
    return path;
}

// 0 when path could be opened for writing now (or does not exist), else why
// not. Opening without O_TRUNC changes nothing; O_NONBLOCK keeps a FIFO that
// has taken the name meanwhile from holding the program.
int writableOrMissing(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : errno;
    close(fd);
    return 0;
}

mode_t creationMask() {
    static const mode_t mask = [] {
        const mode_t current = umask(0);
        umask(current);
        return current;
    }();
    return mask;
}

int copyContents(const std::string& from, int to) {
    const int source = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0) return errno;
    char buffer[64 * 1024];
    int error = 0;
    for (;;) {
        const ssize_t got = read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) error = errno;
            break;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = write(to, buffer + done, size_t(got - done));
            if (put > 0) done += put;
            else if (!(put < 0 && errno == EINTR)) error = put < 0 ? errno : EIO;
        }
        if (error != 0) break;
    }
    close(source);
    return error;
}

// The copies ".NAME.tarvo-kept-*" that an older version kept of the files it
// replaced, by directory. Nothing makes new ones, so each directory is read
// once in the program's life rather than once for every file replaced in it:
// a run writes hundreds of files into one directory.
struct KeptCopies {
    std::string directory;
    std::vector<std::string> names;
};
std::vector<KeptCopies> keptCopiesByDirectory;

const KeptCopies& keptCopiesIn(const std::string& directory) {
    for (const KeptCopies& seen : keptCopiesByDirectory)
        if (seen.directory == directory) return seen;
    KeptCopies& found = keptCopiesByDirectory.emplace_back();
    found.directory = directory;
    if (DIR* d = opendir(directory.c_str())) {
        while (dirent* entry = readdir(d))
            if (std::string_view(entry->d_name).find(KeptMark) != std::string_view::npos)
                found.names.emplace_back(entry->d_name);
        closedir(d);
    }
    return found;
}

// Removes what an older version kept of the file at path.
void removeKeptCopies(const std::string& path) {
    const std::string directory = directoryOf(path);
    const KeptCopies& kept = keptCopiesIn(directory);
    if (kept.names.empty()) return;
    const std::string prefix = "." + nameOf(path) + std::string(KeptMark);
    for (const std::string& name : kept.names)
        if (name.starts_with(prefix)) unlink((directory + "/" + name).c_str());
}

}  // namespace

OutputTarget outputTarget(std::string_view name) {
    OutputTarget target;
    target.path = followLinks(nameForNewFile(name));
    struct stat st;
    if (lstat(target.path.c_str(), &st) != 0) return target;
    target.identity = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
    if (S_ISREG(st.st_mode)) target.kind = OutputTarget::Kind::PlainFile;
    else if (S_ISCHR(st.st_mode)) target.kind = OutputTarget::Kind::Device;
    else if (S_ISDIR(st.st_mode)) target.kind = OutputTarget::Kind::Directory;
    else target.kind = OutputTarget::Kind::Other;
    return target;
}

StagedFile::~StagedFile() { drop(); }

StagedFile::StagedFile(StagedFile&& other) noexcept { *this = std::move(other); }

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this == &other) return *this;
    drop();
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    slot_ = other.slot_;
    mode_ = other.mode_;
    owner_ = other.owner_;
    group_ = other.group_;
    other.temporary_.clear();
    other.slot_ = -1;
    return *this;
}

int StagedFile::stage(const std::string& target, bool keepContents) {
    drop();
    target_ = target;
    owner_ = uid_t(-1);
    group_ = gid_t(-1);
    if (const int error = writableOrMissing(target)) return error;
    struct stat st;
    const bool replacing = stat(target.c_str(), &st) == 0;
    if (replacing) {
        mode_ = st.st_mode & 07777;
        owner_ = st.st_uid;
        group_ = st.st_gid;
    } else {
        mode_ = 0666 & ~creationMask();
    }

    std::string name = directoryOf(target) + "/." + nameOf(target).substr(0, NameInTemporary) + ".tarvo-XXXXXX";
    if (name.size() >= PATH_MAX) return ENAMETOOLONG;
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    slot_ = takeSlot(name);
    int error = slot_ < 0 ? EMFILE : 0;
    if (error == 0 && keepContents && replacing) error = copyContents(target, fd);
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        unlink(name.c_str());
        release();
        return error;
    }
    temporary_ = std::move(name);
    return 0;
}

int StagedFile::commit() {
    if (!staged()) return 0;
    const char* temporary = temporary_.c_str();
    int error = 0;
    // Owner first: a change of owner may clear set-id bits that chmod then
    // sets. Only root may give a file away (EPERM): the replacement of
    // another user's file is then the user's own, with the same bits.
    if (owner_ != uid_t(-1) && chown(temporary, owner_, group_) != 0 && errno != EPERM) error = errno;
    if (error == 0 && chmod(temporary, mode_) != 0) error = errno;
    if (error == 0) error = writableOrMissing(target_);
    if (error == 0 && rename(temporary, target_.c_str()) != 0) error = errno;
    if (error != 0) {
        drop();
        return error;
    }
    release();
    removeKeptCopies(target_);
    return 0;
}

void StagedFile::drop() {
    if (staged()) unlink(temporary_.c_str());
    release();
}

void StagedFile::release() {
    if (slot_ >= 0 && size_t(slot_) < MaxStaged) slotInUse[size_t(slot_)] = 0;
    slot_ = -1;
    temporary_.clear();
}

}  // namespace tarvo
