// Files with DOS manners on a Unix host. Names may use '\' or '/' between
// directories; existing files and directories are found with each path
// component matched case-insensitively (an exact match preferred); a name
// ending in '.' with an empty extension ("MODULES.") also finds the host file
// without the dot. New files get the name exactly as the program formed it.
// The directory search takes DOS wildcards and attribute masks and reports
// DOS attribute bytes and packed date and time stamps.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// DOS attribute bits. Read-only: the user may not write the file, or it has
// no write permission bit at all; hidden: the name begins with '.'; system:
// neither a regular file nor a directory; archive: every regular file.
constexpr uint8_t AttrReadOnly = 0x01;
constexpr uint8_t AttrHidden = 0x02;
constexpr uint8_t AttrSystem = 0x04;
constexpr uint8_t AttrDirectory = 0x10;
constexpr uint8_t AttrArchive = 0x20;

// The name with every '\' turned into '/'.
std::string hostSeparators(std::string_view name);

// The host path of an existing file or directory for a DOS-style name, or
// nothing when none exists. "" and "." name the current directory.
std::optional<std::string> resolveExisting(std::string_view name);
// The host path under which to create a file: the directories resolved as
// above, the last component as given, unless a file of that name exists
// under another case (then that file's name, so it is replaced, not doubled).
std::string nameForNewFile(std::string_view name);

// A plain file of this name exists (symbolic links followed): one that can
// be read as a program, a list or a settings file. Directories, FIFOs and
// devices do not count, nor does a name holding '*' or '?'.
bool fileExists(std::string_view name);
bool isDirectory(std::string_view name);

// One directory-search match.
struct DirEntry {
    std::string name;    // the host's name, as it is (long names are not cut)
    uint8_t attributes;  // Attr* bits
    uint16_t date;       // DOS packed date: (year-1980)<<9 | month<<5 | day
    uint16_t time;       // DOS packed time: hour<<11 | minute<<5 | second/2
    uint64_t size;       // bytes
};

// All matches of pattern, sorted by name. The pattern may hold a directory
// part ("SUBDIR\*.PRG", resolved as above; wildcards only in the last part).
// Read-only and archive files always match; hidden, system and directory
// entries only when their bit is in attributeMask. "." and ".." are not
// reported. An unreadable or missing directory gives no matches.
std::vector<DirEntry> findFiles(std::string_view pattern, uint8_t attributeMask);

// DOS wildcard match of a name against a pattern, case-insensitive (ASCII):
// '?' one character, '*' any run; "*.*" matches every name, a pattern ending
// in '.' matches names without an extension ("*." names with no '.'), and
// "X.*" also matches "X" without an extension.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Packs a host time (local time) into the DOS form; years before 1980 count
// as 1980, years after 2107 as 2107.
void packDosStamp(std::time_t when, uint16_t& date, uint16_t& time);

}  // namespace tarvo
