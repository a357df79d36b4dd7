// Forms: an ordered table of fields that is filled with defineField, shown
// with showFields, walked with editForm (or editColourForm for pairs of colour
// letters with a live "Sample") and emptied with endForm. One form at a time.
// Calling order: beginForm, defineField per field, optionally showFields,
// editForm or editColourForm, endForm; then read the edited strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/ui_state.h"

namespace tarvo {

struct Session;

// Sets the form's colours, pad character and Esc switch and empties the field table.
void beginForm(Session& s, uint8_t editColor, uint8_t doneColor, uint8_t helpColor, char padChar,
               bool escEndsEdit);
// Appends a field; text stays the caller's variable and must outlive the form.
// A table already holding 255 fields drops further ones.
void defineField(Session& s, int column, int row, int width, int kind, std::string& text, char mode,
                 const CharSet& allowed, int helpRow, std::string_view helpText);
// Walks the fields; key receives Esc, PgDn, or Enter from the last field.
void editForm(Session& s, int& key);
// The walk for foreground/background letter pairs; ends only on Esc or PgDn.
void editColourForm(Session& s, int& key);
// Writes every field's trimmed text at its place in the current colour.
void showFields(Session& s);
void endForm(Session& s);

}  // namespace tarvo
