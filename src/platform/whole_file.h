// Writing a whole file at once, for outputs made complete in memory (the
// call graph): the bytes go to a hidden temporary file beside the target,
// which is renamed over the target only when every byte is written. A
// reader never sees half a file, and a failed write leaves the old one.
#pragma once

#include <string_view>

namespace tarvo {

// name follows the host-file rules (case-insensitive lookup, '\'). 0, or
// the errno of the failure (the temporary file is then removed). A new file
// gets the usual permission bits (0666 less the umask); a replaced one keeps
// its own.
int writeWholeFile(std::string_view name, std::string_view bytes);

}  // namespace tarvo
