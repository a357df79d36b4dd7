// The window stack: openWindow saves the whole screen, the current text window
// and the cursor and draws a framed window; closeWindow puts everything back.
// There is room for one saved screen: a second open while a window is open
// ends the program with " Windows nested too deep ". drawFrame is also used on
// its own for the boxes of the main screen.
#pragma once

#include <cstdint>

namespace tarvo {

struct Session;

enum FrameType : int { NoFrame = 0, SingleFrame = 1, DoubleFrame = 2 };

// Screen coordinates: columns 1-80, rows 1-25. A window that sticks out of the
// screen is moved back whole when it fits, else cut at the edge.
void openWindow(Session& s, int left, int top, int right, int bottom, uint8_t colour,
                int frameType);
// Restores what the last openWindow saved; the current colour becomes the
// attribute of the cell under the restored cursor.
void closeWindow(Session& s);
// Note the order: frame type before colour. Returns with the full screen as the
// text window and the cursor at its top-left corner. The inside is not cleared.
void drawFrame(Session& s, int left, int top, int right, int bottom, int frameType, uint8_t colour);
// The hardware cursor position, counted from 1.
void readCursorPosition(Session& s, int& column, int& row);

}  // namespace tarvo
