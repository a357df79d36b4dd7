// The state of the interactive building blocks that lives for the whole
// program: the window stack (one saved screen at most, since windows do not
// nest) and the form of the field editor (its colours, pad character, Esc
// switch and the table of fields being edited).
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace tarvo {

// What openWindow saves and closeWindow puts back.
struct SavedScreen {
    uint8_t image[ScreenBytes];
    TextWindow window;  // the current-window rectangle at the time of the open
    int cursorColumn;   // relative to that window
    int cursorRow;
};

// The characters that may be typed into a field.
using CharSet = std::bitset<256>;

// One field of a form; the text is the caller's variable, edited in place.
struct FormField {
    int column;
    int row;
    int width;
    int kind;   // 2: trimmed when the edit ends; 4: also, a first typed key replaces the text
    char mode;  // 'U' upper-cases, 'N' takes "1234567890." only, anything else: unchanged
    std::string* text;
    CharSet allowed;
    std::string helpText;
    int helpRow;  // 0: no help line
};

constexpr int MaxFormFields = 255;

struct FormState {
    uint8_t editColor = 0x70;
    uint8_t doneColor = 0x07;
    uint8_t helpColor = 0x07;
    char padChar = ' ';
    bool escEndsEdit = true;
    std::vector<FormField> fields;  // at most MaxFormFields
};

struct UiState {
    // Window stack.
    int WindowDepth = 0;
    TextWindow currentWindow;                  // restored and made current by closeWindow
    std::unique_ptr<SavedScreen> savedScreen;  // present while a window is open
    // Field editor.
    FormState form;
    // Main menu: a key that a prompt waited for without taking it ("--Press
    // any key"); the menu reads it as its next key. -1: none.
    int heldMenuKey = -1;
};

}  // namespace tarvo
