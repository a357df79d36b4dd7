// The controlling terminal: whether it can show the 80x25 screen, its input
// mode, and putting it back as it was on every way out of the program.
//
// The terminal's original mode is remembered the first time anything changes
// it; restoreTerminal() puts it back and undoes full-screen drawing. It is
// registered with std::atexit as soon as the terminal is touched, may be called
// any number of times, and uses only write() and tcsetattr(), so a fatal-signal
// handler may call it too.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// Before anything is drawn: can the full-screen display work? Standard output
// must be a terminal of a known type that can place the cursor, with at least
// 80 columns and 25 rows. A smaller one is first asked to resize its window
// (which many terminals do) and given a moment to.
// When not, `why` says so for the user, with the size needed and how to get it,
// in lines (separated by "\n") that fit an 80-column terminal.
bool terminalLargeEnough(std::string& why);

// Remembers the mode of the terminal on `fd` (once per terminal: later calls,
// also through another descriptor of the same terminal, do nothing) and
// registers restoreTerminal at exit.
void rememberTerminalModes(int fd);

// Key input without line editing or echo, one byte at a time. With
// keepSignals, Ctrl-C still raises SIGINT (command-line mode); without, it is
// an ordinary key (the full-screen display). Output processing is kept, so
// "\n" still starts a new line. False when `fd` is no terminal.
bool enterRawInput(int fd, bool keepSignals);
// Back to the remembered mode, which stays remembered for the next enterRawInput.
void leaveRawInput();

// What undoes full-screen drawing (leave the alternate screen, show the cursor,
// plain colours), sent to `fd` by restoreTerminal. At most 255 bytes are kept.
void setTerminalResetSequence(int fd, std::string_view bytes);

// The user asks for no colours: NO_COLOR is set and not empty (no-color.org).
bool coloursRefused();

// Puts the terminal back: the reset sequence (once) and the remembered mode.
void restoreTerminal();
// True once the reset sequence has gone out (restoreTerminal ran after
// full-screen drawing began), so the screen knows not to tidy up again.
bool terminalResetDone();

}  // namespace tarvo
