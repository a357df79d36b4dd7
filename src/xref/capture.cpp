// Variable capture. The first word is the command; the rest of the line is
// scanned word by word. File commands and DO ("command mode") name files and
// modules rather than variables, so there only macro words (&NAME) count.
// Abbreviations here have no four-letter minimum: S is SELECT, E is ENDDO.
//
// The newer dialects assign with ":=" and "+=", "-=", "*=", "/=", "++", "--"
// as with "=", take the variable of FOR EACH x IN as assigned, record a
// routine header's parameters, and leave the names of messages (o:name)
// alone. Each statement of a line of several is captured on its own.
#include "xref/capture.h"

#include <array>

#include <algorithm>

#include "engine/classify.h"
#include "engine/lexicon.h"
#include "engine/reserved_words.h"
#include "engine/statement_shape.h"
#include "engine/statements.h"
#include "engine/tokens.h"
#include "run/session.h"
#include "text/text_routines.h"
#include "xref/name_lists.h"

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

// The variable of FOR EACH x IN ...: token 3.
bool isForEachVariable(const Session& s, int n) {
    if (n != 3 || s.line.FirstWord != "FOR") return false;
    const std::string_view each = Word(s, 2);
    return each.size() == 4 && upperChar(each[0]) == 'E' && upperChar(each[1]) == 'A' &&
           upperChar(each[2]) == 'C' && upperChar(each[3]) == 'H';
}

// A name right after ':' is a message to an object, not a variable.
bool isMessageName(const Session& s, int n) {
    return n > 1 && Word(s, n - 1) == ":" &&
           s.line.WordStart[std::size_t(n)] == s.line.WordStart[std::size_t(n - 1)] + 1;
}

// A routine header: the names in its parameter list.
void captureParameters(Session& s) {
    int n = 1;
    while (n <= s.line.WordCount && Word(s, n) != "(") ++n;
    for (++n; n <= s.line.WordCount && Word(s, n) != ")"; ++n) {
        const std::string_view word = Word(s, n);
        if (s.line.WordKind[std::size_t(n)] == TokenKind::Identifier && !isReservedAnyCase(s, word))
            recordOccurrence(s, word, false);
    }
}

}  // namespace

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
    const UpperCopy<VariableNameLength> upper(cut);
    std::string_view name = upper.view();
    const ModuleState& m = s.modules;
    std::string_view section;
    if (m.ModuleName != FileNamePart(m.currentEntry()))
        section = std::string_view(m.ModuleName)
                      .substr(0, encoding.fitting(m.ModuleName, SectionNameLength));
    addOccurrence(s, name, caseMask(written), s.line.LineNumber, assigned, section);
}

LineKind StatementKind(const Session& s, int number) {
    if (s.line.SeparatorCount == 0) return s.flow.LineFlags;
    return s.flow.StatementKinds[std::size_t(std::clamp(number, 0, MaxStatements))];
}

void captureStatement(Session& s, bool newer) {
    const LineState& line = s.line;
    const int count = line.WordCount;
    if (count < 2) return;
    if (firstWordAbbreviates(s, "ENDDO") || firstWordAbbreviates(s, "ENDIF") ||
        firstWordAbbreviates(s, "ENDCASE"))
        return;

    const bool assigns = newer ? assignsFirstWord(s, false) : Word(s, 2) == "=";
    if (assigns || (!line.FirstWord.empty() && line.FirstWord.front() == '&'))
        recordOccurrence(s, Word(s, 1), true);
    else if (newer && firstWordIsName(s, false))
        recordOccurrence(s, Word(s, 1), false);  // an object, alias or array used: o:Show(), a[1] := 2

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
        if (newer && isMessageName(s, p)) candidate = false;
        if (candidate && p <= count && hasNameShape(s, word) && !isReservedAnyCase(s, word) &&
            Word(s, p + 1) != "(") {
            const bool assigned = isStoreTarget(s, p) || (newer && (assignedAt(s, p, true) || isForEachVariable(s, p)));
            recordOccurrence(s, word, assigned);
        }
    } while (p < count);
}

void captureVariables(Session& s) {
    const bool newer = s.reading.lexicon->assignmentOperators;
    ForEachStatement(s, [&](int number) {
        if (StatementKind(s, number) == LineKind::Procedure)
            captureParameters(s);
        else
            captureStatement(s, newer);
    });
}

bool capturesLine(const Session& s) {
    const LineKind kind = s.flow.LineFlags;
    if (kind == LineKind::Procedure && !s.reading.lexicon->headerParameters) return false;
    // A CLASS block declares the members of objects, not variables.
    return HoldsStatementWords(s) && !InClassBody(s);
}

}  // namespace tarvo
