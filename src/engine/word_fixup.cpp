// Word fix-up. Case letters: U upper, L lower, P proper (first letter upper,
// the rest lower), S significant (four letters upper, the rest lower); N and
// any other letter leave the word as it is. String literals keep their text.
#include "engine/word_fixup.h"

#include <string_view>

#include "config/settings.h"
#include "engine/engine_state.h"
#include "engine/lexicon.h"
#include "engine/reserved_words.h"
#include "engine/statement_shape.h"
#include "engine/statements.h"
#include "engine/tokens.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// Only ASCII letters change; the letters counted (P, S) are characters, of
// several bytes each in a UTF-8 module.
void convert(char mode, char* word, std::size_t length, const SourceEncoding& encoding) {
    std::size_t upperCount;
    switch (mode) {
        case 'U': upperCount = length; break;
        case 'L': upperCount = 0; break;
        case 'P': upperCount = 1; break;
        case 'S': upperCount = 4; break;
        default: return;
    }
    const std::string_view text(word, length);
    for (std::size_t i = 0, character = 0; i < length; ++character) {
        const std::size_t next = i + std::max<std::size_t>(encoding.prefix(text.substr(i), 1), 1);
        for (; i < next; ++i) word[i] = character < upperCount ? upperChar(word[i]) : lowerChar(word[i]);
    }
}

// SET, and any beginning of SELECT (S to SELECT).
bool isSetOrSelect(const EngineState& s) {
    return s.line.FirstWord == "SET" || firstWordAbbreviates(s, "SELECT");
}

}  // namespace

void Recase(EngineState& s, int n, bool reserved) {
    LineState& line = s.line;
    if (n < 1 || n > line.WordCount) return;
    std::size_t start = std::size_t(line.WordStart[std::size_t(n)] - 1);
    std::size_t length = line.WordLength[std::size_t(n)];
    if (start + length > line.WorkLine.size()) return;
    convert(reserved ? setup().reservedWordCase : setup().variableCase, line.WorkLine.data() + start,
            length, line.Encoding);
}

void WordFixUp(EngineState& s) {
    LineState& line = s.line;
    const bool classicOnly = !s.reading.lexicon->assignmentOperators;
    ForEachStatement(s, [&](int) {
        const int count = line.WordCount;
        if (count < 1) return;
        const bool setStatement = isSetOrSelect(s);
        const bool word1Variable =
            firstWordIsName(s, classicOnly) || (!line.FirstWord.empty() && line.FirstWord.front() == '&');
        Recase(s, 1, !word1Variable);

        for (int n = 2; n <= count; ++n) {
            if (line.WordKind[std::size_t(n)] == TokenKind::Literal) continue;
            std::string_view t = Word(s, n);
            bool reserved;
            if (setStatement && t.front() == '&') {
                reserved = false;
            } else {
                reserved = isReservedAnyCase(s, t) ||
                           (n < count && Word(s, n + 1) == "(") || setStatement;
            }
            Recase(s, n, reserved);
        }
    });
    if (!line.CommentsMasked) {
        line.RawLine = line.WorkLine;
        return;
    }
    // RawLine keeps its comments: only the words go back into it.
    for (int n = 1; n <= line.WordCount; ++n) {
        const std::size_t start = std::size_t(line.WordStart[std::size_t(n)] - 1);
        const std::size_t length = line.WordLength[std::size_t(n)];
        if (start + length <= line.RawLine.size()) line.RawLine.replace(start, length, line.WorkLine, start, length);
    }
    if (line.RawLine.size() > line.WorkLine.size()) line.RawLine.resize(line.WorkLine.size());
}

}  // namespace tarvo
