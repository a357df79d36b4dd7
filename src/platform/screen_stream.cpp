// The line-stream screen of command-line mode.
#include "platform/screen_stream.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/stoppable_io.h"
#include "platform/terminal.h"
#include "platform/utf8.h"

namespace tarvo {

namespace {

constexpr char BellChar = 7;
constexpr std::string_view ClearSequence = "\x1b[H\x1b[2J";
constexpr std::string_view EraseToLineEnd = "\x1b[K";
constexpr auto TerminalDrainInterval = std::chrono::milliseconds(50);

StreamScreen* finishedAtExit = nullptr;

bool printable(char c) { return uint8_t(c - ' ') < 127 - ' '; }

// Whether all eight bytes are printable ASCII (32-126). A byte below 32 makes
// the subtraction borrow, 127 the addition reach the top bit, and a byte from
// 128 on has the top bit itself. Carries and borrows only run upwards from a
// byte that is flagged already, so eight printable bytes are never flagged.
bool allPrintable(uint64_t eight) {
    constexpr uint64_t ones = 0x0101010101010101u, tops = 0x8080808080808080u;
    return ((eight | (eight + ones) | (eight - 32 * ones)) & tops) == 0;
}

void finishAtExitHandler() {
    if (finishedAtExit) finishedAtExit->finish();
}

}  // namespace

StreamOutput standardOutputStream() {
    StreamOutput out;
    out.fd = STDOUT_FILENO;
    const char* term = std::getenv("TERM");
    out.terminal = isatty(STDOUT_FILENO) && !(term && std::strcmp(term, "dumb") == 0);
    out.colour = out.terminal && !coloursRefused();
    return out;
}

StreamScreen::StreamScreen(StreamOutput output) : output_(output), drainDue_(TerminalDrainInterval) {
    drainDue_.restart();
    row_.reserve(256);
    rowAttrs_.reserve(256);
}

StreamScreen::~StreamScreen() {
    finish();
    if (finishedAtExit == this) finishedAtExit = nullptr;
}

void StreamScreen::finishAtExit() {
    static const bool registered = std::atexit(finishAtExitHandler) == 0;
    (void)registered;
    finishedAtExit = this;
}

void StreamScreen::setWindow(const TextWindow& w) {
    replayHeldBack();
    GridScreen::setWindow(w);
    const TextWindow now = window();
    if (now.left == w.left && now.top == w.top && now.right == w.right && now.bottom == w.bottom) column_ = 1;
}

void StreamScreen::write(std::string_view text) {
    const bool bells = text.find(BellChar) != std::string_view::npos;
    const char attr = char(GridScreen::textAttr());
    const std::size_t at = std::size_t(column_ - 1);
    // The usual case, text added at the end of the row, in one piece.
    if (at == row_.size() && at + text.size() <= MaxRow && !bells) {
        if (!rowHeld_) GridScreen::writeText(text, false);
        row_.append(text);
        rowAttrs_.append(text.size(), attr);
        if (!rowDecoded_.empty()) rowDecoded_.append(text.size(), 0);
        column_ += int(text.size());
        return;
    }
    replayHeldBack();
    GridScreen::writeText(text, bells);
    for (char c : text) {
        if (c == BellChar) continue;
        if (std::size_t(column_) > MaxRow) {
            GridScreen::lineEnd();
            endRow();
        }
        putCell(c, attr, 0);
    }
}

void StreamScreen::writeDecoded(std::u32string_view text, uint8_t attr) {
    replayHeldBack();
    GridScreen::writeDecoded(text, attr);
    for (char32_t c : text) {
        if (std::size_t(column_) > MaxRow) {
            GridScreen::lineEnd();
            endRow();
        }
        putCell(char(cp437StandIn(c)), char(attr), c);
    }
}

void StreamScreen::putCell(char stored, char attr, char32_t decoded) {
    const std::size_t here = std::size_t(column_ - 1);
    const bool tracked = !rowDecoded_.empty() || decoded != 0;
    // The row's first decoded cell: the cells before it are its own bytes.
    if (tracked && rowDecoded_.size() < row_.size()) rowDecoded_.resize(row_.size(), 0);
    if (here >= row_.size()) {
        row_.resize(here, ' ');  // blanks fill a gap left by a cursor move
        rowAttrs_.resize(here, char(PlainText));
        row_.push_back(stored);
        rowAttrs_.push_back(attr);
        if (tracked) {
            rowDecoded_.resize(here, 0);
            rowDecoded_.push_back(decoded);
        }
    } else {
        row_[here] = stored;
        rowAttrs_[here] = attr;
        if (tracked) rowDecoded_[here] = decoded;
    }
    ++column_;
}

// The same as the three virtual calls it stands for, without them.
void StreamScreen::writeInColour(std::string_view text, uint8_t attr) {
    const uint8_t remembered = GridScreen::textAttr();
    GridScreen::setTextAttr(attr);
    StreamScreen::write(text);
    GridScreen::setTextAttr(remembered);
}

void StreamScreen::lineEnd() {
    if (rowHeld_ && !roomToHold()) replayHeldBack();
    if (!rowHeld_) GridScreen::lineEnd();
    endRow();
    rowHeld_ = true;
}

void StreamScreen::endRow() {
    sendRow();
    put("\n");
    if (rowHeld_) holdRow();
    row_.clear();
    rowAttrs_.clear();
    rowDecoded_.clear();
    column_ = 1;
    rowShown_ = false;
    flushIfDue();
}

void StreamScreen::gotoXY(int column, int row) {
    if (!insideWindow(column, row)) return;
    replayHeldBack();
    GridScreen::gotoXY(column, row);
    column_ = column;
}

void StreamScreen::clearToEndOfRow() {
    replayHeldBack();
    GridScreen::clearToEndOfRow();
    const std::size_t at = std::size_t(column_ - 1);
    if (at < row_.size()) {
        row_.resize(at);
        rowAttrs_.resize(at);
        if (!rowDecoded_.empty()) rowDecoded_.resize(at);
    }
}

void StreamScreen::clearWindow() {
    replayHeldBack();
    GridScreen::clearWindow();
    const TextWindow w = window();
    const bool wholeScreen = w.left == 1 && w.top == 1 && w.right == ScreenColumns && w.bottom == ScreenRows;
    if (wholeScreen && output_.terminal) {
        putAttr(PlainText);
        put(ClearSequence);
        rowShown_ = false;
    }
    row_.clear();
    rowAttrs_.clear();
    rowDecoded_.clear();
    column_ = 1;
}

// The grid's cursor stays where the first held line begins, at column 1.
// From the last row each line end scrolls the window by a row, so only the
// last windowHeight() lines can still show, and the rows of the window are
// then all made by the lines kept: an older line is dropped.
void StreamScreen::holdRow() {
    if (heldCount_ == 0) heldFromLastRow_ = cursorRow() == windowHeight();
    if (heldFromLastRow_ && heldCount_ == windowHeight()) {
        heldFirst_ = (heldFirst_ + 1) % ScreenRows;
        --heldCount_;
    }
    // The row's text changes places with that of a line held before: no copy,
    // and once every line has held a long row, no allocation.
    HeldLine& line = held_[(heldFirst_ + heldCount_++) % ScreenRows];
    line.text.swap(row_);
    line.attrs.swap(rowAttrs_);
    line.endAttr = GridScreen::textAttr();
}

// Text of a row, in runs of one attribute: the same cells, wraps and blanked
// rows as the writes it was made of.
void StreamScreen::replayRow(std::string_view text, std::string_view attrs) {
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start + 1;
        while (end < text.size() && attrs[end] == attrs[start]) ++end;
        GridScreen::setTextAttr(uint8_t(attrs[start]));
        GridScreen::writeText(text.substr(start, end - start), false);
        start = end;
    }
}

