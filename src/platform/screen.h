// The text screen contract: 80x25 cells of a code page 437 character (or a
// character of decoded source text) and an attribute byte, a text window with
// a window-relative cursor, writes that wrap at the window's right edge and
// scroll at its bottom. Every part of tarvo that draws on the screen uses only
// this interface; the back ends (headless for tests, the ncursesw terminal,
// the command-line line stream) implement it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int ScreenBytes = ScreenColumns * ScreenRows * 2;  // character, attribute per cell
// The attribute of plain text: light grey on black.
constexpr uint8_t PlainText = 0x07;

struct TextWindow {
    int left = 1, top = 1, right = ScreenColumns, bottom = ScreenRows;  // 1-based, inclusive
};

class Screen {
public:
    virtual ~Screen() = default;

    // Making a window current puts the cursor at its top-left corner.
    virtual void setWindow(const TextWindow& window) = 0;
    virtual TextWindow window() const = 0;

    virtual uint8_t textAttr() const = 0;
    virtual void setTextAttr(uint8_t attr) = 0;
    void setForeground(int colour) { setTextAttr(uint8_t((textAttr() & 0xF0) | (colour & 0x0F))); }
    void setBackground(int colour) { setTextAttr(uint8_t((textAttr() & 0x8F) | ((colour & 0x07) << 4))); }

    // Text in code page 437 at the cursor, in the current attribute.
    virtual void write(std::string_view text) = 0;
    // Text in the given attribute; the current attribute stays as it was. A
    // back end that writes millions of pieces may do it in one call.
    virtual void writeInColour(std::string_view text, uint8_t attr) {
        const uint8_t remembered = textAttr();
        setTextAttr(attr);
        write(text);
        setTextAttr(remembered);
    }
    // Source text decoded from its code page, one cell a character, in the
    // given attribute (the current attribute stays as it was). The back ends
    // show each character as itself; the cell's byte holds a code page 437
    // stand-in for what reads the screen as bytes (readScreen, rowText).
    virtual void writeDecoded(std::u32string_view text, uint8_t attr) = 0;
    virtual void lineEnd() = 0;
    virtual void bell() = 0;

    // Window-relative, 1-based; a position outside the window leaves the cursor alone.
    virtual void gotoXY(int column, int row) = 0;
    virtual int whereX() const = 0;
    virtual int whereY() const = 0;

    virtual void clearWindow() = 0;
    virtual void clearToEndOfRow() = 0;

    // The 4000 bytes of the 2000 cells, row by row, character then attribute.
    virtual void readScreen(uint8_t* bytes) const = 0;
    virtual void writeScreen(const uint8_t* bytes) = 0;
    // Absolute 1-based screen coordinates.
    virtual uint8_t attrAt(int column, int row) const = 0;
    virtual void hardwareCursor(int& column, int& row) const = 0;
    // Row 32 (or any position off the screen) hides the cursor.
    virtual void setHardwareCursor(int column, int row) = 0;

    // Shows what has been drawn and sends buffered output; the keyboards call it
    // before every waiting read. The headless screen needs nothing.
    virtual void flush() {}
    // Cheap enough to call for every line: shows what has been drawn when the
    // last showing is a while ago, so long output runs redraw at a bounded rate
    // (the keyboards call it from keyPressed).
    virtual void flushIfDue() {}
    // The program ends: sends what is still pending (the stream's unfinished
    // row) and gives the terminal back. Safe to call more than once; the back
    // ends also do it at exit on their own.
    virtual void finish() {}
};

}  // namespace tarvo
