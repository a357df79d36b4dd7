// Keys from a byte stream (standard input that is not a terminal) and from a
// terminal (a pseudo-terminal here): decoding, the end of input, no hanging.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/keyboard_stream.h"
#include "platform/keyboard_terminal.h"
#include "platform/screen_grid.h"

namespace tarvo {
namespace {

// A pipe whose read end is the keyboard's input.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fd), 0); }
    ~Pipe() {
        closeWriter();
        ::close(fd[0]);
    }
    void send(std::string_view bytes) { EXPECT_EQ(::write(fd[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void closeWriter() {
        if (fd[1] >= 0) ::close(fd[1]);
        fd[1] = -1;
    }
};

// Counts the flushes a keyboard asks of its screen.
class CountingScreen : public GridScreen {
public:
    void flush() override { ++flushes; }
    int flushes = 0;
};

TEST(StreamKeyboard, BytesAreKeysAndLineFeedsAreEnter) {
    Pipe in;
    in.send(std::string("ab\r\nx\n\0H\x1b", 9));
    in.closeWriter();
    StreamKeyboard k(in.fd[0]);
    std::vector<int> keys;
    for (int i = 0; i < 8; ++i) keys.push_back(k.readKey());
    EXPECT_EQ(keys, (std::vector<int>{'a', 'b', 13, 'x', 13, 0, 72, 27}));
    EXPECT_FALSE(k.keyPressed());
    EXPECT_EQ(k.readKey(), KeyEsc);  // the end of input: Esc, never a hang
    EXPECT_TRUE(k.atEnd());
}

TEST(StreamKeyboard, KeyPressedDoesNotWaitAndAWaitingReadFlushesTheScreen) {
    Pipe in;
    CountingScreen screen;
    StreamKeyboard k(in.fd[0], &screen);
    EXPECT_FALSE(k.keyPressed());
    in.send("q");
    EXPECT_EQ(k.readKey(), 'q');
    EXPECT_EQ(screen.flushes, 1);
    in.closeWriter();
    EXPECT_EQ(k.readKey(), KeyEsc);
}

TEST(StreamKeyboard, NoInputAtAllReadsAsEsc) {
    StreamKeyboard k(-1);
    EXPECT_FALSE(k.keyPressed());
    EXPECT_EQ(k.readKey(), KeyEsc);
}

TEST(TerminalKeyboard, DecodesKeysInRawModeAndRestoresTheMode) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    tcgetattr(slave, &before);
    ASSERT_TRUE(before.c_lflag & ICANON);
    {
        TerminalKeyboard k(slave, nullptr, TerminalKeys::FullScreen);
        termios raw{};
        tcgetattr(slave, &raw);
        EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
        EXPECT_FALSE(raw.c_iflag & ICRNL);

        const std::string typed = "a\r\x03\x1b[A\x1b[21~\x7f";
        ASSERT_EQ(::write(master, typed.data(), typed.size()), ssize_t(typed.size()));
        std::vector<int> keys;
        for (int i = 0; i < 8; ++i) keys.push_back(k.readKey());
        EXPECT_EQ(keys, (std::vector<int>{'a', 13, 3, 0, ScanUp, 0, ScanF10, 8}));

        ASSERT_EQ(::write(master, "\x1b", 1), 1);  // a lone Esc comes after the short wait
        EXPECT_EQ(k.readKey(), KeyEsc);
        EXPECT_FALSE(k.keyPressed());
    }
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ECHO);
    ::close(master);
    ::close(slave);
}

}  // namespace
}  // namespace tarvo
