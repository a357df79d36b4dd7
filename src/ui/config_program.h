// The configuration program ("tarvo C") with its editing screens (the four
// classic ones and the Extras settings), and the configuration panel of the
// main screen ("I  Install temporary"). Both store into the records in memory;
// only "5 - Quit & Save" writes Setup and Extras into a program file.
#pragma once

#include "config/settings.h"

namespace tarvo {

struct Session;

// The whole dialogue; ends the program with exit code 0 (1 when the save
// failed: then nothing was written and the reason is on the screen).
[[noreturn]] void runConfigurationProgram(Session& s);
// The same dialogue without the program end: returns the exit code.
int configurationDialogue(Session& s);

void miscSettingsForm(Session& s);
void colourForm(Session& s);
// The Extras settings: dialect, code page, its fallback, output encoding.
void extrasForm(Session& s);
// Builds a new sequence of at most 40 codes; Esc ends the entry.
void printerCodeEntry(Session& s, PString& sequence);
// With editing off only shows the fourteen values at column 74 (rows 7-20) in
// panelTextColor; with editing on lets the user change them and stores them.
void configPanel(Session& s, bool editing);

}  // namespace tarvo
