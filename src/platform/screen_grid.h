// The in-memory text screen: 80x25 cells of a code page 437 character and an
// attribute byte, with the text window, the window-relative cursor and the
// hardware cursor. It implements the whole Screen contract and is the headless
// back end of the tests; the terminal and stream back ends build on it and only
// add the showing.
//
// Wrapping is deferred: writing the last column of a window leaves the cursor
// just past the edge (whereX is width + 1), and only the next character
// continues on the next row. So a text that exactly fills a row followed by a
// line end gives one row, not an extra empty one, and filling the bottom-right
// cell of the screen does not scroll it.
//
// Scrolling a full-width window rotates row slots instead of moving cells, so a
// line end at the bottom costs the same as any other (the stream back end ends
// millions of lines).
//
// A cell written with decoded source text keeps its character beside the
// cells, in a plane of code points that a row uses only once such text has
// reached it; every other write to a cell of that row clears the cell's
// entry. Rows without decoded text cost nothing more than before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace tarvo {

// The PC's colour numbers (blue 1, red 4) in the ANSI and curses order (red 1,
// blue 4), for the back ends that show attributes in colour.
constexpr int AnsiColourOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct ScreenCell {
    uint8_t ch = ' ';
    uint8_t attr = 7;
    bool operator==(const ScreenCell&) const = default;
};

class GridScreen : public Screen {
public:
    GridScreen();

    void setWindow(const TextWindow& window) override;
    TextWindow window() const override { return window_; }

    uint8_t textAttr() const override { return attr_; }
    void setTextAttr(uint8_t attr) override { attr_ = attr; }

    void write(std::string_view text) override;
    void writeDecoded(std::u32string_view text, uint8_t attr) override;
    void lineEnd() override;
    void bell() override { ++bells_; }

    void gotoXY(int column, int row) override;
    int whereX() const override {
        catchUp();
        return column_;
    }
    int whereY() const override {
        catchUp();
        return row_;
    }

    void clearWindow() override;
    void clearToEndOfRow() override;

    void readScreen(uint8_t* bytes) const override;
    void writeScreen(const uint8_t* bytes) override;
    uint8_t attrAt(int column, int row) const override;
    void hardwareCursor(int& column, int& row) const override;
    void setHardwareCursor(int column, int row) override;

    // Inspection, in absolute 1-based screen coordinates. A position off the
    // screen reads as a blank in attribute 0.
    ScreenCell cell(int column, int row) const;
    // The row's characters with trailing blanks removed.
    std::string rowText(int row) const;
    // What the cell shows: the decoded character it holds (as screenGlyph
    // shows it), else the code page 437 glyph of its byte.
    char32_t shownGlyph(int column, int row) const;
    // The row as it shows, in UTF-8, with trailing blanks removed.
    std::string rowUtf8(int row) const;
    // Bells sounded so far (a bell moves nothing, so this is how to see one).
    int bellCount() const { return bells_; }

protected:
    // Called before the cells or the cursors are read or set from outside: a
    // back end that holds writes back brings the grid up to date here.
    virtual void catchUp() const {}
    // write, for a caller that has looked for bells (code 7) in the text already.
    void writeText(std::string_view text, bool bells);
    int windowWidth() const { return window_.right - window_.left + 1; }
    // whereY without catchUp.
    int cursorRow() const { return row_; }
    int windowHeight() const { return window_.bottom - window_.top + 1; }
    bool insideWindow(int column, int row) const {
        return column >= 1 && column <= windowWidth() && row >= 1 && row <= windowHeight();
    }

private:
    ScreenCell* rowCells(int row) { return cells_[slot_[row - 1]]; }
    const ScreenCell* rowCells(int row) const { return cells_[slot_[row - 1]]; }
    // The row's plane of decoded characters, taken into use (cleared) if it
    // was not yet.
    char32_t* decodedCells(int row);
    // Clears the plane's entries of columns from..to (1-based) of a row; a
    // whole row gives its plane up.
    void clearDecoded(int row, int fromColumn, int toColumn);
    // Clears the entries of the cells that a write of this many characters
    // at the cursor covers.
    void forgetDecodedAhead(std::size_t cells);
    void newRow();
    void scrollWindowUp();
    void blank(int row, int fromColumn, int toColumn);
    void followCursor();

    ScreenCell cells_[ScreenRows][ScreenColumns];
    ScreenCell blankRow_[ScreenColumns];  // blanks in the attribute of the last blanking
    uint8_t slot_[ScreenRows];  // storage row of each screen row
    // By storage row: the decoded characters, 0 where the cell shows its byte;
    // a row's entries mean something only while its flag is set.
    char32_t decoded_[ScreenRows][ScreenColumns];
    bool decodedRow_[ScreenRows] = {};
    int decodedRows_ = 0;  // rows whose flag is set: while none, writes skip the plane
    TextWindow window_;
    uint8_t attr_ = 7;
    int column_ = 1, row_ = 1;  // window-relative; column may be width + 1 (wrap pending)
    int cursorColumn_ = 1, cursorRow_ = 1;  // hardware cursor, absolute
    int bells_ = 0;
};

}  // namespace tarvo
