// The window stack. The whole screen (the 4000 bytes of its cells), the
// current-window rectangle and the cursor are saved by openWindow and put back
// by closeWindow. The current-window rectangle starts as the full screen and
// only openWindow and closeWindow touch it.
#include "ui/window.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/program.h"
#include "run/session.h"

namespace tarvo {

namespace {

struct FrameChars {
    char horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

constexpr FrameChars Frames[] = {
    {},
    {'\xC4', '\xB3', '\xDA', '\xBF', '\xC0', '\xD9'},
    {'\xCD', '\xBA', '\xC9', '\xBB', '\xC8', '\xBC'},
};

constexpr TextWindow FullScreen{1, 1, ScreenColumns, ScreenRows};

// Moves an edge pair back inside 1..limit when the span fits, else cuts it.
void keepOnScreen(int& low, int& high, int limit) {
    if (high > limit) {
        int excess = high - limit;
        if (low > excess) low -= excess;
        high -= excess;
    }
    low = std::clamp(low, 1, limit);
    high = std::clamp(high, low, limit);
}

}  // namespace

void openWindow(Session& s, int left, int top, int right, int bottom, uint8_t colour,
                int frameType) {
    UiState& ui = s.ui;
    if (++ui.WindowDepth > 1) {
        s.screen.bell();
        s.screen.write(" Windows nested too deep ");
        s.screen.lineEnd();
        endProgram(0);
    }
    auto saved = std::make_unique<SavedScreen>();
    s.screen.readScreen(saved->image);
    saved->window = ui.currentWindow;
    saved->cursorColumn = s.screen.whereX();
    saved->cursorRow = s.screen.whereY();
    ui.savedScreen = std::move(saved);
    keepOnScreen(left, right, ScreenColumns);
    keepOnScreen(top, bottom, ScreenRows);
    drawFrame(s, left, top, right, bottom, frameType, colour);
}

void closeWindow(Session& s) {
    UiState& ui = s.ui;
    if (!ui.savedScreen) return;
    const SavedScreen& saved = *ui.savedScreen;
    s.screen.writeScreen(saved.image);
    ui.currentWindow = saved.window;
    s.screen.setWindow(ui.currentWindow);
    s.screen.gotoXY(saved.cursorColumn, saved.cursorRow);
    int column, row;
    readCursorPosition(s, column, row);
    if (column >= 1 && column <= ScreenColumns && row >= 1 && row <= ScreenRows)
        s.screen.setTextAttr(s.screen.attrAt(column, row));
    ui.savedScreen.reset();
    --ui.WindowDepth;
}

void drawFrame(Session& s, int left, int top, int right, int bottom, int frameType,
               uint8_t colour) {
    Screen& screen = s.screen;
    screen.setWindow({left, top, right, bottom});
    screen.setTextAttr(colour);
    const int w = right - left, h = bottom - top;
    if ((frameType == SingleFrame || frameType == DoubleFrame) && w >= 1 && h >= 1) {
        const FrameChars& c = Frames[frameType];
        const std::string line(size_t(std::max(0, w - 1)), c.horizontal);
        screen.gotoXY(1, 1);
        screen.write(c.topLeft + line + c.topRight);
        for (int row = 2; row <= h; ++row) {
            screen.gotoXY(1, row);
            screen.write(std::string(1, c.vertical));
            screen.gotoXY(w + 1, row);
            screen.write(std::string(1, c.vertical));
        }
        screen.gotoXY(1, h + 1);
        screen.write(c.bottomLeft + line);
        // Written from the full screen, so that the window's last cell does not scroll it.
        screen.setWindow(FullScreen);
        screen.gotoXY(right, bottom);
        screen.write(std::string(1, c.bottomRight));
    }
    screen.setWindow(FullScreen);
}

void readCursorPosition(Session& s, int& column, int& row) {
    s.screen.hardwareCursor(column, row);
}

}  // namespace tarvo
