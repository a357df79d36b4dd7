// The small text routines the whole program shares: trimming, ASCII-only
// case changes, splitting a path into directory and file name, runs of
// blanks and characters, and right-aligned numbers. Texts hold at most 255
// characters, as every string of the program does.
//
// Trim, TrimLeft, DirectoryPart and FileNamePart return a view into their
// argument: keep the argument alive while the view is used.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarvo {

constexpr std::size_t MaxTextLength = 255;

// Removes every character with a code up to 32 (blank, tab, control characters)
// from the end and then from the start.
std::string_view Trim(std::string_view text);
// The same at the start only.
std::string_view TrimLeft(std::string_view text);

// A blank, tab or other control character: what Trim removes.
constexpr bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }
// An ASCII letter, and a character that may continue a name (letter, digit, '_').
constexpr bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isNameChar(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// 'a'..'z' become 'A'..'Z' (UpperCase) or the reverse (LowerCase); nothing else changes.
// Inline: they are applied to every character of many tokens.
inline char upperChar(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
inline char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
// In place, for the hot paths that must not allocate.
void makeUpperCase(std::string& text);
// text, upper-cased, equals upper; without allocating.
bool equalsUpper(std::string_view text, std::string_view upper);
// An upper-cased copy of text cut to N characters, kept in the object: for
// the lookups made per word, which must not allocate.
template <std::size_t N>
class UpperCopy {
public:
    UpperCopy() = default;
    explicit UpperCopy(std::string_view text) : length_(text.size() < N ? text.size() : N) {
        for (std::size_t i = 0; i < length_; ++i) text_[i] = upperChar(text[i]);
    }
    std::string_view view() const { return {text_.data(), length_}; }

private:
    std::array<char, N> text_;
    std::size_t length_ = 0;
};

// The text up to and including the last '\', '/' or ':'; empty when there is none.
std::string_view DirectoryPart(std::string_view path);
// The text after the last '\', '/' or ':'; the whole path when there is none.
std::string_view FileNamePart(std::string_view path);

// to - from + 1 blanks; empty when to is less than from.
std::string Spaces(int from, int to);
// The character c, n times (none when n is below 1).
std::string Replicate(char c, int n);
// The decimal text of value, right-aligned with leading blanks to at least width characters.
std::string IntToText(int value, int width);

// The named file exists (with read-only, hidden and system files allowed) and
// the name holds no wildcard.
bool FileExists(std::string_view name);

// The column (1-based) reached from column by the characters of text, a tab
// going on to the next multiple of 8, as editors and compilers count.
int AdvanceColumn(std::string_view text, int column);

// Cuts text to at most limit characters.
inline void cutTo(std::string& text, std::size_t limit) {
    if (text.size() > limit) text.resize(limit);
}

}  // namespace tarvo
