// Replacing a file while keeping its old contents within reach. A run may
// write an output over a file that it only later finds to be one of its own
// sources; the old file is therefore renamed to a hidden name beside it
// instead of being truncated, and the run either drops it (the run is done
// with its sources) or puts it back (the file was a source after all).
#pragma once

#include <optional>
#include <string>

namespace tarvo {

// path (a host path) is renamed to a hidden name in its directory, and an
// empty file with the same permission bits (and owner, where allowed) takes
// its place. Only for a plain file (not a symbolic link) that the user may
// write: the name it was kept under, or nothing when the file was left as it
// was (then writing over it truncates it, as before).
std::optional<std::string> replaceKeepingOriginal(const std::string& path);
// Renames the kept file back to path, replacing whatever is there. 0 or errno.
int putOriginalBack(const std::string& kept, const std::string& path);
// Removes the kept file. 0 or errno.
int dropOriginal(const std::string& kept);

}  // namespace tarvo
