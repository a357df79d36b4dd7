// The in-memory text screen: cells, text window, cursor, wrapping and scrolling.
#include "platform/screen_grid.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace tarvo {

namespace {
constexpr int BellChar = 7;
}

GridScreen::GridScreen() {
    for (int r = 0; r < ScreenRows; ++r) slot_[r] = uint8_t(r);
}

void GridScreen::setWindow(const TextWindow& w) {
    // Like the PC's own text window call, impossible coordinates change nothing.
    if (w.left < 1 || w.top < 1 || w.right > ScreenColumns || w.bottom > ScreenRows ||
        w.left > w.right || w.top > w.bottom)
        return;
    window_ = w;
    column_ = row_ = 1;
    followCursor();
}

void GridScreen::write(std::string_view text) { writeText(text, text.find(char(BellChar)) != std::string_view::npos); }

void GridScreen::writeText(std::string_view text, bool bells) {
    const int width = windowWidth();
    // Cells that showed decoded text show their byte again; a bell takes no cell.
    if (decodedRows_ != 0)
        forgetDecodedAhead(text.size() - (bells ? std::size_t(std::count(text.begin(), text.end(), char(BellChar))) : 0));
    // The attribute is held in a local: stores into the byte-sized cells could
    // otherwise alias it, and it would be read again for every character.
    const uint8_t attr = attr_;
    while (!text.empty()) {
        if (column_ > width) newRow();
        // The piece that fits on this row, copied at once.
        const std::size_t room = std::size_t(width - column_ + 1);
        const std::string_view piece = text.substr(0, room);
        ScreenCell* cells = rowCells(window_.top + row_ - 1) + (window_.left - 1) + (column_ - 1);
        if (!bells) {
            for (std::size_t i = 0; i < piece.size(); ++i) cells[i] = ScreenCell{uint8_t(piece[i]), attr};
            column_ += int(piece.size());
        } else {
            int column = column_;
            for (char c : piece) {
                if (uint8_t(c) == BellChar) {
                    bell();
                    continue;
                }
                *cells++ = ScreenCell{uint8_t(c), attr};
                ++column;
            }
            column_ = column;
        }
        // A bell takes no room: what it left free is filled from the rest.
        text.remove_prefix(piece.size());
    }
    followCursor();
}

void GridScreen::writeDecoded(std::u32string_view text, uint8_t attr) {
    const int width = windowWidth();
    while (!text.empty()) {
        if (column_ > width) newRow();
        const std::size_t room = std::size_t(width - column_ + 1);
        const std::u32string_view piece = text.substr(0, room);
        const int row = window_.top + row_ - 1;
        const std::size_t first = std::size_t(window_.left + column_ - 2);
        ScreenCell* cells = rowCells(row) + first;
        char32_t* decoded = decodedCells(row) + first;
        for (std::size_t i = 0; i < piece.size(); ++i) {
            cells[i] = ScreenCell{cp437StandIn(piece[i]), attr};
            decoded[i] = piece[i];
        }
        column_ += int(piece.size());
        text.remove_prefix(piece.size());
    }
    followCursor();
}

// Out of the way of the classic writes, which never need it.
[[gnu::cold]] void GridScreen::forgetDecodedAhead(std::size_t cells) {
    const int width = windowWidth();
    int row = row_, column = column_;
    while (cells > 0) {
        if (column > width) {
            // Beyond the bottom the window scrolls, and its new row is blank.
            if (row == windowHeight()) return;
            ++row;
            column = 1;
        }
        const std::size_t piece = std::min(cells, std::size_t(width - column + 1));
        const int first = window_.left + column - 1;
        clearDecoded(window_.top + row - 1, first, first + int(piece) - 1);
        column += int(piece);
        cells -= piece;
    }
}

char32_t* GridScreen::decodedCells(int row) {
    const uint8_t slot = slot_[row - 1];
    if (!decodedRow_[slot]) {
        std::fill(std::begin(decoded_[slot]), std::end(decoded_[slot]), char32_t(0));
        decodedRow_[slot] = true;
        ++decodedRows_;
    }
    return decoded_[slot];
}

[[gnu::cold]] void GridScreen::clearDecoded(int row, int fromColumn, int toColumn) {
    const uint8_t slot = slot_[row - 1];
    if (!decodedRow_[slot] || fromColumn > toColumn) return;
    if (fromColumn == 1 && toColumn == ScreenColumns) {
        decodedRow_[slot] = false;
        --decodedRows_;
        return;
    }
    std::fill(decoded_[slot] + fromColumn - 1, decoded_[slot] + toColumn, char32_t(0));
}

void GridScreen::lineEnd() {
    newRow();
    followCursor();
}

void GridScreen::newRow() {
    column_ = 1;
    if (row_ < windowHeight())
        ++row_;
    else
        scrollWindowUp();
}

