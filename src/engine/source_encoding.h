// How the bytes of the module being read make characters and names. A module
// is read in one code page: the setting, or with "auto" what the test of its
// file says. In an 8-bit page a character is a byte; in UTF-8 it is a
// sequence (platform/utf8.h), and every width, limit and cut of source text
// counts such characters, so that none is ever cut in two. Which bytes may
// begin and continue a name is a table per page: the classic one (ASCII
// letters, digits and '_') for code page 437, and in the other pages also
// their letters, so that a name with accented letters is one word.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/extras.h"

#include "platform/codepage.h"
#include "platform/utf8.h"

namespace tarvo {

struct EngineState;

// Bits of a CharClasses entry.
constexpr uint8_t NameStart = 1;  // may begin a name
constexpr uint8_t NamePart = 2;   // may continue a name
using CharClasses = std::array<uint8_t, 256>;

// The table of code page 437: the classic reading of names.
const CharClasses& classicCharClasses();
const CharClasses& charClassesOf(Codepage page);

struct SourceEncoding {
    Codepage page = Codepage::Cp437;
    bool utf8 = false;  // characters are UTF-8 sequences, else one byte each
    const CharClasses* classes = &classicCharClasses();

    // The number of characters of text.
    std::size_t length(std::string_view text) const { return utf8 ? utf8Length(text) : text.size(); }
    // The bytes of the first count characters of text (all of it when shorter).
    std::size_t prefix(std::string_view text, std::size_t count) const {
        return utf8 ? utf8Prefix(text, count) : std::min(text.size(), count);
    }
    // The bytes of the longest run of whole characters that fits in limit
    // bytes: for names kept in fields of a fixed number of bytes.
    std::size_t fitting(std::string_view text, std::size_t limit) const {
        return utf8 ? utf8Fitting(text, limit) : std::min(text.size(), limit);
    }
};

// The page a module is read in: the code-page setting of the run, or for
// "auto" the test of the file with the fallback setting.
Codepage sourceCodepageOf(const Extras& settings, std::string_view fileName);
// Reads the module from now on in page (its lines and its names).
void useSourceCodepage(EngineState& s, Codepage page);
// Whether the code pages the settings name can be read: false, with the
// reason, for a name that is none of them or a page that iconv lacks. The
// factory setting (437, classic output) needs no iconv at all.
bool sourceCodepagesUsable(const Extras& settings, std::string& why);

// Appends piece to a logical line of at most MaxLineLength characters: what
// does not fit is dropped, and a UTF-8 line is only ever cut between
// characters. (Written so, the compiler copies with a call to memcpy; a
// length it knows to be below 256 it copies with a slow-starting string
// instruction, once per line.)
void appendWithinLine(std::string& line, std::string_view piece, const SourceEncoding& encoding);

}  // namespace tarvo
