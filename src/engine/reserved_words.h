// The reserved words of the cross-reference and the word fix-up: the built-in
// table of 111 words (sorted by character code, searched by halving) and the
// user's own words from the file RESERVED, with the matching rule both share:
// a word of one to three characters must equal an entry, a longer word may be
// any beginning of an entry. Also the name order and the case masks that the
// name lists and reports use.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/short_text.h"

namespace tarvo {

struct EngineState;

constexpr int MaxUserReservedWords = 30;
constexpr std::size_t UserReservedWordLength = 10;

struct UserReservedList {
    // Words of the file RESERVED, upper case, in the order of the file.
    std::array<ShortText<UserReservedWordLength>, MaxUserReservedWords> UserReservedWords{};
    int UserReservedCount = 0;
    // The file RESERVED existed at start-up.
    bool UserReservedFound = false;
};

constexpr int BuiltinReservedCount = 111;
// Entries longer than ten characters are kept cut to ten (APPLICATIO).
extern const std::array<std::string_view, BuiltinReservedCount> BuiltinReservedWords;

// compareNames results.
constexpr int NameBefore = 0;
constexpr int NameEqual = 1;
constexpr int NameAfter = 2;

// Compares by character code from the left; a beginning of the other sorts
// first. Inline: the sorts and the reserved-word search call it per record.
inline int compareNames(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = uint8_t(a[i]), cb = uint8_t(b[i]);
        if (ca != cb) return ca < cb ? NameBefore : NameAfter;
    }
    if (a.size() == b.size()) return NameEqual;
    return a.size() < b.size() ? NameBefore : NameAfter;
}

// Halving search of entries [0, count) in character-code order; a word of
// four or more characters matches any entry that begins with it. Entries must
// be in ascending order for every word to be found.
template <class Entries, class Key>
bool searchReserved(std::string_view w, const Entries& entries, int count, Key key) {
    int lo = 1, hi = count;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        std::string_view entry = key(entries[std::size_t(mid - 1)]);
        if (w.size() >= 4 && entry.size() > w.size()) entry = entry.substr(0, w.size());
        int c = compareNames(w, entry);
        if (c == NameEqual) return true;
        if (c == NameBefore) hi = mid - 1;
        else lo = mid + 1;
    }
    return false;
}

// w, already upper case, is a built-in reserved word or (with the Y option and
// a RESERVED file found at start-up) one of the user's.
bool isReservedWord(const EngineState& s, std::string_view w);
bool isUserReservedWord(const EngineState& s, std::string_view w);
// isReservedWord of the upper-cased text, without allocating (one call per token).
bool isReservedAnyCase(const EngineState& s, std::string_view text);

// Bit k-1 is set when character k (1..12) of s is a lower-case letter.
uint16_t caseMask(std::string_view s);
// name with the masked positions turned to lower case (32 added to the code).
std::string applyCaseMask(uint16_t mask, std::string_view name);

}  // namespace tarvo
