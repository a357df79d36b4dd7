// Saving the settings into a program file: only the record's own bytes
// change, the file is replaced whole with its permissions, and files that
// are not Tarvo program files or cannot be written are refused untouched.
#include "config/settings_store.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "config/settings_file.h"
#include "platform/temp_dir.h"

// Declared here for posix_spawn, which takes the environment to hand to the child.
extern char** environ;

namespace tarvo {
namespace {

using namespace tarvo::testing;

// A stand-in program file: some bytes, the options record behind its tag,
// more bytes, the setup record behind its tag, and a tail.
struct FakeProgram {
    // The whole file image. The two offsets point past each tag, at the record's first byte.
    std::string bytes;
    size_t options = 0;  // offset of OptionDefaults byte 0
    size_t setup = 0;    // offset of Setup byte 0
};

// Built from the records as they are in memory when it is called, so tests call it before changing
// any setting. With tag length T, options is 1000 + T and setup is options + OptionsSize + 333 +
// T.
FakeProgram fakeProgram() {
    FakeProgram p;
    p.bytes = std::string(1000, '\x7F') + optionTag();
    p.options = p.bytes.size();
    p.bytes += optionBytes() + std::string(333, '\0') + setupTag();
    p.setup = p.bytes.size();
    p.bytes += setupBytes() + "tail";
    return p;
}

// Half-open range: from 10 with length 4 holds offsets 10 to 13.
bool inside(size_t offset, size_t from, size_t length) { return offset >= from && offset < from + length; }

TEST(SettingsStore, SaveOptionDefaultsWritesOnlyItsBytesAndNeverByte13) {
    SettingsGuard guard;
    TempDir dir;
    FakeProgram before = fakeProgram();
    std::string path = dir.write("TARVO.EXE", before.bytes);

    options().destination = 'P';
    options().lineNumbers = 1;
    options().reserved = 0x55;  // must not reach the file
    options().procedureToDisplay.assign("REPORT");
    options().lastLine = 300;
    setup().windowColor = 0x1E;  // Setup is not saved by this

    // The file was written as TARVO.EXE and is saved under tarvo.exe. The changes read back from
    // TARVO.EXE show that the save finds the file whatever the case of its name.
    SaveResult result = saveOptionDefaults(dir.path() + "/tarvo.exe");
    ASSERT_TRUE(result) << result.message;
    std::string after = readFile(path);
    ASSERT_EQ(after.size(), before.bytes.size());
    std::vector<size_t> changed = differingOffsets(before.bytes, after);
    // Some byte must change, or the range checks below would also pass for a save that wrote
    // nothing.
    EXPECT_FALSE(changed.empty());
    for (size_t offset : changed) {
        EXPECT_TRUE(inside(offset, before.options, OptionsSize)) << offset;
        EXPECT_NE(offset, before.options + 13);
    }
    std::string expected = optionBytes();
    // Byte 13 is expected to be 0 in the file, while every other byte matches memory.
    expected[13] = 0;
    EXPECT_EQ(after.substr(before.options, OptionsSize), expected);
}

TEST(SettingsStore, SaveSetupWritesTheWholeRecordAndNothingElse) {
    SettingsGuard guard;
    TempDir dir;
    FakeProgram before = fakeProgram();
    std::string path = dir.write("TARVO.EXE", before.bytes);

    setIndentCount(5);
    setup().leftMargin = 0x0102;
    setup().reportHeading.assign("\\short\\");  // old tail bytes stay behind the length
    setup().windowTitleColor = 0x4F;
    options().destination = 'F';  // OptionDefaults is not saved by this

    SaveResult result = saveSetup(path);
    ASSERT_TRUE(result) << result.message;
    std::string after = readFile(path);
    for (size_t offset : differingOffsets(before.bytes, after))
        EXPECT_TRUE(inside(offset, before.setup, SetupSize)) << offset;
    EXPECT_EQ(after.substr(before.setup, SetupSize), setupBytes());
    // Text of the longer heading that stood there before the shorter assign is still found after
    // the record's start. The save copies the bytes past the new length as they are in memory.
    EXPECT_NE(after.find("Page &P", before.setup), std::string::npos);
}

TEST(SettingsStore, SaveExtrasWritesItsRecordAndNothingElse) {
    SettingsGuard guard;
    TempDir dir;
    FakeProgram before = fakeProgram();
    // The Extras tag and record go after the tail, followed by "end"; at is the offset of the
    // record's first byte.
    before.bytes += extrasTag();
    const size_t at = before.bytes.size();
    before.bytes += extrasBytes() + "end";
    std::string path = dir.write("TARVO.EXE", before.bytes);

    extras().dialect = DialectClipper;
    Extras::setName(extras().codepage, "utf-8");
    Extras::setName(extras().codepageFallback, "866");
    extras().outputEncoding = EncodingUtf8;
    setup().windowColor = 0x1E;  // Setup is not saved by this

    SaveResult result = saveExtras(path);
    ASSERT_TRUE(result) << result.message;
    std::string after = readFile(path);
    ASSERT_EQ(after.size(), before.bytes.size());
    std::vector<size_t> changed = differingOffsets(before.bytes, after);
    EXPECT_FALSE(changed.empty());
    for (size_t offset : changed) EXPECT_TRUE(inside(offset, at, sizeof(Extras))) << offset;
    EXPECT_EQ(after.substr(at, sizeof(Extras)), extrasBytes());

    // A program file of a tarvo without the Extras record is refused untouched.
    const FakeProgram older = fakeProgram();
    // This file has no Extras tag, so saving Extras finds no place to write and must leave it byte
    // for byte.
    std::string olderPath = dir.write("OLD.EXE", older.bytes);
    SaveResult refused = saveExtras(olderPath);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message.find("is not a Tarvo program file"), std::string::npos) << refused.message;
    EXPECT_EQ(readFile(olderPath), older.bytes);
}

TEST(SettingsStore, RefusesFilesThatAreNotTarvoProgramFiles) {
    TempDir dir;
    const FakeProgram good = fakeProgram();
    // Each case rewrites OTHER.EXE with its bytes. "both tags twice" is the whole file repeated,
    // and "record cut short" ends 100 bytes into the setup record.
    struct Case {
        const char* what;
        std::string bytes;
        SaveResult (*save)(std::string_view);
        const char* message;
    } cases[] = {
        {"no tags", std::string(5000, 'x'), saveOptionDefaults, "is not a Tarvo program file"},
        {"both tags twice", good.bytes + good.bytes, saveOptionDefaults, "more than once"},
        {"record cut short", good.bytes.substr(0, good.setup + 100), saveSetup, "is not a Tarvo program file"},
        {"empty file", "", saveSetup, "is not a Tarvo program file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.write("OTHER.EXE", c.bytes);
        SaveResult result = c.save(path);
        EXPECT_FALSE(result);
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
        // The message must name the file it refused.
        EXPECT_NE(result.message.find("OTHER.EXE"), std::string::npos) << result.message;
        EXPECT_EQ(readFile(path), c.bytes);
    }
    // A missing file is reported with ENOENT in error, not only by a message.
    SaveResult missing = saveSetup(dir / "MISSING.EXE");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(saveSetup(dir.path()));  // a directory
}

TEST(SettingsStore, RefusesReadOnlyFilesAndDirectoriesUntouched) {
    SettingsGuard guard;
    setup().screenLines = 43;  // something to write
    TempDir dir;
    FakeProgram program = fakeProgram();

    // Mode 0444 makes the file itself read-only.
    std::string locked = dir.write("LOCKED.EXE", program.bytes);
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    SaveResult result = saveSetup(locked);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message.find("read-only"), std::string::npos) << result.message;
    EXPECT_EQ(readFile(locked), program.bytes);

    // Here the file is writable but its directory is not, so no replacement can be created beside
    // it. The save must still say read-only.
    std::string inLockedDir = dir.write("ro/TARVO.EXE", program.bytes);
    ASSERT_EQ(chmod((dir / "ro").c_str(), 0555), 0);
    result = saveSetup(inLockedDir);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message.find("read-only"), std::string::npos) << result.message;
    EXPECT_EQ(readFile(inLockedDir), program.bytes);
    // Only the program remains in ro: no temporary file was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "ro"), {}), 1);
}

