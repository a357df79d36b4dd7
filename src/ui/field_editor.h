// The line editor of one input field: cursor movement, insert and overwrite,
// per-field character filtering and an automatic end when the field is full.
// Keys are read as codes: the character (1-255), or 256 + scan code for an
// extended key.
#pragma once

#include <string>
#include <string_view>

#include "ui/ui_state.h"

namespace tarvo {

struct Session;

// Key codes of the extended keys the editors act on (256 + scan code).
constexpr int KeyHome = 327, KeyUp = 328, KeyPgUp = 329, KeyLeft = 331, KeyRight = 333,
              KeyEnd = 335, KeyDown = 336, KeyPgDn = 337, KeyIns = 338, KeyDel = 339;

// Field kinds and modes.
constexpr int TrimmedField = 2, ReplacingField = 4;
constexpr char UpperMode = 'U', NumericMode = 'N', LiteralMode = 'L';

// Character sets for fields: the characters listed, and a range (inclusive).
CharSet charSet(std::string_view chars);
CharSet charRange(unsigned char first, unsigned char last);

// Waits for one key and returns its code.
int readKeyCode(Session& s);

// Edits text in place at (column, row) of the current text window, at most
// width characters. key receives the key that ended the edit; a field filled
// to its end reports Enter (13) with autoAdvance, else 0. The text is returned
// whatever ended the edit, Esc included. Uses the form's doneColor, padChar and
// escEndsEdit. Note the order: row before column.
void editField(Session& s, int row, int column, uint8_t colour, int width, int kind,
               std::string& text, char mode, const CharSet& allowed, int& key, bool autoAdvance);

}  // namespace tarvo
