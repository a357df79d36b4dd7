// The tokeniser, in the manner of a small hand-written lexer: one switch on
// the current character and a few scanning helpers. It works in place on
// WorkLine and allocates nothing. The module's lexicon says what '[' and '{'
// open (a literal, or in the newer dialects a subscript, a date, an array).
//
// A carriage return is put behind the text as an end marker; when the line
// already has 255 characters the marker replaces the last one, which is then
// gone from WorkLine after the scan. Which bytes make names is the module's
// table (engine/source_encoding.h).
#include "engine/tokens.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/engine_state.h"
#include "engine/lexicon.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

constexpr char EndMarker = '\r';

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The characters that begin "//", "/*", ":=" and statement separators.
constexpr std::array<bool, 256> MarkChars = [] {
    std::array<bool, 256> table{};
    table['/'] = table[':'] = table[';'] = true;
    return table;
}();

// Scans from text[p] (0-based) to the marker at text[end]; returns the
// position after the token and stores its kind.
class Scanner {
public:
    Scanner(std::string_view text, const CharClasses& classes, const Lexicon& lexicon)
        : text_(text), end_(text.size() - 1), classes_(classes), braces_(lexicon.braces),
          subscripts_(lexicon.subscripts) {}

    std::size_t scan(std::size_t p, TokenKind& kind) const {
        const char c = text_[p];
        const char next = text_[p + 1];  // at most the marker itself
        switch (c) {
        case '&':
            if (isLetter(next)) return identifier(p + 1, kind);
            if (next == '&') return pair(p, TokenKind::CommentMark, kind);
            return single(p, kind);
        case '<':
            return next == '=' || next == '>' ? pair(p, TokenKind::Operator, kind) : single(p, kind);
        case '-':
            return next == '>' ? pair(p, TokenKind::Operator, kind) : single(p, kind);
        case '>':  // ">=" is two tokens
            return single(p, kind);
        case '\'':
        case '"':
            return literal(p, c, kind);
        case '[':
            return subscript(p) ? single(p, kind) : literal(p, ']', kind);
        case '{':
            switch (braces_) {
            case Braces::UpToBracket: return literal(p, ']', kind);  // as '[' does
            case Braces::DateLiteral: return literal(p, '}', kind);
            case Braces::Code: return single(p, kind);
            }
            return single(p, kind);
        default:
            if (isLetter(c)) return identifier(p, kind);
            if (isDigit(c)) {
                while (isDigit(text_[p])) ++p;
                kind = TokenKind::Number;
                return p;
            }
            return single(p, kind);
        }
    }

private:
    bool isLetter(char c) const { return classes_[uint8_t(c)] & NameStart; }
    bool isNameChar(char c) const { return classes_[uint8_t(c)] & NamePart; }

    std::size_t identifier(std::size_t p, TokenKind& kind) const {
        ++p;  // the letter
        while (isNameChar(text_[p])) ++p;
        kind = TokenKind::Identifier;
        return p;
    }
    static std::size_t single(std::size_t p, TokenKind& kind) {
        kind = TokenKind::Other;
        return p + 1;
    }
    static std::size_t pair(std::size_t p, TokenKind pairKind, TokenKind& kind) {
        kind = pairKind;
        return p + 2;
    }
    // A literal without its closing character ends before the marker.
    std::size_t literal(std::size_t p, char closing, TokenKind& kind) const {
        kind = TokenKind::Literal;
        const std::size_t after = p + 1;
        const void* found = std::memchr(text_.data() + after, closing, end_ - after);
        return found ? std::size_t(static_cast<const char*>(found) - text_.data()) + 1 : end_;
    }

    // '[' right after a name, ')' or ']' indexes an array where the lexicon has arrays.
    bool subscript(std::size_t p) const {
        if (!subscripts_ || p == 0) return false;
        const char before = text_[p - 1];
        return isNameChar(before) || before == ')' || before == ']';
    }

    std::string_view text_;
    std::size_t end_;  // position of the marker
    const CharClasses& classes_;
    Braces braces_;
    bool subscripts_;
};

// The ';' tokens of a line that separate its statements.
void findSeparators(LineState& line) {
    for (int w = 1; w <= line.WordCount && line.SeparatorCount < MaxStatements - 1; ++w)
        if (line.WordKind[w] == TokenKind::Other && line.WorkLine[line.WordStart[w] - 1u] == ';')
            line.Separators[std::size_t(line.SeparatorCount++)] = uint8_t(w);
}

}  // namespace

void Tokenise(EngineState& s) {
    LineState& line = s.line;
    line.WordCount = 0;

    std::string& text = line.WorkLine;
    const SourceEncoding& encoding = line.Encoding;
    cutTo(text, encoding.prefix(text, MaxLineLength));
    if (encoding.length(text) == std::size_t(MaxLineLength))
        text.resize(encoding.prefix(text, MaxLineLength - 1));
    const std::size_t n = text.size();
    text.push_back(EndMarker);  // within the capacity reserved for it

    const Lexicon& lexicon = *s.reading.lexicon;
    const Scanner scanner(text, *encoding.classes, lexicon);
    bool marks = false;
    std::size_t p = 0;
    int w = 0;  // the word count, kept out of the line while it grows
    while (p < n && isBlankOrControl(text[p])) ++p;
    while (p < n && w < MaxWords) {
        ++w;
        TokenKind kind = TokenKind::None;
        const std::size_t after = scanner.scan(p, kind);
        line.WordStart[w] = uint16_t(p + 1);
        line.WordLength[w] = uint16_t(after - p);
        line.WordKind[w] = kind;
        marks |= MarkChars[uint8_t(text[p])];
        p = after;
        while (p < n && isBlankOrControl(text[p])) ++p;
    }
    line.WordCount = w;
    // Entries beyond WordCount are empty (start 1, length 0, kind None). The
    // scan has overwritten entries 1..WordCount; of the rest only those that
    // the line before used need emptying, and every token is at least one
    // character long, so the first empty entry ends them.
    for (int w = line.WordCount + 1; w <= MaxWords && line.WordLength[w] != 0; ++w) {
        line.WordStart[w] = 1;
        line.WordLength[w] = 0;
        line.WordKind[w] = TokenKind::None;
    }
    text.pop_back();
    line.MayHoldMarks = marks;
    line.SeparatorCount = 0;
    if (lexicon.separators && line.MaybeSeparators) findSeparators(line);
}

std::string_view Word(const EngineState& s, int n) {
    const LineState& line = s.line;
    if (n < 1 || n > line.WordCount) return {};
    const std::size_t start = line.WordStart[n] - 1u;
    if (start >= line.WorkLine.size()) return {};
    return std::string_view(line.WorkLine).substr(start, line.WordLength[n]);
}

void SetFirstWord(EngineState& s) {
    std::string& first = s.line.FirstWord;
    first.clear();
    // A character at a time: first words are short, and the compiler copies
    // a length it knows to be below 256 with a slow-starting string instruction.
    // The keyword index's key on the way: letters only, at most MaxLetters.
    uint64_t key = 0;
    bool letters = true;
    for (const char c : Word(s, 1)) {
        const char upper = upperChar(c);
        first.push_back(upper);
        letters = letters && upper >= 'A' && upper <= 'Z';
        key = key * 32 + uint64_t(upper & 31);
    }
    s.line.FirstWordLength = int(first.size());
    const bool keyed = letters && !first.empty() && first.size() <= KeywordIndex::MaxLetters;
    s.line.FirstWordKey = keyed ? key : 0;
}

}  // namespace tarvo