void GridScreen::scrollWindowUp() {
    const int top = window_.top, bottom = window_.bottom;
    if (window_.left == 1 && window_.right == ScreenColumns) {
        const uint8_t first = slot_[top - 1];
        std::copy(slot_ + top, slot_ + bottom, slot_ + top - 1);
        slot_[bottom - 1] = first;
    } else {
        const int from = window_.left - 1, count = windowWidth();
        for (int r = top; r < bottom; ++r) {
            std::copy_n(rowCells(r + 1) + from, count, rowCells(r) + from);
            if (decodedRow_[slot_[r]])
                std::copy_n(decoded_[slot_[r]] + from, count, decodedCells(r) + from);
            else
                clearDecoded(r, window_.left, window_.right);
        }
    }
    blank(bottom, window_.left, window_.right);
}

// Copied from a row of blanks kept in the current attribute: the stream back
// end blanks a row for each of the millions of lines it ends.
void GridScreen::blank(int row, int fromColumn, int toColumn) {
    if (blankRow_[0].attr != attr_) std::fill(std::begin(blankRow_), std::end(blankRow_), ScreenCell{' ', attr_});
    std::copy(blankRow_ + fromColumn - 1, blankRow_ + toColumn, rowCells(row) + fromColumn - 1);
    if (decodedRows_ != 0) clearDecoded(row, fromColumn, toColumn);
}

void GridScreen::gotoXY(int column, int row) {
    if (!insideWindow(column, row)) return;
    column_ = column;
    row_ = row;
    followCursor();
}

void GridScreen::clearWindow() {
    for (int r = window_.top; r <= window_.bottom; ++r) blank(r, window_.left, window_.right);
    column_ = row_ = 1;
    followCursor();
}

void GridScreen::clearToEndOfRow() {
    if (column_ > windowWidth()) return;
    blank(window_.top + row_ - 1, window_.left + column_ - 1, window_.right);
}

// The hardware cursor follows the text cursor, as on the PC; while a wrap is
// pending it stays on the window's last column.
void GridScreen::followCursor() {
    cursorColumn_ = window_.left + std::min(column_, windowWidth()) - 1;
    cursorRow_ = window_.top + row_ - 1;
}

void GridScreen::readScreen(uint8_t* bytes) const {
    catchUp();
    for (int r = 1; r <= ScreenRows; ++r) {
        const ScreenCell* cells = rowCells(r);
        for (int c = 0; c < ScreenColumns; ++c) {
            *bytes++ = cells[c].ch;
            *bytes++ = cells[c].attr;
        }
    }
}

void GridScreen::writeScreen(const uint8_t* bytes) {
    catchUp();
    for (int r = 1; r <= ScreenRows; ++r) {
        ScreenCell* cells = rowCells(r);
        for (int c = 0; c < ScreenColumns; ++c, bytes += 2) cells[c] = ScreenCell{bytes[0], bytes[1]};
    }
    std::fill(std::begin(decodedRow_), std::end(decodedRow_), false);
    decodedRows_ = 0;
}

ScreenCell GridScreen::cell(int column, int row) const {
    catchUp();
    if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return ScreenCell{' ', 0};
    return rowCells(row)[column - 1];
}

uint8_t GridScreen::attrAt(int column, int row) const { return cell(column, row).attr; }

std::string GridScreen::rowText(int row) const {
    catchUp();
    std::string text;
    if (row < 1 || row > ScreenRows) return text;
    const ScreenCell* cells = rowCells(row);
    int end = ScreenColumns;
    while (end > 0 && cells[end - 1].ch == ' ') --end;
    for (int c = 0; c < end; ++c) text += char(cells[c].ch);
    return text;
}

char32_t GridScreen::shownGlyph(int column, int row) const {
    catchUp();
    const ScreenCell here = cell(column, row);
    if (column >= 1 && column <= ScreenColumns && row >= 1 && row <= ScreenRows) {
        const uint8_t slot = slot_[row - 1];
        const char32_t decoded = decodedRow_[slot] ? decoded_[slot][column - 1] : 0;
        if (decoded != 0) return screenGlyph(decoded);
    }
    return cp437ToUnicode(here.ch);
}

std::string GridScreen::rowUtf8(int row) const {
    std::string text;
    const int end = int(rowText(row).size());
    for (int c = 1; c <= end; ++c) appendUtf8(text, shownGlyph(c, row));
    return text;
}

void GridScreen::hardwareCursor(int& column, int& row) const {
    catchUp();
    column = cursorColumn_;
    row = cursorRow_;
}

void GridScreen::setHardwareCursor(int column, int row) {
    catchUp();
    cursorColumn_ = column;
    cursorRow_ = row;
}

}  // namespace tarvo