void StreamScreen::replayHeldBack() {
    if (heldCount_ == 0 && !rowHeld_) return;
    const uint8_t attr = textAttr();
    for (; heldCount_ > 0; --heldCount_, heldFirst_ = (heldFirst_ + 1) % ScreenRows) {
        const HeldLine& line = held_[heldFirst_];
        replayRow(line.text, line.attrs);
        GridScreen::setTextAttr(line.endAttr);
        GridScreen::lineEnd();
    }
    if (rowHeld_) replayRow(row_, rowAttrs_);
    GridScreen::setTextAttr(attr);
    rowHeld_ = false;
}

// Reading the grid changes nothing that it shows.
void StreamScreen::catchUp() const { const_cast<StreamScreen*>(this)->replayHeldBack(); }

// On a terminal an unfinished row that is already shown is drawn again from
// its start, so that what was overwritten or cleared since disappears.
void StreamScreen::sendRow() {
    if (rowShown_) put("\r");
    if (!rowDecoded_.empty()) {
        sendDecodedRow();
    } else if (!output_.colour) {
        putGlyphs(row_);
    } else {
        const std::size_t length = row_.size();
        for (std::size_t i = 0; i < length;) {
            putAttr(uint8_t(rowAttrs_[i]));
            // A run of printable ASCII in one colour goes out as it is.
            std::size_t end = i;
            while (end < length && printable(row_[end]) && rowAttrs_[end] == rowAttrs_[i]) ++end;
            if (end > i) {
                put(std::string_view(row_).substr(i, end - i));
                i = end;
            } else {
                put(cp437Utf8(uint8_t(row_[i])));
                ++i;
            }
        }
        putAttr(PlainText);
    }
    if (rowShown_) put(EraseToLineEnd);
}

