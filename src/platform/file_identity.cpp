// File identity through stat: the device and the file number.
#include "platform/file_identity.h"

#include <optional>
#include <string>
#include <sys/stat.h>

#include "platform/host_files.h"

namespace tarvo {

namespace {

std::optional<struct stat> statOf(std::string_view name) {
    std::optional<std::string> path = resolveExisting(name);
    struct stat st;
    if (!path || stat(path->c_str(), &st) != 0) return std::nullopt;
    return st;
}

}  // namespace

bool sameExistingFile(std::string_view first, std::string_view second) {
    std::optional<struct stat> a = statOf(first), b = statOf(second);
    return a && b && a->st_dev == b->st_dev && a->st_ino == b->st_ino;
}

}  // namespace tarvo
