// File identity through stat: the device and the file number.
#include "platform/file_identity.h"

#include <string>
#include <sys/stat.h>

#include "platform/host_files.h"

namespace tarvo {

std::optional<FileIdentity> fileIdentity(std::string_view name) {
    std::optional<std::string> path = resolveExisting(name);
    struct stat st;
    // stat follows symbolic links, so a link and its target have the same device and file number.
    if (!path || stat(path->c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

bool sameExistingFile(std::string_view first, std::string_view second) {
    std::optional<FileIdentity> a = fileIdentity(first), b = fileIdentity(second);
    // If either name resolves to nothing, the result is false, even when neither exists.
    return a && b && *a == *b;
}

}  // namespace tarvo
