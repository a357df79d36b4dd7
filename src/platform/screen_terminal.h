// The full-screen display: the in-memory screen drawn in the terminal with
// ncursesw. Code page 437 characters are shown as their Unicode glyphs (and
// decoded source text as its own characters), the
// attribute byte as the 16 DOS foreground and 8 background colours (bright
// foregrounds as bold where the terminal has only 8 colours, blinking where it
// can blink). The hardware cursor is the terminal's cursor, hidden when placed
// off the screen.
//
// Drawing is deferred: flush() sends the cells that changed since the last
// time; writes and line ends redraw on their own at most every few hundredths
// of a second, so a long non-stop listing costs a bounded number of redraws,
// and the keyboard flushes before it waits for a key.
//
// Make it only after terminalLargeEnough() said yes. It takes the terminal over
// (alternate screen, raw mode) and gives it back in finish(), in its destructor
// or at exit, whichever comes first. Writes after that still reach the grid,
// and at the very end (the destructor or the last exit handler) whatever is on
// the screen (the fault report, say; nothing after the end-of-program handler
// cleared it) is printed as plain lines on the terminal's own screen, as the PC
// left its last screen standing.
#pragma once

#include "platform/screen_grid.h"
#include "platform/throttle.h"

namespace tarvo {

class TerminalScreen : public GridScreen {
public:
    TerminalScreen();
    ~TerminalScreen() override;
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    void write(std::string_view text) override;
    void writeDecoded(std::u32string_view text, uint8_t attr) override;
    void lineEnd() override;
    void bell() override;

    void flush() override;
    void flushIfDue() override;
    void finish() override;
    // What is on the screen, as plain lines on the terminal's own screen; once,
    // after finish(). Done by itself at the very end.
    void printLeftovers();

private:
    void draw();

    bool active_ = false;
    bool leftoversPrinted_ = false;
    bool bellPending_ = false;
    bool redrawAll_ = true;
    int shownWidth_ = 0, shownHeight_ = 0;
    // What the terminal shows in each cell.
    struct ShownCell {
        char32_t glyph = U' ';
        uint8_t attr = 7;
        bool operator==(const ShownCell&) const = default;
    };
    ShownCell shown_[ScreenRows][ScreenColumns];
    Throttle redrawDue_;
};

}  // namespace tarvo
