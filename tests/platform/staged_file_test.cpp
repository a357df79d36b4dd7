// Staged output files: where an output name leads, and a file that takes
// its name only when committed, with the bits of the file it replaces.
#include "platform/staged_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/temp_dir.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

// Staging leaves its temporaries as names starting with '.' in the target's directory, so this
// list counts them.
std::vector<std::string> hiddenFiles(const TempDir& dir) {
    std::vector<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with('.')) hidden.push_back(entry.path().filename());
    return hidden;
}

// Only the permission bits are returned; if stat fails, the zeroed struct gives 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(StagedFile, OutputTargetsFollowLinksAndSayWhatIsThere) {
    TempDir dir;
    dir.write("OLD.FLO", "x");
    dir.write("sub/keep", "");
    ASSERT_EQ(symlink("OLD.FLO", (dir / "LINK.FLO").c_str()), 0);
    ASSERT_EQ(symlink("sub/NEW.FLO", (dir / "DANGLING.FLO").c_str()), 0);
    // The names cover a link to a file, a dangling link into sub, a link to a device, a FIFO and a
    // directory.
    ASSERT_EQ(symlink("/dev/null", (dir / "NULL.FLO").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "PIPE.FLO").c_str(), 0644), 0);
    using Kind = OutputTarget::Kind;
    const struct {
        const char* name;
        Kind kind;
        std::string path;
    } cases[] = {
        {"NEW.FLO", Kind::NewFile, dir / "NEW.FLO"},
        {"old.flo", Kind::PlainFile, dir / "OLD.FLO"},  // another case finds the file
        {"LINK.FLO", Kind::PlainFile, dir / "OLD.FLO"},
        {"DANGLING.FLO", Kind::NewFile, dir / "sub/NEW.FLO"},
        {"NULL.FLO", Kind::Device, "/dev/null"},
        {"PIPE.FLO", Kind::Other, dir / "PIPE.FLO"},
        {"sub", Kind::Directory, dir / "sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // outputTarget follows links. The dangling link's case gives NewFile at the link's
        // destination, not at the link itself.
        const OutputTarget target = outputTarget(dir / c.name);
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.path, c.path);
    }
}

TEST(StagedFile, TheTargetStaysAsItWasUntilCommitted) {
    TempDir dir;
    const std::string target = dir.write("OUT.FLO", "earlier\r\n");
    // Mode 0640 is set before staging, and after the commit the target still has 0640, taken from
    // the file it replaces.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    StagedFile staged;
    // stage returns 0 on success, and false starts the temporary empty instead of as a copy of the
    // target.
    ASSERT_EQ(staged.stage(target, false), 0);
    EXPECT_EQ(readFile(staged.temporary()), "");
    // Writing through the temporary's file name inside dir shows that it lives in the target's own
    // directory.
    dir.write(fs::path(staged.temporary()).filename(), "complete\r\n");
    EXPECT_EQ(readFile(target), "earlier\r\n");
    // commit puts the temporary in the target's place, clears staged(), and leaves no hidden file
    // behind.
    EXPECT_EQ(staged.commit(), 0);
    EXPECT_FALSE(staged.staged());
    EXPECT_EQ(readFile(target), "complete\r\n");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(hiddenFiles(dir), std::vector<std::string>{});
}

TEST(StagedFile, AFileToExtendStartsAsACopy) {
    TempDir dir;
    const std::string target = dir.write("OUT.LST", "first part\r\n");
    StagedFile staged;
    ASSERT_EQ(staged.stage(target, true), 0);
    EXPECT_EQ(readFile(staged.temporary()), "first part\r\n");
}

TEST(StagedFile, ANewFileGetsTheBitsOfTheCreationMask) {
    TempDir dir;
    // With mask 027, the new file gets 0640, which is 0666 with the bits 027 removed; the old mask
    // is restored after the commit and before the check.
    const mode_t mask = umask(027);
    StagedFile staged;
    ASSERT_EQ(staged.stage(dir / "NEW.FLO", false), 0);
    EXPECT_EQ(staged.commit(), 0);
    umask(mask);
    EXPECT_EQ(modeOf(dir / "NEW.FLO"), 0640u);
}

TEST(StagedFile, DroppedOrAbandonedItLeavesNothing) {
    TempDir dir;
    const std::string target = dir.write("OUT.FLO", "earlier\r\n");
    {
        StagedFile dropped, abandoned;
        ASSERT_EQ(dropped.stage(target, false), 0);
        ASSERT_EQ(abandoned.stage(target, false), 0);
        // Each stage makes its own hidden temporary. drop removes one, leaving the other until the
        // end of the scope.
        EXPECT_EQ(hiddenFiles(dir).size(), 2u);
        dropped.drop();
        EXPECT_EQ(hiddenFiles(dir).size(), 1u);
    }
    // The end of the scope removes the abandoned temporary, and the target keeps its earlier
    // contents.
    EXPECT_EQ(hiddenFiles(dir), std::vector<std::string>{});
    EXPECT_EQ(readFile(target), "earlier\r\n");
}

}  // namespace
}  // namespace tarvo::testing
