// The built-in reserved words and the lookups over them and the user's list.
#include "engine/reserved_words.h"

#include <span>

#include "config/settings.h"
#include "engine/engine_state.h"
#include "engine/lexicon.h"
#include "text/text_routines.h"

namespace tarvo {

// Ascending character-code order, a beginning before the words it begins ("T" before "TAG"):
// searchReserved halves over this order and firstOfChar slices it by first character.
const std::array<std::string_view, BuiltinReservedCount> BuiltinReservedWords = {
    "&",          "ADDITIVE",   "ALIAS",      "ALL",        "ALTERNATE",  "AND",
    "APPLICATIO", "ARRAY",      "ASCENDING",  "BEFORE",     "BLANK",      "BOTTOM",
    "CASE",       "CLEAR",      "COLOR",      "DATABASES",  "DECIMALS",   "DEFAULT",
    "DELIMITED",  "DELIMITER",  "DESCENDING", "DO",         "DOUBLE",     "ENVIRONMEN",
    "ERROR",      "ESCAPE",     "EXCEPT",     "EXTENDED",   "F",          "FIELDS",
    "FILE",       "FILL",       "FILTER",     "FOR",        "FORM",       "FORMAT",
    "FREEZE",     "FROM",       "FUNCTION",   "GET",        "GETS",       "HEADING",
    "HISTORY",    "INDEXES",    "INTO",       "KEY",        "LABEL",      "LIKE",
    "LOCK",       "MACROS",     "MARGIN",     "MASTER",     "MEMO",       "MEMORY",
    "MENUS",      "MODULE",     "NEXT",       "NOAPPEND",   "NOEJECT",    "NOFOLLOW",
    "NOMENU",     "NOT",        "NOUPDATE",   "OFF",        "ON",         "OR",
    "OTHERWISE",  "PAD",        "PAGE",       "PFS",        "PICTURE",    "PLAIN",
    "POPUPS",     "PRIMARY",    "PRINT",      "PRINTJOB",   "PROCEDURE",  "QUERY",
    "RANDOM",     "RANGE",      "READERROR",  "RECORD",     "RELATION",   "REPORT",
    "REST",       "SAMPLE",     "SAVE",       "SAY",        "SCREEN",     "SDF",
    "SECONDARY",  "SELECTION",  "STATUS",     "STRUCTURE",  "SUMMARY",    "T",
    "TAG",        "TO",         "TOP",        "TRANSACTIO", "TYPE",       "TYPEAHEAD",
    "UNIQUE",     "USERS",      "USING",      "VIEW",       "WAIT",       "WHILE",
    "WIDTH",      "WINDOWS",    "WITH",
};

// Halving over the first UserReservedCount words: a word is sure to be found only when the user's
// list is in ascending order.
bool isUserReservedWord(const EngineState& s, std::string_view w) {
    return searchReserved(w, s.reserved.UserReservedWords, s.reserved.UserReservedCount,
                          [](const auto& word) { return word.view(); });
}

namespace {

// Every entry that a word matches begins with the word's first character,
// so a word is looked for only among the entries that begin as it does:
// entry number firstOfChar[c] is the first to begin with c or a later code.
const std::array<uint8_t, 257> firstOfChar = [] {
    // One forward pass: codes up to '&' map to 0, codes after it up to 'A' map to 1, and 'B' maps
    // to 9, so the A words are entries 1 to 8; first[256] is the table's size, where the slice of
    // code 255 ends.
    std::array<uint8_t, 257> first{};
    std::size_t entry = 0;
    for (std::size_t c = 0; c < first.size(); ++c) {
        while (entry < BuiltinReservedWords.size() && uint8_t(BuiltinReservedWords[entry][0]) < c) ++entry;
        first[c] = uint8_t(entry);
    }
    return first;
}();

bool isBuiltinReservedWord(std::string_view w) {
    if (w.empty()) return false;
    const uint8_t c = uint8_t(w[0]);
    // Every entry begins with '&' or a capital, so a lower-case first letter gets an empty slice
    // and no match.
    const std::span<const std::string_view> begins(BuiltinReservedWords.begin() + firstOfChar[c],
                                                   BuiltinReservedWords.begin() + firstOfChar[c + 1u]);
    // E.g. "PROC" matches PROCEDURE cut to four characters; "PRO" has three characters, must equal
    // an entry, and is not found.
    return searchReserved(w, begins, int(begins.size()), [](std::string_view word) { return word; });
}

}  // namespace

bool isReservedWord(const EngineState& s, std::string_view w) {
    const auto plain = [](std::string_view word) { return word; };
    // The user's words count only when RESERVED was found and the option is on; the lexicon's
    // extra words depend on the dialect the module is read in.
    if (isBuiltinReservedWord(w)) return true;
    if (s.reserved.UserReservedFound && options().yourReservedWords && isUserReservedWord(s, w)) return true;
    // The words the newer dialects add (EACH, IN, NIL, SEQUENCE ...).
    const std::span<const std::string_view> more = s.reading.lexicon->reservedWords;
    return !more.empty() && searchReserved(w, more, int(more.size()), plain);
}

bool isReservedAnyCase(const EngineState& s, std::string_view text) {
    return isReservedWord(s, UpperCopy<MaxTextLength>(text).view());
}

uint16_t caseMask(std::string_view s) {
    // Only the first 12 characters and only ASCII a to z count: "doCase" sets bits 0, 1, 3, 4 and
    // 5, giving mask 59.
    uint16_t mask = 0;
    for (std::size_t k = 0; k < s.size() && k < 12; ++k)
        if (s[k] >= 'a' && s[k] <= 'z') mask = uint16_t(mask | (1u << k));
    return mask;
}

std::string applyCaseMask(uint16_t mask, std::string_view name) {
    // Adds 32 at each masked position among the first 16, which lowers 'A' to 'Z': mask 59 on
    // "DOCASE" gives "doCase".
    std::string shown(name);
    for (std::size_t k = 0; k < shown.size() && k < 16; ++k)
        if ((mask >> k) & 1u) shown[k] = char(shown[k] + 32);
    return shown;
}

}  // namespace tarvo
