// The scan of statement lines in the newer dialects (see comment_scan.h).
// Literals are followed with the rules of the tokeniser for the lexicon ('['
// after a name, ')' or ']' is a subscript; '{' opens what the lexicon says),
// so a "//" inside a literal is no comment and a ';' inside one separates
// nothing.
#include "engine/comment_scan.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/engine_state.h"
#include "engine/lexicon.h"
#include "platform/program.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// What one logical line carries from one physical piece to the next.
struct LogicalLine {
    bool started = false;        // a character of the statement was met
    bool restIsComment = false;  // everything from here on is comment
    char quote = 0;              // closes the literal that is open
};

// The statement, from its first character, is a comment as a whole: "*",
// "&&" or NOTE (not NOTE = ... or NOTE := ..., which assign).
bool wholeLineComment(std::string_view text) {
    if (text.starts_with("*") || text.starts_with("&&")) return true;
    if (!equalsUpper(text.substr(0, 4), "NOTE")) return false;
    if (text.size() > 4 && isNameChar(text[4])) return false;
    std::size_t next = 4;
    while (next < text.size() && isBlankOrControl(text[next])) ++next;
    const std::string_view rest = text.substr(next);
    return !(rest.starts_with("=") || rest.starts_with(":="));
}

// The character a '{' literal closes with; 0 when '{' opens none.
char braceCloser(Braces braces) {
    switch (braces) {
    case Braces::UpToBracket: return ']';
    case Braces::DateLiteral: return '}';
    case Braces::Code: return 0;
    }
    return 0;
}

// The characters the scan stops at; everything else is plain code.
enum CharClass : uint8_t { Plain, Blank, Special };
constexpr std::array<uint8_t, 256> CharClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c <= 32; ++c) classes[std::size_t(c)] = Blank;
    for (const char c : {'"', '\'', '[', '{', '&', '/', ';'}) classes[uint8_t(c)] = Special;
    return classes;
}();

// The comments of a piece, as ranges of positions [from, to), in order.
class CommentRanges {
public:
    void add(std::size_t from, std::size_t to) {
        // Beyond the room, the last range reaches over the code between: it is
        // blanked, which loses words, never adds them.
        if (count_ > 0 && (ranges_[count_ - 1].second == from || count_ == ranges_.size()))
            ranges_[count_ - 1].second = to;
        else
            ranges_[count_++] = {from, to};
    }
    // The character before position at was comment.
    bool endsAt(std::size_t at) const { return count_ > 0 && ranges_[count_ - 1].second == at; }
    // Blanks the ranges in text, which holds the piece from offset on (cut at its end).
    bool blank(std::string& text, std::size_t offset) const {
        bool any = false;
        for (std::size_t r = 0; r < count_; ++r) {
            const std::size_t from = std::min(offset + ranges_[r].first, text.size());
            const std::size_t to = std::min(offset + ranges_[r].second, text.size());
            std::fill(text.begin() + std::ptrdiff_t(from), text.begin() + std::ptrdiff_t(to), ' ');
            any = any || to > from;
        }
        return any;
    }

private:
    std::array<std::pair<std::size_t, std::size_t>, 16> ranges_{};
    std::size_t count_ = 0;
};

// Appends text to both lines, within the length a line holds (both are as
// long, so both are cut alike).
void appendToLines(LineState& line, std::string_view text) {
    appendWithinLine(line.RawLine, text, line.Encoding);
    appendWithinLine(line.WorkLine, text, line.Encoding);
}

