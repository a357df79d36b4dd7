// UTF-8 read character by character. A character is a well-formed sequence
// of one to four bytes; anything else is taken apart as the Unicode standard
// recommends (and browsers do): each maximal piece of an ill-formed sequence
// is one character, U+FFFD, so a stray byte never swallows the character
// after it and counting never stops. Texts read this way are cut, counted
// and split between characters only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

constexpr char32_t ReplacementCharacter = 0xFFFD;

struct Utf8Char {
    char32_t code;    // ReplacementCharacter for an ill-formed piece
    uint8_t length;   // bytes taken, 1 to 4
    bool wellFormed;
};

// The character that starts at byte at (below text.size()).
Utf8Char nextUtf8(std::string_view text, std::size_t at);
// The number of characters of text.
std::size_t utf8Length(std::string_view text);
// The bytes of the first count characters (all of text when it has fewer).
std::size_t utf8Prefix(std::string_view text, std::size_t count);
// The bytes of the longest run of whole characters from the start that fits
// in limit bytes.
std::size_t utf8Fitting(std::string_view text, std::size_t limit);
void appendUtf8(std::string& out, char32_t code);

// Whether a file is UTF-8, fed piece by piece: every sequence well formed,
// and at least one of more than one byte (pure ASCII says nothing).
class Utf8Check {
public:
    void feed(std::string_view bytes);
    // The verdict once everything has been fed: a sequence cut off by the
    // end of the file is ill-formed.
    bool isUtf8() const { return !broken_ && pending_ == 0 && multibyte_; }
    bool broken() const { return broken_; }

private:
    char buffer_[4] = {};  // the start of a sequence that a piece boundary cut
    std::size_t pending_ = 0;
    bool broken_ = false;
    bool multibyte_ = false;
};

}  // namespace tarvo
