// The screen of command-line mode: a line stream on standard output, so that
// listings can be redirected, piped and scrolled back.
//
// The current row is kept as text. A write puts its characters into the row at
// the cursor column (blanks fill a gap, existing text is overwritten) and moves
// the cursor on; a line end sends the row and "\n" and starts an empty row; a
// cursor move changes the column in the row (the row number is the grid's);
// clearing to the end of the row cuts the row at the cursor, so "column 1 and
// clear" empties it. The row is not wrapped at the window's edge: a long line
// stays one line. Clearing the whole screen empties the row and, on a terminal,
// sends the terminal's clear sequence. Codes 1-31 and 127-255 go out as their
// code page 437 glyphs in UTF-8, code 0 as a blank; the bell sends nothing.
// Decoded source text goes out as its own characters in UTF-8; of its control
// characters a tab goes out as it is, the others as the glyphs screenGlyph
// gives them (they could command a terminal).
// Attributes become ANSI colours only when asked for (a terminal without
// NO_COLOR). The grid underneath answers readScreen, attrAt and whereY.
//
// The grid is brought up to date only when it is read or changed otherwise
// than by rows of text: until then the rows are held back, as they are sent,
// and of them only those that can still show once the grid's cursor is on
// the window's last row (each further line end scrolls a row out). So a
// listing of millions of lines writes its cells only where someone may look.
//
// Output goes through one large buffer, sent when full, on flush() (which the
// keyboard calls before waiting for a key) and at the end; on a terminal also
// at most every few hundredths of a second while lines flow, so a slow run
// still shows its progress. Nothing is allocated per write once the row has
// reached its longest length. After a stop (Ctrl-C, a signal that ends the
// program) output that finds no room in a pipe no one empties is dropped, so
// the program can end (stoppable_io.h).
#pragma once

#include <cstddef>
#include <string>

#include "platform/screen_grid.h"
#include "platform/throttle.h"

namespace tarvo {

struct StreamOutput {
    int fd = 1;
    bool terminal = false;  // the clear sequence, and the unfinished row shown before a key is read
    bool colour = false;    // attributes as ANSI colours
};

// Standard output as it is: a terminal or not, colours unless NO_COLOR is set
// (or the terminal is "dumb").
StreamOutput standardOutputStream();

class StreamScreen : public GridScreen {
public:
    explicit StreamScreen(StreamOutput output);
    ~StreamScreen() override;
    StreamScreen(const StreamScreen&) = delete;
    StreamScreen& operator=(const StreamScreen&) = delete;

    void setWindow(const TextWindow& window) override;
    void write(std::string_view text) override;
    void writeInColour(std::string_view text, uint8_t attr) override;
    void writeDecoded(std::u32string_view text, uint8_t attr) override;
    void lineEnd() override;
    void gotoXY(int column, int row) override;
    int whereX() const override { return column_; }
    void clearWindow() override;
    void clearToEndOfRow() override;

    void flush() override;
    void flushIfDue() override;
    void finish() override;

    // Also finish when the program ends through std::exit, which does not
    // destroy what main owns (standard output's stream; one at a time).
    void finishAtExit();

    // The errno of a failed write to the output (a closed pipe, a full disk),
    // 0 while every write succeeded. After a failure later output is dropped.
    int error() const { return error_; }

protected:
    void catchUp() const override;

private:
    static constexpr std::size_t BufferSize = 64 * 1024;
    // A row longer than this (text written for ever without a line end) is sent
    // as a line of its own rather than grown without bound.
    static constexpr std::size_t MaxRow = 8 * 1024;

    void sendRow();
    void sendDecodedRow();
    void putGlyphs(std::string_view text);
    void putDecoded(char32_t ch);
    // Makes the row long enough for the column and puts the cell there.
    void putCell(char stored, char attr, char32_t decoded);
    void put(std::string_view bytes);
    void putAttr(uint8_t attr);
    void drain();
    // Sends the row and starts an empty one; a row held back from the grid
    // becomes a held line.
    void endRow();
    void holdRow();
    // Writes the held-back lines and the current row's held-back text into
    // the grid; the rest of the row goes into it as it is written.
    void replayHeldBack();
    void replayRow(std::string_view text, std::string_view attrs);
    bool roomToHold() const { return heldFromLastRow_ || heldCount_ < ScreenRows; }

    // A row held back: its text and attributes, and the attribute in which it
    // ended (which a scroll blanks the new row in).
    struct HeldLine {
        std::string text, attrs;
        uint8_t endAttr = 7;
    };
    HeldLine held_[ScreenRows];
    int heldFirst_ = 0, heldCount_ = 0;  // the held lines, oldest first, in a ring
    // The current row is all in row_ and rowAttrs_, and the grid has none of it.
    bool rowHeld_ = true;
    // The grid's cursor was on the window's last row when the first held line
    // began; then only the last windowHeight() lines are kept.
    bool heldFromLastRow_ = false;

    StreamOutput output_;
    std::string row_;       // code page 437 characters of the current row
    std::string rowAttrs_;  // their attributes
    // The decoded characters of the row's cells (0: the cell's own byte), as
    // long as row_ while the row holds decoded text, else empty.
    std::u32string rowDecoded_;
    int column_ = 1;        // window-relative, may lie beyond the window
    bool rowShown_ = false;  // the unfinished row is on the terminal already
    uint8_t sentAttr_ = 7;   // the colour the output is in
    int error_ = 0;
    std::size_t used_ = 0;
    Throttle drainDue_;  // a terminal gets the buffer at least this often
    char buffer_[BufferSize];
};

}  // namespace tarvo
