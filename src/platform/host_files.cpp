// DOS-style names on the host file system: case-insensitive lookup of each
// path component, the "NAME." form for names without an extension, the
// directory search with wildcards and attribute masks, and packed stamps.
#include "platform/host_files.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/device_names.h"

namespace tarvo {

namespace {

// Only ASCII is folded; bytes of UTF-8 names are compared as they are.
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// lstat does not follow links, so a symbolic link whose target is missing still counts as an
// existing name.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// An empty dir keeps the result relative to the current directory, and join("/", "a") gives "/a"
// without a doubled slash.
std::string join(const std::string& dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string path = dir;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

// "MODULES." stands for the name MODULES without an extension: the stem
// without the dot, or empty when the component is not of that form.
std::string_view extensionlessStem(std::string_view component) {
    // "MODULES." gives "MODULES". "A.B." gives nothing because its stem holds a dot, and "." gives
    // nothing because it is too short.
    if (component.size() < 2 || component.back() != '.') return {};
    std::string_view stem = component.substr(0, component.size() - 1);
    return stem.find('.') == std::string_view::npos ? stem : std::string_view{};
}

// The host name of the entry of dir that component names, or nothing. Order
// of preference: the exact name, the name in another case, then for "NAME."
// the stem exactly and in another case. Among case variants the smallest
// name wins, so the choice does not depend on directory order.
std::optional<std::string> matchComponent(const std::string& dir, std::string_view component) {
    // Exact names are tested with lstat before the directory is read, so an exact match costs no
    // scan.
    if (component == "." || component == ".." || exists(join(dir, component)))
        return std::string(component);
    std::string_view stem = extensionlessStem(component);
    if (!stem.empty() && exists(join(dir, stem))) return std::string(stem);

    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> full, byStem;
    while (dirent* e = readdir(d)) {
        std::string_view name = e->d_name;
        if (equalsIgnoringCase(name, component)) {
            // The smallest name in byte order wins: "Main.prg" beats "main.prg" because 'M' sorts
            // before 'm'.
            if (!full || name < *full) full = std::string(name);
        } else if (!stem.empty() && equalsIgnoringCase(name, stem)) {
            if (!byStem || name < *byStem) byStem = std::string(name);
        }
    }
    closedir(d);
    // The scan runs only when neither the exact name nor the exact stem exists, and a case variant
    // of the full name is preferred over one of the stem.
    return full ? full : byStem;
}

// Splits a host path into its directory part (without the final '/', "/"
// for the root, empty for none) and its last component.
void splitLast(const std::string& path, std::string& dir, std::string& last) {
    // "a/b/c" gives "a/b" and "c"; "/x" gives "/" and "x"; "x" gives "" and "x"; "dir/" gives an
    // empty last component.
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        dir.clear();
        last = path;
    } else {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        last = path.substr(slash + 1);
    }
}

// On a mismatch the match goes back to the last '*' and lets it cover one more name character.
// With "*.PRG" against "a.b.prg", the star takes "a", fails at 'b', and ends up covering "a.b".
bool wildcardGlob(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

uint8_t attributesOf(const std::string& path, std::string_view name, const struct stat& st) {
    uint8_t attributes = 0;
    // No write bit at all is read-only too, also for a user (root) whom
    // access() would let write anyway.
    if (access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) attributes |= AttrReadOnly;
    // A leading dot marks the entry hidden, in the way the Unix convention does.
    if (!name.empty() && name[0] == '.') attributes |= AttrHidden;
    if (S_ISDIR(st.st_mode))
        attributes |= AttrDirectory;
    else if (S_ISREG(st.st_mode))
        attributes |= AttrArchive;
    else
        attributes |= AttrSystem;
    return attributes;
}

}  // namespace

std::string hostSeparators(std::string_view name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::optional<std::string> resolveExisting(std::string_view name) {
    std::string path = hostSeparators(name);
    if (path.empty()) return std::string(".");
    // A path that exists as written is returned unchanged, with no directory scans.
    if (exists(path)) return path;

    // An absolute path starts from "/"; a relative one starts from "", which matchComponent reads
    // as the current directory.
    std::string resolved = path[0] == '/' ? "/" : "";
    size_t start = 0;
    // The bound is <= so that the last component, which has no slash after it, is still resolved.
    // Empty components from "//" or a trailing '/' are skipped. "SUB\MAIN.PRG" becomes
    // "SUB/MAIN.PRG" and may resolve to "sub/main.prg".
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string_view component(path.data() + start, slash - start);
        start = slash + 1;
        if (component.empty()) continue;
        std::optional<std::string> match = matchComponent(resolved, component);
        if (!match) return std::nullopt;
        resolved = join(resolved, *match);
    }
    return resolved;
}

std::string nameForNewFile(std::string_view name) {
    std::string path = hostSeparators(name);
    std::string dir, last;
    splitLast(path, dir, last);
    if (!dir.empty()) {
        // A directory that cannot be resolved is kept as written.
        if (std::optional<std::string> existing = resolveExisting(dir)) dir = *existing;
    }
    if (!last.empty()) {
        std::optional<std::string> match = matchComponent(dir, last);
        struct stat st;
        // An existing entry of another case is taken over only when it is not a directory;
        // otherwise the last component stays as given.
        if (match && stat(join(dir, *match).c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) last = *match;
    }
    return join(dir, last);
}

bool fileExists(std::string_view name) {
    // A wildcard name names no single file, so it never exists.
    if (name.find_first_of("*?") != std::string_view::npos) return false;
    // "PRN" or "nul:" is a device even when a file of that name lies in the directory.
    if (isDeviceName(name)) return false;
    std::optional<std::string> path = resolveExisting(name);
    struct stat st;
    return path && stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(std::string_view name) {
    std::optional<std::string> path = resolveExisting(name);
    struct stat st;
    return path && stat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // The DOS extras are tried only when the plain glob fails. "X.*" also matches "X", and "*."
    // matches only names with no dot. A lone "." is too short to take either form.
    if (wildcardGlob(pattern, name)) return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return wildcardGlob(pattern.substr(0, pattern.size() - 2), name);
    if (pattern.size() >= 2 && pattern.back() == '.')
        return name.find('.') == std::string_view::npos &&
               wildcardGlob(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

std::vector<DirEntry> findFiles(std::string_view pattern, uint8_t attributeMask) {
    std::vector<DirEntry> matches;
    std::string dir, last;
    splitLast(hostSeparators(pattern), dir, last);
    // A pattern ending in '/' has no name part and matches nothing.
    if (last.empty()) return matches;
    std::optional<std::string> hostDir = resolveExisting(dir);
    if (!hostDir) return matches;

    DIR* d = opendir(hostDir->c_str());
    if (!d) return matches;
    const uint8_t restricted = AttrHidden | AttrSystem | AttrDirectory;
    while (dirent* e = readdir(d)) {
        std::string_view name = e->d_name;
        if (name == "." || name == ".." || !wildcardMatch(last, name)) continue;
        // Without a directory part, the bare name is a path relative to the current directory.
        std::string path = join(dir.empty() ? std::string() : *hostDir, name);
        struct stat st;
        // If stat fails, for example on a link whose target is missing, lstat describes the link
        // itself, so the entry is still listed, as a system entry.
        if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) continue;
        uint8_t attributes = attributesOf(path, name, st);
        // Each restricted bit must be in the mask. With mask 0, dot files and directories are left
        // out; with AttrDirectory alone, "sub" is listed but ".git" is not, because it is also
        // hidden.
        if ((attributes & restricted & ~attributeMask) != 0) continue;
        DirEntry entry{std::string(name), attributes, 0, 0, uint64_t(st.st_size)};
        packDosStamp(st.st_mtime, entry.date, entry.time);
        matches.push_back(std::move(entry));
    }
    closedir(d);
    // Byte order puts capital letters before small ones.
    std::sort(matches.begin(), matches.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return matches;
}

void packDosStamp(std::time_t when, uint16_t& date, uint16_t& time) {
    std::tm local{};
    localtime_r(&when, &local);
    // The year field has seven bits, offsets 0 to 127 from 1980, so the year is clamped to fit.
    int year = std::clamp(local.tm_year + 1900, 1980, 2107);
    // Year offset 44, month 3 and day 15 give 44<<9 | 3<<5 | 15 = 22528 + 96 + 15 = 22639.
    date = uint16_t(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    // Seconds are stored in two-second steps: 13:45:31 gives 13<<11 | 45<<5 | 15 = 28079, the odd
    // second being lost.
    time = uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

}  // namespace tarvo