// Scans one physical piece (trimmed) and appends what it keeps to RawLine
// and, comments blanked, to WorkLine. True when the statement continues on
// the next physical line (only asked when mayContinue).
bool scanPiece(EngineState& s, std::string_view piece, LogicalLine& logical, bool mayContinue) {
    const Lexicon& lexicon = *s.reading.lexicon;
    LineState& line = s.line;
    bool& inBlock = s.reading.inBlockComment;
    // The scan looks at most at a line's worth of bytes; a UTF-8 piece is
    // cut there between characters.
    const std::size_t size = s.line.Encoding.fitting(piece, std::size_t(MaxLineLength));
    piece = piece.substr(0, size);
    CommentRanges comments;
    std::size_t lastCode = std::string_view::npos;  // the last character of code outside literals
    int semicolons = 0;                             // ';' in code outside literals
    for (std::size_t i = 0; i < size; ++i) {
        if (inBlock) {
            const std::size_t close = piece.find("*/", i);
            const std::size_t end = close == std::string_view::npos ? size : close + 2;
            comments.add(i, end);
            inBlock = close == std::string_view::npos;
            i = end - 1;
            continue;
        }
        if (logical.restIsComment) {
            comments.add(i, size);
            break;
        }
        if (logical.quote != 0) {
            const std::size_t close = piece.find(logical.quote, i);
            if (close == std::string_view::npos) break;
            logical.quote = 0;
            lastCode = i = close;
            continue;
        }
        const char c = piece[i];
        const uint8_t kind = CharClasses[uint8_t(c)];
        if (kind == Blank) continue;
        if (!logical.started) {
            logical.started = true;
            if (wholeLineComment(piece.substr(i))) {
                logical.restIsComment = true;
                comments.add(i, size);
                break;
            }
            if (c == '#') line.IsDirective = true;
        }
        if (kind == Plain) {
            lastCode = i;
            continue;
        }
        const char next = i + 1 < size ? piece[i + 1] : '\0';
        const char before = i > 0 && !comments.endsAt(i) ? piece[i - 1] : ' ';
        switch (c) {
        case '"': case '\'': logical.quote = c; break;
        case '[':
            if (!(lexicon.subscripts && (isNameChar(before) || before == ')' || before == ']'))) logical.quote = ']';
            break;
        case '{': logical.quote = braceCloser(lexicon.braces); break;
        case '&':
            if (next == '&') {
                logical.restIsComment = true;
                comments.add(i, size);
                i = size;
                continue;
            }
            break;
        case '/':
            if (next == '/') {
                logical.restIsComment = true;
                comments.add(i, size);
                i = size;
                continue;
            }
            if (next == '*') {
                inBlock = true;
                comments.add(i, i + 2);
                ++i;
                continue;
            }
            break;
        case ';': ++semicolons; break;
        default: break;
        }
        lastCode = i;
    }

    // How the piece continues, and what of it the statement keeps.
    std::size_t kept = size;
    bool continues = false;
    if (mayContinue && size > 0) {
        if (lexicon.continuation == Continuation::TrailingSemicolon) {
            continues = piece[size - 1] == ';' && !inBlock;
            if (continues) {
                kept = size - 1;
                if (lastCode == size - 1) --semicolons;
            }
        } else if (lastCode != std::string_view::npos && piece[lastCode] == ';') {
            continues = true;  // a comment after the ';' goes with the physical line
            kept = lastCode;
            --semicolons;
        }
    }
    if (semicolons > 0 && !line.IsDirective) line.MaybeSeparators = true;
    const std::size_t from = line.WorkLine.size();
    appendToLines(line, piece.substr(0, kept));
    if (comments.blank(line.WorkLine, from)) line.CommentsMasked = true;
    return continues;
}

void startLine(LineState& line) {
    line.RawLine.clear();
    line.WorkLine.clear();
    line.CommentsMasked = false;
    line.MaybeSeparators = false;
    line.IsDirective = false;
}

}  // namespace

void ReadScannedLine(EngineState& s) {
    LineState& line = s.line;
    TextInput& source = line.Source;
    startLine(line);
    line.StartLine = source.linesRead() + 1;
    line.StartColumn = 1;
    LogicalLine logical;
    for (;;) {
        std::string_view piece;
        if (!source.readLine(piece)) {
            if (source.error() != 0) raiseFaultAt(source.error());
            return;
        }
        const std::string_view trimmed = Trim(piece);
        // Where the statement starts, for the outputs that give positions.
        if (line.RawLine.empty() && !trimmed.empty())
            line.StartColumn = AdvanceColumn(piece.substr(0, std::size_t(trimmed.data() - piece.data())), 1);
        if (!scanPiece(s, trimmed, logical, true)) return;
        appendToLines(line, " ");
        if (s.reading.lexicon->continuation == Continuation::CodeSemicolon) {
            // A Clipper comment or literal ends with its physical line.
            logical.restIsComment = false;
            logical.quote = 0;
        }
        if (source.atEnd()) return;
    }
}

void RescanLine(EngineState& s) {
    const std::string text = s.line.RawLine;
    startLine(s.line);
    LogicalLine logical;
    scanPiece(s, text, logical, false);
}

}  // namespace tarvo