// A program that its user may not write (installed for the whole system)
// names the copy in ~/bin that can save instead, unless it is that copy.
TEST(SettingsStore, ReadOnlyProgramNamesACopyInTheUsersBin) {
    SettingsGuard guard;
    setup().screenLines = 43;  // something to write
    TempDir dir;
    // HOME points into the temporary directory, so ~/bin is home/bin there. The old value is
    // copied first because a later setenv may overwrite the string getenv returned.
    const std::string home = dir / "home";
    const char* savedHome = std::getenv("HOME");
    const std::string homeBefore = savedHome ? savedHome : "";
    setenv("HOME", home.c_str(), 1);
    const std::string program = fakeProgram().bytes;

    const struct {
        const char* file;
        const char* lockedDirectory;  // made read-only instead of the file, if any
        bool copy;
    } cases[] = {
        {"usr/bin/tarvo", nullptr, true},
        {"opt/tarvo/bin/tarvo", "opt/tarvo/bin", true},
        {"home/bin/tarvo", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.write(c.file, program);
        const std::string locked = c.lockedDirectory ? dir / c.lockedDirectory : path;
        ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
        const SaveResult result = saveSetup(path);
        EXPECT_FALSE(result);
        EXPECT_NE(result.message.find("read-only"), std::string::npos) << result.message;
        // canonical resolves every link, because the expected command names the real file.
        const std::string real = std::filesystem::canonical(path).string();
        // A read-only program outside ~/bin, whether the file or its directory is locked, gets the
        // install command and the copy to run. The program already in ~/bin gets neither.
        EXPECT_EQ(result.copyCommand, c.copy ? "install -Dt ~/bin " + real : "");
        EXPECT_EQ(result.copyToRun, c.copy ? "~/bin/tarvo" : "");
        EXPECT_EQ(readFile(path), program);
    }
    // HOME is put back, or removed if it was unset before.
    if (savedHome)
        setenv("HOME", homeBefore.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(SettingsStore, ReplacesTheFileWithItsPermissionsThroughLinks) {
    SettingsGuard guard;
    setup().printerWidth = 132;
    TempDir dir;
    FakeProgram program = fakeProgram();
    std::string real = dir.write("bin/tarvo", program.bytes);
    ASSERT_EQ(chmod(real.c_str(), 0750), 0);
    // TARVO.EXE is a relative link to bin/tarvo. Saving through tarvo.exe must follow it, update
    // the real file with its mode 0750 intact, and leave the link a link.
    ASSERT_EQ(symlink("bin/tarvo", (dir / "TARVO.EXE").c_str()), 0);

    SaveResult result = saveSetup(dir / "tarvo.exe");
    ASSERT_TRUE(result) << result.message;
    struct stat st;
    ASSERT_EQ(lstat((dir / "TARVO.EXE").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
    EXPECT_EQ(readFile(real).substr(program.setup, SetupSize), setupBytes());
    // No temporary copy is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "bin"), {}), 1);
}

TEST(SettingsStore, SavesIntoARunningProgram) {
    // A real executable with both records appended (the loader ignores
    // trailing bytes), running while it is saved into.
    SettingsGuard guard;
    TempDir dir;
    FakeProgram records = fakeProgram();
    // The records are appended to a real executable so it can actually run; setupAt shifts the
    // setup offset by the executable's size.
    std::string program = readFile("/bin/sleep");
    ASSERT_FALSE(program.empty());
    size_t setupAt = program.size() + records.setup;
    std::string path = dir.write("tarvo", program + records.bytes);
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);

    pid_t child;
    char arg0[] = "tarvo", arg1[] = "30";
    char* argv[] = {arg0, arg1, nullptr};
    // Runs the copy for 30 seconds; the 200 ms pause gives it time to start before the checks.
    ASSERT_EQ(posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ), 0);
    usleep(200 * 1000);
    int direct = ::open(path.c_str(), O_WRONLY);
    // While it runs, opening it for writing fails with ETXTBSY, so a successful save below cannot
    // have written into the file in place.
    EXPECT_TRUE(direct < 0 && errno == ETXTBSY) << "the running program could be opened for writing";
    if (direct >= 0) ::close(direct);

    setup().variableCase = 'L';
    SaveResult result = saveSetup(path);
    // The child is killed and reaped before any assertion, so a failure leaves no process running.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(readFile(path).substr(setupAt, SetupSize), setupBytes());
}

TEST(SettingsStore, SavingUnchangedSettingsLeavesTheFileAsItIs) {
    TempDir dir;
    FakeProgram program = fakeProgram();
    std::string path = dir.write("TARVO.EXE", program.bytes);
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_TRUE(saveSetup(path));
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // Nothing was changed, so the saved bytes equal those in the file. The unchanged inode shows
    // that no new file replaced the old one.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(readFile(path), program.bytes);
}

}  // namespace
}  // namespace tarvo
