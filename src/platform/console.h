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
#pragma once

#include <memory>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace tarvo {

enum class ScreenKind { Terminal, Stream, Headless };

std::unique_ptr<Screen> makeScreen(ScreenKind kind);
// The keyboard for the screen that makeScreen(kind) gave: it flushes that
// screen before waiting for a key, so the screen must outlive it.
std::unique_ptr<Keyboard> makeKeyboard(ScreenKind kind, Screen& screen);

}  // namespace tarvo
