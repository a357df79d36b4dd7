// The file picker: collects the plain files matching a DOS pattern; a single
// match comes back at once, several are listed by name in a framed window with
// date, time and size, and the user chooses one with the highlight and Enter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct Session;

struct FileEntry {
    std::string name;  // without directory; may be longer than 12 characters on this host
    uint32_t stamp;    // DOS packed date (high 16 bits) and time (low 16 bits)
    uint64_t size;
};

constexpr int MaxFileEntries = 400;
constexpr int FileListRows = 19;

// Returns "" when nothing matches, the one match at once, else the name chosen
// with Enter, or a one-character string holding Esc (27) when the user left
// the list with Esc. Names come back without their directory.
std::string pickFile(Session& s, std::string_view pattern);

// Shell's diminishing-gap exchange sort on the names, by character codes with
// the letters upper-cased (then by their own codes).
void sortFileEntries(std::vector<FileEntry>& entries);
// Clears the list window and shows entries from first (1-based) on its 19 rows.
void showFileList(Session& s, const std::vector<FileEntry>& entries, int first);
// "Jan  5 89    3:07 pm" at the cursor in the current colour.
void writeFileStamp(Session& s, uint32_t stamp);

}  // namespace tarvo
