// DOS-style names on the host: case-insensitive lookup, '\' separators, the
// "NAME." form, new-file names, wildcards, the directory search with its
// attribute mask, and packed stamps.
#include "platform/host_files.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/device_names.h"
#include "platform/temp_dir.h"

namespace tarvo {
namespace {

using testing::TempDir;

// Each component is matched against directory entries without regard to case, and '\' counts as a
// separator. When several entries differ only in case, an exact spelling wins; otherwise the
// smallest variant in byte order is taken. So "exact.Txt" gives "EXACT.TXT", since 'X' (0x58)
// sorts before 'x' (0x78).
TEST(HostFiles, ResolvesEachComponentIgnoringCase) {
    TempDir dir;
    dir.write("Sub/Main.prg", "");
    dir.write("MODULES", "");
    dir.write("Exact.txt", "");
    dir.write("EXACT.TXT", "");
    const std::string& d = dir.path();

    EXPECT_EQ(resolveExisting(d + "\\sub\\MAIN.PRG"), d + "/Sub/Main.prg");
    EXPECT_EQ(resolveExisting(d + "/SUB/"), d + "/Sub");
    EXPECT_EQ(resolveExisting(d + "/modules."), d + "/MODULES");  // "NAME." = no extension
    EXPECT_EQ(resolveExisting(d + "/Exact.txt"), d + "/Exact.txt");  // exact match preferred
    EXPECT_EQ(resolveExisting(d + "/EXACT.TXT"), d + "/EXACT.TXT");
    EXPECT_EQ(resolveExisting(d + "/exact.Txt"), d + "/EXACT.TXT");  // smallest of the variants
    EXPECT_EQ(resolveExisting(d + "/missing"), std::nullopt);
    // A path that goes on through a file resolves to nothing. So does a "NAME." form whose name
    // already has an extension.
    EXPECT_EQ(resolveExisting(d + "/Sub/Main.prg/x"), std::nullopt);
    EXPECT_EQ(resolveExisting(d + "/Sub/Main.prg."), std::nullopt);  // has an extension already
}

// The working directory is changed for this test and put back by the last line.
TEST(HostFiles, RelativeNamesAndTheCurrentDirectory) {
    TempDir dir;
    dir.write("Sub/Main.prg", "");
    char old[4096];
    ASSERT_TRUE(getcwd(old, sizeof old));
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // A relative name resolves against the current directory and stays relative. An empty name
    // resolves to ".".
    EXPECT_EQ(resolveExisting("SUB\\MAIN.PRG"), "Sub/Main.prg");
    EXPECT_EQ(resolveExisting(""), ".");
    EXPECT_EQ(nameForNewFile("sub\\Report.FLO"), "Sub/Report.FLO");
    EXPECT_TRUE(fileExists("sub\\main.prg"));
    ASSERT_EQ(chdir(old), 0);
}

// An existing file that matches in any case gives its own spelling, so a save replaces it instead
// of making a second file. Otherwise the existing directories take their real spelling and the
// last component is kept as written. A directory, or a missing directory part, leaves the name as
// given.
TEST(HostFiles, NewFileNames) {
    TempDir dir;
    dir.write("Sub/Main.prg", "");
    const std::string& d = dir.path();
    EXPECT_EQ(nameForNewFile(d + "\\SUB\\main.PRG"), d + "/Sub/Main.prg");  // replaces, not doubles
    EXPECT_EQ(nameForNewFile(d + "\\SUB\\MAIN.FLO"), d + "/Sub/MAIN.FLO");  // exactly as formed
    EXPECT_EQ(nameForNewFile(d + "/sub"), d + "/sub");  // a directory is not a file to replace
    EXPECT_EQ(nameForNewFile(d + "/NoDir/x.txt"), d + "/NoDir/x.txt");
}

// Only regular files count, found in any case and including dot-names. Directories, FIFOs, a link
// to a device, wildcard patterns and the console name are all reported as absent.
TEST(HostFiles, ExistenceDeletionAndDevices) {
    TempDir dir;
    dir.write("Sub/Main.prg", "");
    dir.write(".hidden", "");
    const std::string& d = dir.path();
    EXPECT_TRUE(fileExists(d + "/sub/main.PRG"));
    EXPECT_TRUE(fileExists(d + "/.HIDDEN"));
    EXPECT_FALSE(fileExists(d + "/sub"));  // a directory is no file
    ASSERT_EQ(mkfifo((dir / "pipe.prg").c_str(), 0644), 0);
    // The link resolves to a character device, so following it must not make it count as a file.
    ASSERT_EQ(symlink("/dev/zero", (dir / "zero.prg").c_str()), 0);
    EXPECT_FALSE(fileExists(d + "/pipe.prg"));  // nor is a FIFO or a device
    EXPECT_FALSE(fileExists(d + "/zero.prg"));
    EXPECT_FALSE(fileExists(d + "/sub/*.prg"));  // wildcards never exist
    EXPECT_FALSE(fileExists(d + "/sub/main.pr?"));
    EXPECT_FALSE(fileExists("Con"));
    EXPECT_TRUE(isDirectory(d + "/SUB"));
    EXPECT_FALSE(isDirectory(d + "/sub/main.prg"));
}

// Device names ignore case and allow one trailing colon. A path part, an extension, a second colon
// or a port outside 1 to 3 makes an ordinary name, and printerPortOfName then gives 0.
TEST(DeviceNames, ConsoleAndPrinterPorts) {
    struct Case {
        const char* name;
        bool console;
        int port;
    } cases[] = {
        {"Con", true, 0},   {"CON", true, 0},   {"con:", true, 0},  {"cons", false, 0},
        {"Con.txt", false, 0}, {"Lpt1", false, 1}, {"lpt2:", false, 2}, {"LPT3", false, 3},
        {"LPT4", false, 0}, {"LPT0", false, 0}, {"LPT", false, 0},  {"lpt1::", false, 0},
        {"x/Con", false, 0}, {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isConsoleName(c.name), c.console);
        EXPECT_EQ(printerPortOfName(c.name), c.port);
    }
}

// '*' matches any run of characters, even none and even across dots, while '?' needs exactly one.
// A pattern ending in '.' matches only names without an extension, and "NAME.*" also matches a
// bare "NAME". Case is ignored, and a trailing space in the name is not trimmed.
TEST(Wildcards, MatchAsDosDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "MAIN.PRG", true},     {"*.*", "README", true},        {"*.*", "a.b.c", true},
        {"*", "MAIN.PRG", true},       {"*.PRG", "main.prg", true},    {"*.PRG", "MAIN.PRGX", false},
        {"*.prg", "MAIN.FLO", false},  {"*.", "MODULES", true},        {"*.", "MAIN.PRG", false},
        {"MODULES.", "modules", true}, {"MODULES.", "MODULES.", true}, {"MODULES.", "MODULES.X", false},
        {"MAIN.*", "MAIN", true},      {"MAIN.*", "main.txt", true},   {"MAIN.*", "MAINX", false},
        {"?AIN.PRG", "MAIN.PRG", true}, {"?AIN.PRG", "AIN.PRG", false}, {"M??N.*", "moon.x", true},
        {"A*B", "AxxB", true},          {"A*B", "AxxBx", false},       {"*AB*", "xxabyy", true},
        {"MAIN.PRG", "Main.Prg", true}, {"MAIN.PRG", "MAIN.PRG ", false}, {"", "", true},
        {"?", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.matches);
    }
}

