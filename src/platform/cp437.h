// Code page 437, the IBM PC character set, in Unicode: the one table that the
// terminal and the stream back ends draw with, and the reverse lookup that
// turns a typed Unicode character into the key code the program expects, and
// how the screens show the characters of decoded source text.
// Codes 1-31 and 127 are shown as the PC's glyphs (smileys, arrows, the house),
// code 0 as a blank.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo {

char32_t cp437ToUnicode(uint8_t code);
// The glyph's UTF-8 bytes (1 to 3), from a static table.
std::string_view cp437Utf8(uint8_t code);
// The code page 437 code of a Unicode character, or -1 when it has none.
// Printable ASCII maps to itself; the control codes have no glyph lookup.
int unicodeToCp437(char32_t ch);

// How a screen shows a character of decoded source text: a control character
// as the PC's glyph of its code (so a source shows the same whatever its
// page), a C1 control as U+FFFD (a terminal must not receive one), anything
// else as itself.
char32_t screenGlyph(char32_t ch);
// The code page 437 code that stands for a decoded character in a cell's
// byte: its own code where code page 437 has the character (the control
// characters their codes), else '?'.
uint8_t cp437StandIn(char32_t ch);

}  // namespace tarvo
