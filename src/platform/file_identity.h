// Whether two names reach the same existing file on the host: names that
// differ in case, in separators or in the path taken ("MAIN.PRG",
// "./main.prg", a hard or symbolic link) can all name one file, and writing
// to one of them overwrites the other.
#pragma once

#include <string_view>

namespace tarvo {

// True when both names resolve (as host_files resolves DOS-style names) to
// the same existing file: the same device and file number.
bool sameExistingFile(std::string_view first, std::string_view second);

}  // namespace tarvo