// The year after 1980 goes in bits 9 and up, the month in bits 5 to 8, and the day in bits 0 to 4.
// For example, 2024-02-29 gives (44<<9)|(2<<5)|29 = 22621.
uint16_t packedDate(int year, int month, int day) { return uint16_t(((year - 1980) << 9) | (month << 5) | day); }
// The hour goes in bits 11 to 15, the minute in bits 5 to 10, and half the seconds in bits 0 to 4.
// Odd seconds round down, so 13:45:31 packs as 30 seconds.
uint16_t packedTime(int hour, int minute, int second) {
    return uint16_t((hour << 11) | (minute << 5) | (second / 2));
}

// The fields are read as local time. tm_isdst = -1 lets mktime choose daylight saving, so packing
// the stamp back in local time gives the same fields. Access and modification times are both set.
void setModificationTime(const std::string& path, int year, int month, int day, int hour, int minute,
                         int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    timeval times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

// tm_mon 5 is June. A time before 1980 is clamped to year 1980, while the month and day are kept.
TEST(HostFiles, PackedStamps) {
    uint16_t date, time;
    std::tm local{};
    local.tm_year = 2023 - 1900, local.tm_mon = 5, local.tm_mday = 15;
    local.tm_hour = 13, local.tm_min = 45, local.tm_sec = 31, local.tm_isdst = -1;
    packDosStamp(mktime(&local), date, time);
    EXPECT_EQ(date, packedDate(2023, 6, 15));
    EXPECT_EQ(time, packedTime(13, 45, 30));

    local.tm_year = 1975 - 1900;
    packDosStamp(mktime(&local), date, time);
    EXPECT_EQ(date, packedDate(1980, 6, 15));
}

// The read-only bit comes from mode 0444 and the hidden one from a leading dot. The FIFO, the
// directory and the link each test how a non-regular entry is classed.
TEST(HostFiles, DirectorySearchAttributesAndMask) {
    TempDir dir;
    std::string plain = dir.write("Main.prg", "12345");
    std::string locked = dir.write("LOCKED.PRG", "");
    dir.write(".secret.prg", "");
    dir.write("Sub/Inner.PRG", "xy");
    dir.write("notes.txt", "");
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    ASSERT_EQ(mkfifo((dir / "pipe.prg").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((dir / "dir.prg").c_str(), 0755), 0);
    ASSERT_EQ(symlink("Main.prg", (dir / "link.prg").c_str()), 0);
    setModificationTime(plain, 2024, 2, 29, 23, 59, 58);

    // The expected lists are in byte order of names, so findFiles must return that order.
    auto search = [&](const std::string& pattern, uint8_t mask) {
        std::vector<std::pair<std::string, int>> found;
        for (const DirEntry& e : findFiles(pattern, mask)) found.emplace_back(e.name, e.attributes);
        return found;
    };
    using Found = std::vector<std::pair<std::string, int>>;
    const std::string all = dir / "*.PRG";
    // Under every mask tried, ordinary entries appear and ReadOnly or Archive in the mask selects
    // nothing extra. Hidden adds dot-files, System adds the FIFO and Directory adds directories. A
    // link to a file reports as that file; notes.txt fails the pattern.
    EXPECT_EQ(search(all, AttrReadOnly | AttrArchive),
              (Found{{"LOCKED.PRG", AttrReadOnly | AttrArchive}, {"Main.prg", AttrArchive}, {"link.prg", AttrArchive}}));
    EXPECT_EQ(search(all, AttrHidden),
              (Found{{".secret.prg", AttrHidden | AttrArchive},
                     {"LOCKED.PRG", AttrReadOnly | AttrArchive},
                     {"Main.prg", AttrArchive},
                     {"link.prg", AttrArchive}}));
    EXPECT_EQ(search(all, AttrSystem | AttrDirectory),
              (Found{{"LOCKED.PRG", AttrReadOnly | AttrArchive},
                     {"Main.prg", AttrArchive},
                     {"dir.prg", AttrDirectory},
                     {"link.prg", AttrArchive},
                     {"pipe.prg", AttrSystem}}));
    // A directory part in any case, with '\'.
    EXPECT_EQ(search(dir.path() + "\\SUB\\*.prg", 0), (Found{{"Inner.PRG", AttrArchive}}));
    // A missing directory gives an empty list rather than an error.
    EXPECT_EQ(search(dir / "nodir/*.*", 0xFF), Found{});

    // A name without wildcards finds the one file. Its size is 5 bytes, and its stamp packs the
    // time set earlier, with 58 seconds stored as 29.
    std::vector<DirEntry> main = findFiles(dir / "MAIN.PRG", 0);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].size, 5u);
    EXPECT_EQ(main[0].date, packedDate(2024, 2, 29));
    EXPECT_EQ(main[0].time, packedTime(23, 59, 58));
}

}  // namespace
}  // namespace tarvo