// A row with decoded source text, a cell at a time; it needs no speed of the
// classic listing's rows.
void StreamScreen::sendDecodedRow() {
    for (std::size_t i = 0; i < row_.size(); ++i) {
        putAttr(uint8_t(rowAttrs_[i]));
        if (rowDecoded_[i] != 0)
            putDecoded(rowDecoded_[i]);
        else
            put(cp437Utf8(uint8_t(row_[i])));
    }
    putAttr(PlainText);
}

void StreamScreen::putDecoded(char32_t ch) {
    if (ch == '\t') {
        put("\t");
        return;
    }
    std::string bytes;  // at most four: no allocation
    appendUtf8(bytes, screenGlyph(ch));
    put(bytes);
}

// Characters straight into the buffer: printable ASCII eight bytes at a time
// while all eight are, every other code as its glyph. This is the whole work
// of a line of a listing without colours, so it avoids a call per piece.
void StreamScreen::putGlyphs(std::string_view text) {
    static_assert(3 * MaxRow <= BufferSize, "a row of three-byte glyphs fits the buffer");
    if (used_ + 3 * text.size() > BufferSize) drain();
    char* out = buffer_ + used_;
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 8 <= text.size()) {
            uint64_t eight;
            std::memcpy(&eight, text.data() + i, 8);
            if (allPrintable(eight)) {
                std::memcpy(out, &eight, 8);
                out += 8;
                i += 8;
                continue;
            }
        }
        const char c = text[i++];
        if (printable(c)) {
            *out++ = c;
        } else {
            for (char byte : cp437Utf8(uint8_t(c))) *out++ = byte;
        }
    }
    used_ = std::size_t(out - buffer_);
}

void StreamScreen::putAttr(uint8_t attr) {
    if (attr == sentAttr_ || !output_.colour) return;
    sentAttr_ = attr;
    if (attr == PlainText) {
        put("\x1b[0m");
        return;
    }
    char sgr[24] = "\x1b[0;";
    std::size_t n = 4;
    const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    sgr[n++] = fg >= 8 ? '9' : '3';
    sgr[n++] = char('0' + AnsiColourOf[fg & 7]);
    if (bg) {
        sgr[n++] = ';';
        sgr[n++] = '4';
        sgr[n++] = char('0' + AnsiColourOf[bg]);
    }
    if (attr & 0x80) {
        sgr[n++] = ';';
        sgr[n++] = '5';
    }
    sgr[n++] = 'm';
    put(std::string_view(sgr, n));
}

void StreamScreen::put(std::string_view bytes) {
    if (used_ + bytes.size() > BufferSize) drain();
    // Every piece is at most a row (MaxRow) long, far below BufferSize.
    std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void StreamScreen::drain() {
    if (used_ != 0 && error_ == 0) error_ = writeUntilStopped(output_.fd, {buffer_, used_});
    used_ = 0;
    drainDue_.restart();
}

void StreamScreen::flushIfDue() {
    if (output_.terminal && used_ != 0 && drainDue_.due()) drain();
}

void StreamScreen::flush() {
    if (output_.terminal && (!row_.empty() || rowShown_)) {
        sendRow();
        rowShown_ = true;
    }
    drain();
}

// A row with text is sent as a line; a shown row that was cleared meanwhile is
// only erased, so the program does not end with a stray empty line.
void StreamScreen::finish() {
    if (!row_.empty()) {
        lineEnd();
    } else if (rowShown_) {
        sendRow();
        rowShown_ = false;
    }
    drain();
}

}  // namespace tarvo
