// The full-screen display drawn with ncursesw.
#include "platform/screen_terminal.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/terminal.h"

namespace tarvo {

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(40);

static_assert(COLOR_RED == 1 && COLOR_BLUE == 4, "curses numbers its colours as ANSI does");

enum class Palette { None, Eight, Sixteen };
Palette palette = Palette::None;

TerminalScreen* liveScreen = nullptr;

// The very end of the process: the end-of-program handler has had its last
// word on the screen by now.
void finishLiveScreen() {
    if (!liveScreen) return;
    liveScreen->finish();
    liveScreen->printLeftovers();
}

// Wide characters need a UTF-8 character type; take the user's, else C.UTF-8.
void chooseUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// With eight colours, terminals such as the Linux console, xterm and screen
// offer 64 pairs including pair 0, the terminal's own colours. Pair 0 stands
// for light grey on black, the plain text of the screen, and black on black
// takes its slot.
short eightColourPair(int fg, int bg) {
    const int pair = bg * 8 + fg;
    if (pair == 7) return 0;
    return short(pair == 0 ? 7 : pair);
}

// Without a palette of ours (NO_COLOR, or a terminal without colours such as
// a vt100) the screen keeps its shape in reverse and bold alone.
void setUpColours() {
    if (coloursRefused() || !has_colors() || start_color() != OK) return;
    if (COLORS >= 16 && COLOR_PAIRS >= 1 + 8 * 16) {
        palette = Palette::Sixteen;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                init_pair(short(1 + bg * 16 + fg), short(AnsiColourOf[fg & 7] + (fg & 8)), short(AnsiColourOf[bg]));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
        palette = Palette::Eight;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (short pair = eightColourPair(fg, bg))
                    init_pair(pair, short(AnsiColourOf[fg]), short(AnsiColourOf[bg]));
    }
}

void cursesLook(uint8_t attr, attr_t& attrs, short& pair) {
    const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    attrs = (attr & 0x80) ? A_BLINK : A_NORMAL;
    pair = 0;  // the terminal's own colours, when it has no palette of ours
    switch (palette) {
    case Palette::Sixteen:
        pair = short(1 + bg * 16 + fg);
        break;
    case Palette::Eight:
        pair = eightColourPair(fg & 7, bg);
        if (fg & 8) attrs |= A_BOLD;
        break;
    case Palette::None:
        if (bg != 0) attrs |= A_REVERSE;
        if (fg & 8) attrs |= A_BOLD;
        break;
    }
}

// The terminfo string without its padding marks ($<5>), or nothing when the
// terminal lacks it; sent as it is by restoreTerminal.
std::string capability(const char* name) {
    const char* s = tigetstr(name);
    std::string bytes;
    if (!s || s == reinterpret_cast<const char*>(-1)) return bytes;
    for (const char* p = s; *p; ++p) {
        const char* padEnd = (p[0] == '$' && p[1] == '<') ? std::strchr(p, '>') : nullptr;
        if (padEnd)
            p = padEnd;
        else
            bytes += *p;
    }
    return bytes;
}

}  // namespace

TerminalScreen::TerminalScreen() : redrawDue_(RedrawInterval) {
    chooseUtf8Locale();
    rememberTerminalModes(STDIN_FILENO);
    rememberTerminalModes(STDOUT_FILENO);
    if (!newterm(nullptr, stdout, stdin)) return;  // terminalLargeEnough() was asked first
    active_ = true;
    raw();
    noecho();
    nonl();
    typeahead(-1);  // keys are read elsewhere: never cut a redraw short for them
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    setUpColours();
    setTerminalResetSequence(STDOUT_FILENO,
                             capability("sgr0") + capability("cnorm") + capability("rmcup"));
    liveScreen = this;
    static const bool registered = std::atexit(finishLiveScreen) == 0;
    (void)registered;
    flush();
}

TerminalScreen::~TerminalScreen() {
    if (liveScreen != this) return;  // the terminal could not be taken over
    finish();
    printLeftovers();
    liveScreen = nullptr;
}

void TerminalScreen::write(std::string_view text) {
    GridScreen::write(text);
    flushIfDue();
}

void TerminalScreen::writeDecoded(std::u32string_view text, uint8_t attr) {
    GridScreen::writeDecoded(text, attr);
    flushIfDue();
}

void TerminalScreen::lineEnd() {
    GridScreen::lineEnd();
    flushIfDue();
}

void TerminalScreen::bell() {
    GridScreen::bell();
    bellPending_ = true;
}

void TerminalScreen::flushIfDue() {
    if (redrawDue_.due()) flush();
}

void TerminalScreen::flush() {
    if (!active_) return;
    draw();
    // A size change is noticed by the library while it updates the terminal;
    // its window is resized then, so everything is drawn again.
    if (getmaxx(stdscr) != shownWidth_ || getmaxy(stdscr) != shownHeight_) {
        redrawAll_ = true;
        draw();
    }
    redrawDue_.restart();
}

void TerminalScreen::draw() {
    if (redrawAll_) {
        shownWidth_ = getmaxx(stdscr);
        shownHeight_ = getmaxy(stdscr);
    }
    for (int r = 1; r <= ScreenRows; ++r) {
        ShownCell row[ScreenColumns];
        bool changed = redrawAll_;
        for (int c = 1; c <= ScreenColumns; ++c) {
            row[c - 1] = ShownCell{shownGlyph(c, r), cell(c, r).attr};
            changed = changed || row[c - 1] != shown_[r - 1][c - 1];
        }
        if (!changed) continue;
        cchar_t line[ScreenColumns];
        for (int c = 1; c <= ScreenColumns; ++c) {
            const ShownCell here = row[c - 1];
            shown_[r - 1][c - 1] = here;
            const wchar_t glyph[2] = {wchar_t(here.glyph), L'\0'};
            attr_t attrs;
            short pair;
            cursesLook(here.attr, attrs, pair);
            setcchar(&line[c - 1], glyph, attrs, pair, nullptr);
        }
        mvwadd_wchnstr(stdscr, r - 1, 0, line, ScreenColumns);
    }
    redrawAll_ = false;

    int column, row;
    hardwareCursor(column, row);
    if (column >= 1 && column <= ScreenColumns && row >= 1 && row <= ScreenRows) {
        wmove(stdscr, row - 1, column - 1);
        curs_set(1);
    } else {
        curs_set(0);
    }
    if (bellPending_) {
        beep();
        bellPending_ = false;
    }
    wrefresh(stdscr);
}

void TerminalScreen::finish() {
    if (!active_) return;
    active_ = false;
    // After a fatal signal the reset has gone out already; the library must not
    // move the cursor about a second time.
    if (!terminalResetDone()) {
        endwin();
        setTerminalResetSequence(STDOUT_FILENO, {});
    }
    restoreTerminal();
}

// The rows from the first to the last one with text, as plain lines; once.
void TerminalScreen::printLeftovers() {
    if (leftoversPrinted_) return;
    leftoversPrinted_ = true;
    int first = 1, last = ScreenRows;
    while (first <= last && rowText(first).empty()) ++first;
    while (last >= first && rowText(last).empty()) --last;
    std::string text;
    for (int r = first; r <= last; ++r) {
        text += rowUtf8(r);
        text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace tarvo
