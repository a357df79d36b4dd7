// Variable capture. The first word is the command; the rest of the line is
// scanned word by word. File commands and DO ("command mode") name files and
// modules rather than variables, so there only macro words (&NAME) count.
// Abbreviations here have no four-letter minimum: S is SELECT, E is ENDDO.
#include "xref/capture.h"

#include <array>

#include "engine/text_routines.h"
#include "engine/tokens.h"
#include "run/session.h"
#include "xref/name_lists.h"
#include "xref/reserved_words.h"

namespace tarvo {

namespace {

constexpr std::size_t CapturedLength = 12;

bool firstWordIsOneOf(const Session& s, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (s.line.FirstWord == w) return true;
    return false;
}

bool commandMode(const Session& s) {
    if (firstWordIsOneOf(s, {"SET", "USE", "CREATE", "COPY", "LOAD", "SORT", "DO"})) return true;
    for (std::string_view k : {"SELECT", "MODIFY", "LABEL", "REPORT", "TOTAL"})
        if (firstWordAbbreviates(s, k)) return true;
    return false;
}

bool isLiteral(const Session& s, int n) {
    return n >= 1 && n <= s.line.WordCount && s.line.WordKind[std::size_t(n)] == TokenKind::Literal;
}

// Only a word that begins with a letter (after a macro's '&') can be recorded:
// an ASCII letter, or in a code page other than 437 one of the page's letters.
bool hasNameShape(const Session& s, std::string_view word) {
    if (!word.empty() && word.front() == '&') word.remove_prefix(1);
    if (word.empty()) return false;
    return ((*s.line.Encoding.classes)[uint8_t(word.front())] & NameStart) != 0;
}

}  // namespace

bool firstWordAbbreviates(const Session& s, std::string_view keyword) {
    const std::string& w = s.line.FirstWord;
    // The first letter first: this is asked many times per line, mostly in vain.
    return !w.empty() && w.size() <= keyword.size() && w[0] == keyword[0] &&
           keyword.substr(0, w.size()) == w;
}

bool isStoreTarget(const Session& s, int n) {
    if (n <= 2 || !firstWordAbbreviates(s, "STORE")) return false;
    std::string_view before = Word(s, n - 1);
    return before.size() == 2 && upperChar(before[0]) == 'T' && upperChar(before[1]) == 'O';
}

void recordOccurrence(Session& s, std::string_view word, bool assigned) {
    if (!hasNameShape(s, word)) return;
    // Names are kept in fields of so many bytes: a UTF-8 name is cut between
    // its characters.
    const SourceEncoding& encoding = s.line.Encoding;
    std::string_view written = word.substr(0, encoding.fitting(word, CapturedLength));
    if (written.front() == '&') written.remove_prefix(1);

    std::string_view cut = written.substr(0, encoding.fitting(written, VariableNameLength));
    std::array<char, VariableNameLength> upper;
    for (std::size_t i = 0; i < cut.size(); ++i) upper[i] = upperChar(cut[i]);
    std::string_view name(upper.data(), cut.size());
    const ModuleState& m = s.modules;
    std::string_view section;
    if (m.ModuleName != FileNamePart(m.currentEntry()))
        section = std::string_view(m.ModuleName)
                      .substr(0, encoding.fitting(m.ModuleName, SectionNameLength));
    addOccurrence(s, name, caseMask(written), s.line.LineNumber, assigned, section);
}

void captureVariables(Session& s) {
    const LineState& line = s.line;
    const int count = line.WordCount;
    if (count < 2) return;
    if (firstWordAbbreviates(s, "ENDDO") || firstWordAbbreviates(s, "ENDIF") ||
        firstWordAbbreviates(s, "ENDCASE"))
        return;

    if (Word(s, 2) == "=" || (!line.FirstWord.empty() && line.FirstWord.front() == '&'))
        recordOccurrence(s, Word(s, 1), true);

    const bool command = commandMode(s);
    const bool select = firstWordAbbreviates(s, "SELECT");
    int p = line.FirstWord == "SET" ? 2 : 1;
    bool skip = false;
    do {
        if (skip) {
            p += 2;
            skip = false;
        }
        ++p;
        if (Word(s, p) == "&&") return;
        if (isLiteral(s, p)) {
            do ++p;
            while (isLiteral(s, p) && p < count);
            if (Word(s, p) == "&&") return;
        }
        std::string_view word = Word(s, p);
        if (command && Word(s, p + 1) == "-" && !select) {
            // A hyphenated file name such as MY-FILE, taken as one word.
            std::size_t length = word.size() + 1 + Word(s, p + 2).size();
            std::size_t start = std::size_t(line.WordStart[std::size_t(p)] - 1);
            word = std::string_view(line.WorkLine).substr(start, length);
            skip = true;
        }
        bool candidate = !command || (!word.empty() && word.front() == '&');
        // Punctuation and numbers are turned away before the reserved-word search.
        if (candidate && p <= count && hasNameShape(s, word) && !isReservedAnyCase(s, word) &&
            Word(s, p + 1) != "(")
            recordOccurrence(s, word, isStoreTarget(s, p));
    } while (p < count);
}

}  // namespace tarvo
