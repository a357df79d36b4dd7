// The line-stream screen: row semantics, glyphs in UTF-8, colours, clearing,
// the buffer and the end of the program.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/screen_stream.h"

namespace tarvo {
namespace {

// Output of a stream screen captured in a temporary file.
class Captured {
public:
    // tmpfile gives an unnamed file that is removed on fclose. The screen writes to its
    // descriptor, and text reads it back.
    Captured() : file_(std::tmpfile()) {}
    ~Captured() { std::fclose(file_); }
    StreamOutput output(bool terminal = false, bool colour = false) const {
        // The fields are the descriptor, whether it is a terminal, and whether to use colour; by
        // default the output is neither a terminal nor coloured.
        return StreamOutput{fileno(file_), terminal, colour};
    }
    std::string text() const {
        std::string all;
        char chunk[4096];
        ssize_t n;
        off_t at = 0;
        // pread reads from offset 0 without moving the descriptor's file position, so reading does
        // not disturb later writes. The loop stops at end of file (0) or on an error (-1).
        while ((n = ::pread(fileno(file_), chunk, sizeof chunk, at)) > 0) {
            all.append(chunk, std::size_t(n));
            at += n;
        }
        return all;
    }

private:
    std::FILE* file_;
};

TEST(StreamScreen, WritesFillTheRowAndALineEndSendsIt) {
    Captured out;
    {
        // The inner scope ends the screen before the last check, so its destructor sends the
        // pending row.
        StreamScreen s(out.output());
        s.write("abc");
        s.gotoXY(2, 1);
        s.write("X");            // overwrites
        s.gotoXY(6, 1);
        s.write("Z");            // blanks fill the gap
        EXPECT_EQ(s.whereX(), 7);
        s.lineEnd();
        EXPECT_EQ(s.whereX(), 1);
        s.lineEnd();             // an empty line
        s.write("last");
        s.flush();               // not a terminal: the unfinished row waits
        EXPECT_EQ(out.text(), "aXc  Z\n\n");
    }
    EXPECT_EQ(out.text(), "aXc  Z\n\nlast\n");  // sent at the end
}

TEST(StreamScreen, ColumnOneAndClearEmptiesTheRowAndClearingCutsIt) {
    Captured out;
    StreamScreen s(out.output());
    s.write("Abort processing? ");
    // Moving to column 1 and clearing empties the row before it is sent, so the prompt text never
    // reaches output that is not a terminal.
    s.gotoXY(1, s.whereY());
    s.clearToEndOfRow();
    s.write("next");
    s.lineEnd();
    s.write("abcdef");
    // Clearing from column 3 cuts "abcdef" to "ab".
    s.gotoXY(3, s.whereY());
    s.clearToEndOfRow();
    s.lineEnd();
    s.finish();
    EXPECT_EQ(out.text(), "next\nab\n");
}

TEST(StreamScreen, CodePageGlyphsGoOutInUtf8AndTheBellPrintsNothing) {
    Captured out;
    StreamScreen s(out.output());
    // Each code page byte comes out as the UTF-8 glyph shown in the expected text.
    s.write(std::string("\x1e\x1f\x11\xb3\xba\xcd\xc4\xfe", 8));
    // The NUL byte becomes a space, the bell byte takes no cell and prints nothing, and 0x7F and
    // 0x01 become glyphs.
    s.write(std::string("a\0b\x07" "c\x7f\x01", 7));
    s.bell();
    s.lineEnd();
    s.finish();
    EXPECT_EQ(out.text(), "▲▼◄│║═─■a bc⌂☺\n");
}

TEST(StreamScreen, LongRowsAreNotWrapped) {
    Captured out;
    StreamScreen s(out.output());
    const std::string line(130, 'x');
    s.write(line);
    // A row longer than 80 columns is kept whole: the cursor reaches column 131, and one line goes
    // out without a break.
    EXPECT_EQ(s.whereX(), 131);
    s.lineEnd();
    s.finish();
    EXPECT_EQ(out.text(), line + "\n");
}

TEST(StreamScreen, ClearingTheScreenSendsTheClearSequenceOnlyToATerminal) {
    for (bool terminal : {false, true}) {
        Captured out;
        StreamScreen s(out.output(terminal));
        s.write("gone");
        // Clearing the whole screen drops the unsent "gone" in both cases; only a terminal also
        // gets the cursor-home and erase sequences.
        s.clearWindow();
        s.write("Tarvo v3.0");
        s.lineEnd();
        s.setWindow({1, 2, 80, 24});
        s.clearWindow();  // not the whole screen: no clear sequence
        s.finish();
        EXPECT_EQ(out.text(), std::string(terminal ? "\x1b[H\x1b[2J" : "") + "Tarvo v3.0\n") << terminal;
    }
}

TEST(StreamScreen, AttributesBecomeAnsiColoursWhenAskedFor) {
    Captured out;
    StreamScreen s(out.output(true, true));
    // Every change of attribute starts with a reset, 0. Attribute 0x1E gives foreground 93 and
    // background 44, and 0x04 gives 31 with no background for 0. The top bit in 0x8F adds 5,
    // attribute 7 gives the bare reset, and 0x0C gives 91.
    s.setTextAttr(0x1E);
    s.write("A");
    s.setTextAttr(0x04);
    s.write("b");
    s.setTextAttr(0x8F);
    s.write("c");
    s.setTextAttr(7);
    s.write("d");
    s.setTextAttr(0x0C);
    s.write("e");
    s.lineEnd();
    s.finish();
    // The line ends with a reset before the newline, so the colour does not run into what follows.
    EXPECT_EQ(out.text(), "\x1b[0;93;44mA\x1b[0;31mb\x1b[0;97;5mc\x1b[0md\x1b[0;91me\x1b[0m\n");
}

TEST(StreamScreen, ColoursAreLeftOutWhenNotAskedFor) {
    Captured out;
    // On a terminal without colour, the attributes still change but no escape sequence is sent.
    StreamScreen s(out.output(true, false));
    s.setTextAttr(0x1E);
    s.write("A");
    s.lineEnd();
    s.finish();
    EXPECT_EQ(out.text(), "A\n");
}

TEST(StreamScreen, OnATerminalAPromptIsShownBeforeAKeyAndRedrawnWhenChanged) {
    Captured out;
    StreamScreen s(out.output(true));
    // On a terminal, flush sends the unfinished row, so the prompt is visible before a key is
    // read.
    s.write("Press any key");
    s.flush();
    EXPECT_EQ(out.text(), "Press any key");
    // Redrawing a row that was already sent returns with a carriage return, writes the new text,
    // and at the line end erases the rest of the old text with ESC [K.
    s.gotoXY(1, s.whereY());
    s.clearToEndOfRow();
    s.write("ok");
    s.lineEnd();
    s.write("Q to quit");
    s.flush();
    s.gotoXY(1, s.whereY());
    s.clearToEndOfRow();
    s.finish();  // a cleared prompt is erased, with no empty line after it
    EXPECT_EQ(out.text(), "Press any key\rok\x1b[K\nQ to quit\r\x1b[K");
}

TEST(StreamScreen, TheGridUnderneathKeepsRowsAndAttributes) {
    Captured out;
    StreamScreen s(out.output());
    s.setTextAttr(0x1F);
    for (int i = 0; i < 30; ++i) {
        s.write("line " + std::to_string(i));
        s.lineEnd();
    }
    s.write("now");
    EXPECT_EQ(s.whereY(), 25);
    EXPECT_EQ(s.rowText(24), "line 29");
    EXPECT_EQ(s.rowText(25), "now");
    // The grid keeps the attribute of each cell even though this output has no colour.
    EXPECT_EQ(s.attrAt(1, 25), 0x1F);
}

// The grid behind the stream holds its rows back; whenever it is read it
// must show what a plain grid shows after the same calls.
TEST(StreamScreen, TheGridUnderneathIsThatOfAPlainGridWheneverItIsRead) {
    struct Case {
        const char* name;
        TextWindow window;
        int lines;
        int readEvery;  // lines between reads of the grid; 0: only at the end
        int longest;    // characters after the line's number
        int moveEvery;  // lines between overwrites at column 3; 0: none
    };
    // The cases vary the window, the number of lines, how often the grids are compared, how long
    // lines get (some pass the window's width and wrap) and how often text is overwritten.
    const Case cases[] = {
        {"a few lines, below the last row", {1, 1, 80, 25}, 7, 0, 150, 0},
        {"many lines, read at the end", {1, 1, 80, 25}, 300, 0, 150, 40},
        {"many short lines, read now and then", {1, 1, 80, 25}, 300, 30, 40, 0},
        {"many lines, read and overwritten now and then", {1, 1, 80, 25}, 300, 37, 150, 11},
        {"a window of its own", {5, 3, 60, 20}, 200, 53, 150, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Captured out;
        StreamScreen stream(out.output());
        GridScreen plain;
        // both makes the same call on the stream and on the plain grid through the Screen base, so
        // any difference comes from the stream's handling alone.
        auto both = [&](auto call) {
            call(static_cast<Screen&>(stream));
            call(static_cast<Screen&>(plain));
        };
        // Each comparison checks the whole image, the row, and the hardware cursor.
        auto expectSame = [&](int line) {
            SCOPED_TRACE("after line " + std::to_string(line));
            uint8_t streamBytes[ScreenBytes], plainBytes[ScreenBytes];
            stream.readScreen(streamBytes);
            plain.readScreen(plainBytes);
            EXPECT_EQ(std::string(streamBytes, streamBytes + ScreenBytes),
                      std::string(plainBytes, plainBytes + ScreenBytes));
            EXPECT_EQ(stream.whereY(), plain.whereY());
            int streamColumn, streamRow, plainColumn, plainRow;
            stream.hardwareCursor(streamColumn, streamRow);
            plain.hardwareCursor(plainColumn, plainRow);
            EXPECT_EQ(std::pair(streamColumn, streamRow), std::pair(plainColumn, plainRow));
        };
        both([&](Screen& s) { s.setWindow(c.window); });
        for (int i = 1; i <= c.lines; ++i) {
            // Pieces in several colours, some lines longer than the window,
            // and now and then a line end in another colour.
            both([&](Screen& s) {
                // The number takes attribute 0x10 + i % 7, and the run that follows is i*13 %
                // longest characters long; for example, i = 12 with longest 150 gives 156 % 150 =
                // 6.
                s.writeInColour("line " + std::to_string(i), uint8_t(0x10 + i % 7));
                s.write(std::string(std::size_t(i * 13 % c.longest), char('a' + i % 26)));
                // Every fifth line changes the current attribute, so that line's lineEnd happens
                // in another colour.
                if (i % 5 == 0) s.setTextAttr(uint8_t(0x20 + i % 13));
                if (c.moveEvery != 0 && i % c.moveEvery == 0) {
                    s.gotoXY(3, s.whereY());
                    s.write("over");
                }
                s.lineEnd();
            });
            if (c.readEvery != 0 && i % c.readEvery == 0) expectSame(i);
        }
        // A final unfinished row checks the grid while the stream still holds that row back.
        both([&](Screen& s) { s.write("the unfinished row"); });
        expectSame(c.lines);
    }
}

TEST(StreamScreen, ManyLinesPassTheBufferWhole) {
    Captured out;
    std::string expected;
    {
        StreamScreen s(out.output());
        // Twenty thousand lines pass through the buffer many times; the destructor sends the rest,
        // and every byte must arrive in order.
        for (int i = 0; i < 20000; ++i) {
            const std::string text = "listing line " + std::to_string(i) + " \xb3 ";
            s.write(text);
            s.lineEnd();
            expected += "listing line " + std::to_string(i) + " │ \n";
        }
    }
    EXPECT_EQ(out.text(), expected);
}

// The error number of the failed write is kept (it becomes the exit code of a
// batch run); the first one stays, and later output goes nowhere.
TEST(StreamScreen, AFailedOutputKeepsItsErrorAndDropsLaterOutput) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    // The earlier SIGPIPE action is saved here and restored after the loop.
    struct sigaction ignore{}, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);  // a closed pipe is an error, not the end
    struct Case {
        const char* what;
        int fd;
        int error;
    };
    // A descriptor of -1 fails with EBADF, /dev/full with ENOSPC, and a pipe with no reader with
    // EPIPE.
    for (const Case& c : {Case{"no descriptor", -1, EBADF}, Case{"a full device", full, ENOSPC},
                          Case{"a pipe nobody reads", ends[1], EPIPE}}) {
        StreamScreen s(StreamOutput{c.fd, false, false});
        s.write("x");
        s.lineEnd();
        EXPECT_EQ(s.error(), 0) << c.what;  // still in the buffer
        s.flush();
        EXPECT_EQ(s.error(), c.error) << c.what;
        s.write("more");
        // Output after the failure is dropped, and finish keeps the first error.
        s.finish();
        EXPECT_EQ(s.error(), c.error) << c.what;
    }
    sigaction(SIGPIPE, &previous, nullptr);
    ::close(ends[1]);
    ::close(full);
}

TEST(StreamScreen, DecodedTextGoesOutAsItsCharacters) {
    Captured out;
    StreamScreen s(out.output());
    s.write("\xb3    ");
    s.writeDecoded(U"? \"Atenção\"\t&& Ж\x1b\x85", 0x07);
    s.lineEnd();
    s.writeDecoded(U"один", 0x07);
    // The own byte written in column 2 replaces that decoded cell with its glyph, while columns 1,
    // 3 and 4 still show decoded characters.
    s.gotoXY(2, s.whereY());
    s.write("\xcd");  // own text over a decoded cell
    s.lineEnd();
    s.write("plain\xcd");
    s.lineEnd();
    s.finish();
    EXPECT_EQ(out.text(), "│    ? \"Atenção\"\t&& Ж←\uFFFD\nо═ин\nplain═\n")
        << "a tab as it is, other control characters as glyphs, C1 controls as U+FFFD";
}

TEST(StreamScreen, DecodedTextInColour) {
    Captured out;
    StreamScreen s(out.output(true, true));
    // writeInColour and writeDecoded each use their own attribute: 0x0B gives 96 and 0x0E gives
    // 93.
    s.writeInColour("\xb3", 0x0B);
    s.writeDecoded(U"ção", 0x0E);
    s.lineEnd();
    s.finish();
    EXPECT_EQ(out.text(), "\x1b[0;96m│\x1b[0;93mção\x1b[0m\n");
}

}  // namespace
}  // namespace tarvo
