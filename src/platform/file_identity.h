// Whether two names reach the same existing file on the host: names that
// differ in case, in separators or in the path taken ("MAIN.PRG",
// "./main.prg", a hard or symbolic link) can all name one file, and writing
// to one of them overwrites the other.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvo {

// What makes a file itself whatever name reaches it: its device and file number.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t number = 0;
    bool operator==(const FileIdentity& other) const {
        return device == other.device && number == other.number;
    }
};

// The identity of the existing file that name resolves to (as host_files
// resolves DOS-style names), or nothing when there is none.
std::optional<FileIdentity> fileIdentity(std::string_view name);

// True when both names resolve to the same existing file.
bool sameExistingFile(std::string_view first, std::string_view second);

}  // namespace tarvo
