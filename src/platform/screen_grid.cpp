// The in-memory text screen: cells, text window, cursor, wrapping and scrolling.
#include "platform/screen_grid.h"

#include <algorithm>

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

void GridScreen::write(std::string_view text) {
    const int width = windowWidth();
    while (!text.empty()) {
        if (column_ > width) newRow();
        // The piece that fits on this row, copied at once.
        const std::size_t room = std::size_t(width - column_ + 1);
        const std::string_view piece = text.substr(0, room);
        ScreenCell* cells = rowCells(window_.top + row_ - 1) + (window_.left - 1);
        int column = column_;
        for (char c : piece) {
            if (uint8_t(c) == BellChar) {
                bell();
                continue;
            }
            cells[column - 1] = ScreenCell{uint8_t(c), attr_};
            ++column;
        }
        // A bell takes no room: what it left free is filled from the rest.
        text.remove_prefix(piece.size());
        column_ = column;
    }
    followCursor();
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
        for (int r = top; r < bottom; ++r)
            std::copy_n(rowCells(r + 1) + from, count, rowCells(r) + from);
    }
    blank(bottom, window_.left, window_.right);
}

void GridScreen::blank(int row, int fromColumn, int toColumn) {
    ScreenCell* cells = rowCells(row);
    std::fill(cells + fromColumn - 1, cells + toColumn, ScreenCell{' ', attr_});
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
    for (int r = 1; r <= ScreenRows; ++r) {
        const ScreenCell* cells = rowCells(r);
        for (int c = 0; c < ScreenColumns; ++c) {
            *bytes++ = cells[c].ch;
            *bytes++ = cells[c].attr;
        }
    }
}

void GridScreen::writeScreen(const uint8_t* bytes) {
    for (int r = 1; r <= ScreenRows; ++r) {
        ScreenCell* cells = rowCells(r);
        for (int c = 0; c < ScreenColumns; ++c, bytes += 2) cells[c] = ScreenCell{bytes[0], bytes[1]};
    }
}

ScreenCell GridScreen::cell(int column, int row) const {
    if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return ScreenCell{' ', 0};
    return rowCells(row)[column - 1];
}

uint8_t GridScreen::attrAt(int column, int row) const { return cell(column, row).attr; }

std::string GridScreen::rowText(int row) const {
    std::string text;
    if (row < 1 || row > ScreenRows) return text;
    const ScreenCell* cells = rowCells(row);
    int end = ScreenColumns;
    while (end > 0 && cells[end - 1].ch == ' ') --end;
    for (int c = 0; c < end; ++c) text += char(cells[c].ch);
    return text;
}

void GridScreen::hardwareCursor(int& column, int& row) const {
    column = cursorColumn_;
    row = cursorRow_;
}

void GridScreen::setHardwareCursor(int column, int row) {
    cursorColumn_ = column;
    cursorRow_ = row;
}

}  // namespace tarvo
