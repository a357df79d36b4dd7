// The main menu of interactive tarvo: one full screen with the input and output
// file, a box with the configuration and a box of one-key items whose colour
// tells whether each option is on. A key changes an option in memory and
// redraws its item at once; Enter starts a run, Esc or Q ends the program. The
// menu also asks for another input file, for a print-style output file, edits
// the configuration until the program ends ("I  Install temporary") and saves
// the options into a program file as its new defaults ("!  Save defaults").
#pragma once

#include <cstdint>

namespace tarvo {

struct Session;

// Clears the whole screen and draws the menu from the current settings.
void drawMainMenu(Session& s);
// Makes the full screen the text window and reads keys until Enter, Esc or 'Q'
// (Enter is refused while destination 'P' has no ready printer); returns that
// key, also kept in RunWide::MenuKey. In command-line mode returns ' ' at once.
int runMainMenu(Session& s);
// Waits for one key (extended keys are skipped), applies the couplings of the
// E option, stores the key in MenuKey and applies it.
void readMenuKey(Session& s);
// Applies one upper-cased key to the settings and redraws what changed.
void handleMenuKey(Session& s, int key);

// Asks for the dBASE file until an existing one is chosen (through the file
// picker for patterns) or Esc; returns the key that ended the entry. Without
// cancel, Esc returns at once and the caller ends the program.
int promptInputFile(Session& s, bool cancelAllowed);
// Asks for the print-style output file; returns the key that ended the name
// entry (Esc: cancelled, the caller restores the old name).
int promptOutputFile(Session& s);
// The "!  Save defaults" dialogue: asks for the program file and saves
// OptionDefaults into it.
void saveDefaultsPrompt(Session& s);

// The colour of an on/off item and of a destination item.
uint8_t optionColor(uint8_t optionSwitch);
uint8_t destinationColor(char letter);
// Inverts the switch and returns the colour for its new state.
uint8_t toggleOption(uint8_t& optionSwitch);
// Places the hardware cursor, 1-based; (32, 0) puts it off the screen.
void setCursorPosition(Session& s, int row, int column);

}  // namespace tarvo
