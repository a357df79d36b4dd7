// The tokeniser, in the manner of a small hand-written lexer: one switch on
// the current character and a few scanning helpers. It works in place on
// WorkLine and allocates nothing.
//
// A carriage return is put behind the text as an end marker; when the line
// already has 255 characters the marker replaces the last one, which is then
// gone from WorkLine after the scan. Which bytes make names is the module's
// table (engine/source_encoding.h).
#include "engine/tokens.h"

#include <algorithm>
#include <array>

#include "engine/text_routines.h"
#include "run/session.h"

namespace tarvo {

namespace {

constexpr char EndMarker = '\r';

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

// Scans from text[p] (0-based) to the marker at text[end]; returns the
// position after the token and stores its kind.
class Scanner {
public:
    Scanner(std::string_view text, const CharClasses& classes)
        : text_(text), end_(text.size() - 1), classes_(classes) {}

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
        case '{':  // '{' opens a literal that ']' closes, as '[' does
            return literal(p, ']', kind);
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
        for (++p; p < end_; ++p)
            if (text_[p] == closing) return p + 1;
        return end_;
    }

    std::string_view text_;
    std::size_t end_;  // position of the marker
    const CharClasses& classes_;
};

}  // namespace

void Tokenise(Session& s) {
    LineState& line = s.line;
    line.WordCount = 0;

    std::string& text = line.WorkLine;
    const SourceEncoding& encoding = line.Encoding;
    cutTo(text, encoding.prefix(text, MaxLineLength));
    if (encoding.length(text) == std::size_t(MaxLineLength))
        text.resize(encoding.prefix(text, MaxLineLength - 1));
    const std::size_t n = text.size();
    text.push_back(EndMarker);  // within the capacity reserved for it

    const Scanner scanner(text, *encoding.classes);
    std::size_t p = 0;
    while (p < n && isBlankOrControl(text[p])) ++p;
    while (p < n && line.WordCount < MaxWords) {
        const int w = ++line.WordCount;
        TokenKind kind = TokenKind::None;
        const std::size_t after = scanner.scan(p, kind);
        line.WordStart[w] = uint16_t(p + 1);
        line.WordLength[w] = uint16_t(after - p);
        line.WordKind[w] = kind;
        p = after;
        while (p < n && isBlankOrControl(text[p])) ++p;
    }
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
}

std::string_view Word(const Session& s, int n) {
    const LineState& line = s.line;
    if (n < 1 || n > line.WordCount) return {};
    const std::size_t start = line.WordStart[n] - 1u;
    if (start >= line.WorkLine.size()) return {};
    return std::string_view(line.WorkLine).substr(start, line.WordLength[n]);
}

void SetFirstWord(Session& s) {
    std::string& first = s.line.FirstWord;
    first.clear();
    // A character at a time: first words are short, and the compiler copies
    // a length it knows to be below 256 with a slow-starting string instruction.
    for (const char c : Word(s, 1)) first.push_back(upperChar(c));
    s.line.FirstWordLength = int(first.size());
}

}  // namespace tarvo
