// Choosing the screen and the keyboard, once at start-up.
//
//   std::string why;
//   if (interactive && !terminalLargeEnough(why)) { print why on stderr; exit 2; }
//   ScreenKind kind = interactive ? ScreenKind::Terminal : ScreenKind::Stream;
//   std::unique_ptr<Screen> screen = makeScreen(kind);
//   std::unique_ptr<Keyboard> keyboard = makeKeyboard(kind, *screen);
//
// ScreenKind::Terminal is the full-screen display (ncursesw, TerminalScreen);
// ScreenKind::Stream is command-line mode's line stream on standard output
// (StreamScreen); ScreenKind::Headless is the in-memory screen alone
// (GridScreen), for tests and tools. The keyboard follows standard input: a
// terminal gives TerminalKeyboard (raw mode; in command-line mode Ctrl-C stays
// SIGINT, and raw mode is on only while waiting when standard output is not
// that terminal), anything else gives StreamKeyboard (its bytes are the keys,
// Esc at its end). A headless screen gets an empty ScriptKeyboard.
//
// The screen and keyboard give the terminal back by themselves at exit;
// restoreTerminal() (platform/terminal.h) is the signal-safe last resort and
// Screen::finish() the orderly one.
//
// Command-line mode may need the full screen for a while before its run: a
// directory or pattern as the input file calls for the file prompt and picker,
// which the line stream cannot show. FullScreenInterlude is that while.
#pragma once

#include <memory>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace tarvo {

enum class ScreenKind { Terminal, Stream, Headless };

std::unique_ptr<Screen> makeScreen(ScreenKind kind);
// The keyboard for the screen that makeScreen(kind) gave: it flushes that
// screen before waiting for a key, so the screen must outlive it.
std::unique_ptr<Keyboard> makeKeyboard(ScreenKind kind, Screen& screen);

// The full-screen display and its keyboard in the middle of a command-line
// program. Made, it takes the terminal over; gone, it leaves nothing of its
// screen standing, gives the terminal back, and the program's own keyboard
// (`lineKeyboard`, made for the line stream) reads keys as before.
class FullScreenInterlude {
public:
    // Someone can answer on the full screen: standard input and standard
    // output are a terminal that can show it. When they are terminals but the
    // full screen cannot work there, `why` says so in a sentence.
    static bool available(std::string& why);

    explicit FullScreenInterlude(Keyboard& lineKeyboard);
    ~FullScreenInterlude();
    FullScreenInterlude(const FullScreenInterlude&) = delete;
    FullScreenInterlude& operator=(const FullScreenInterlude&) = delete;

    Screen& screen() { return *screen_; }
    Keyboard& keyboard() { return *keyboard_; }

private:
    Keyboard& lineKeyboard_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Keyboard> keyboard_;
};

}  // namespace tarvo
