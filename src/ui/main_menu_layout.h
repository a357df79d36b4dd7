// The places of the main menu's texts, shared by the drawing of the whole menu
// and the keys that redraw one item: the one-key items with their positions,
// the switches behind the on/off items, and the file and line-range fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/extras.h"
#include "config/settings.h"

namespace tarvo {

struct Session;

struct MenuItem {
    char key;
    int column;
    int row;
    std::string_view text;
    uint8_t OptionDefaults::*optionSwitch;  // nullptr: a destination, an action or a field label
};

// The item of a menu key, or nullptr when the key has none.
const MenuItem* menuItem(int key);
// Writes the item's text at its place in the colour.
void drawItem(Session& s, char key, uint8_t colour);
// The colour an item has when nothing runs: by its switch, by the destination,
// else unselectedColor.
uint8_t restingColor(const MenuItem& item);

// A file name as rows 2 and 3 show it: a name longer than the 50 columns of
// its field keeps its end (the file's own name) behind a '~', so that it
// never runs into the next row.
std::string shownFileName(std::string_view name);
// "#  Lines 10 to END" or "#  Lines 10 to 50".
std::string lineRangeText();
// "Dialect: Clipper   Code page: 850" (with "auto", "auto/866": the fallback).
std::string sourceSettingsText(const Extras& settings);
// Redraws a field after a change: its columns blanked in unselectedColor, then
// the value, in selectedColor (file names, procedure) or unselectedColor (the
// line range).
void drawInputFileName(Session& s);
void drawOutputFileName(Session& s);
void drawProcedureName(Session& s);
void drawLineRange(Session& s);

// The field positions.
constexpr int FileNameColumn = 24, InputFileRow = 2, OutputFileRow = 3, FileNameWidth = 50;
constexpr int ProcedureColumn = 21, ProcedureRow = 12, ProcedureWidth = 10;
constexpr int LineRangeColumn = 6, LineRangeRow = 13, LineRangeWidth = 21;
constexpr int MessageRow = 25;

}  // namespace tarvo
