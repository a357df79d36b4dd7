// Code page 437, the IBM PC character set, in Unicode: the one table that the
// terminal and the stream back ends draw with, and the reverse lookup that
// turns a typed Unicode character into the key code the program expects.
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

}  // namespace tarvo
