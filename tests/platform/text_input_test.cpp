// Reading text sources line by line: line ends, the end-of-file mark, control
// bytes, long lines and the end test.
#include "platform/text_input.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/temp_dir.h"

namespace tarvo {
namespace {

using testing::TempDir;

std::vector<std::string> readAll(const std::string& path) {
    TextInput input;
    EXPECT_EQ(input.open(path), 0);
    std::vector<std::string> lines;
    std::string_view line;
    while (!input.atEnd()) {
        EXPECT_TRUE(input.readLine(line));
        lines.emplace_back(line);
    }
    EXPECT_FALSE(input.readLine(line));
    EXPECT_EQ(input.error(), 0);
    return lines;
}

struct LineCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(TextInput, SplitsLinesAsDosDoes) {
    using namespace std::string_literals;
    const std::string longLine(300, 'a');
    const std::string counted(255, 'a');
    const LineCase cases[] = {
        {"empty file", "", {}},
        {"LF, CR LF and lone CR mixed", "one\ntwo\r\nthree\rfour\n", {"one", "two", "three", "four"}},
        {"last line without a line end", "one\ntwo", {"one", "two"}},
        {"a line end at the end adds no empty line", "one\r\n", {"one"}},
        {"empty lines", "\n\r\n\r", {"", "", ""}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"Ctrl-Z ends the file", "one\ntw\x1Ao\nthree\n", {"one", "tw"}},
        {"Ctrl-Z at a line start", "one\r\n\x1A\r\nlost\r\n", {"one"}},
        {"only Ctrl-Z", "\x1A", {}},
        {"NUL and control bytes are characters", "a\0b\x01\x1B\x7F\n\tc"s, {"a\0b\x01\x1B\x7F"s, "\tc"}},
        {"300 characters: the first 255 count", longLine + "\r\nnext\r\n", {counted, "next"}},
        {"255 characters exactly", counted + "\n", {counted}},
    };
    TempDir dir;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readAll(dir.write("case.txt", c.bytes)), c.lines);
    }
}

TEST(TextInput, LineEndsAcrossBufferBoundaries) {
    // CR LF split exactly where one 64 KiB read ends and the next begins,
    // and a long line crossing a boundary.
    TempDir dir;
    std::string bytes(65535, 'x');
    bytes += "\r\nafter\n";
    bytes += std::string(70000, 'y') + "\nend";
    EXPECT_EQ(readAll(dir.write("b.txt", bytes)),
              (std::vector<std::string>{std::string(255, 'x'), "after", std::string(255, 'y'), "end"}));

    // Short lines of every length and line end: many lie in one read, some
    // straddle a boundary, with their text or between the CR and the LF.
    std::vector<std::string> lines;
    std::string text;
    const char* const ends[] = {"\r\n", "\n", "\r"};
    for (int i = 0; text.size() < 300000; ++i) {
        lines.push_back(std::string(std::size_t(i % 23), char('a' + i % 26)) + std::to_string(i));
        text += lines.back() + ends[i % 3];
    }
    EXPECT_EQ(readAll(dir.write("c.txt", text)), lines);
}

// The peak resident memory since the last reset, in KiB; -1 when the
// system cannot reset it.
long peakResidentKiB(bool reset) {
    if (reset) {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.flush();
        if (!clear) return -1;
    }
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long value;
        if (key == "VmHWM:" && status >> value) return value;
    }
    return -1;
}

TEST(TextInput, FiftyMegabyteLineIsNotHeldInMemory) {
    TempDir dir;
    const off_t lineLength = 50L * 1024 * 1024;
    std::string path = dir / "huge.txt";
    {
        // A sparse file: 50 MB of NUL bytes (ordinary characters), then two lines.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, "\r\ntail\r\n", 8, lineLength), 8);
        ::close(fd);
    }
    TextInput input;
    ASSERT_EQ(input.open(path), 0);
    long before = peakResidentKiB(true);
    std::string_view line;
    ASSERT_TRUE(input.readLine(line));
    long after = peakResidentKiB(false);
    EXPECT_EQ(line, std::string(255, '\0'));
    ASSERT_TRUE(input.readLine(line));
    EXPECT_EQ(line, "tail");
    EXPECT_TRUE(input.atEnd());
    if (before < 0 || after < 0) GTEST_SKIP() << "peak memory not measurable here";
    EXPECT_LT(after - before, 8 * 1024) << "reading the long line raised the peak by " << (after - before)
                                        << " KiB";
}

TEST(TextInput, OpenFailuresAndNames) {
    TempDir dir;
    dir.write("Sub/Main.PRG", "x\n");
    TextInput input;
    EXPECT_EQ(input.open(dir / "missing.prg"), ENOENT);
    EXPECT_EQ(input.open(dir / "sub"), EISDIR);
    // Not even opening may wait on a FIFO without a writer.
    ASSERT_EQ(mkfifo((dir / "pipe.prg").c_str(), 0644), 0);
    EXPECT_EQ(input.open(dir / "pipe.prg"), ENXIO);
    EXPECT_EQ(input.open("/dev/zero"), ENXIO);
    EXPECT_EQ(input.open("LPT1"), EACCES);
    EXPECT_FALSE(input.isOpen());
    // DOS-style: '\' separators and any case.
    EXPECT_EQ(input.open(dir.path() + "\\SUB\\main.prg"), 0);
    std::string_view line;
    ASSERT_TRUE(input.readLine(line));
    EXPECT_EQ(line, "x");
}

TEST(TextInputDeathTest, OpenOrFaultEndsTheProgramWithTheErrorNumber) {
    EXPECT_EXIT(
        {
            TextInput input;
            input.openOrFault("/nonexistent/file.prg");
        },
        ::testing::ExitedWithCode(ENOENT), "");
}

}  // namespace
}  // namespace tarvo
