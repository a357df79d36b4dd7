// The scan of statement lines in the newer dialects (see comment_scan.h).
// Literals are followed with the rules of the tokeniser for the lexicon ('['
// after a name, ')' or ']' is a subscript; '{' opens what the lexicon says),
// so a "//" inside a literal is no comment and a ';' inside one separates
// nothing.
#include "engine/comment_scan.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/lexicon.h"
#include "engine/text_routines.h"
#include "platform/program.h"
#include "run/session.h"

namespace tarvo {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isNameChar(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '_'; }
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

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
    if (text.size() < 4 || upperChar(text[0]) != 'N' || upperChar(text[1]) != 'O' || upperChar(text[2]) != 'T' ||
        upperChar(text[3]) != 'E')
        return false;
    if (text.size() > 4 && isNameChar(text[4])) return false;
    std::size_t next = 4;
    while (next < text.size() && isBlank(text[next])) ++next;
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

// Scans one physical piece (trimmed) and appends what it keeps to RawLine
// and, comments blanked, to WorkLine. True when the statement continues on
// the next physical line (only asked when mayContinue).
bool scanPiece(Session& s, std::string_view piece, LogicalLine& logical, bool mayContinue) {
    const Lexicon& lexicon = *s.reading.lexicon;
    LineState& line = s.line;
    bool& inBlock = s.reading.inBlockComment;
    // The scan's marks are kept per byte, for at most a line's worth of bytes;
    // a UTF-8 piece is cut there between characters.
    const std::size_t size = s.line.Encoding.fitting(piece, std::size_t(MaxLineLength));
    std::array<bool, MaxLineLength> comment{};
    std::size_t lastCode = std::string_view::npos;  // the last character of code outside literals
    int semicolons = 0;                             // ';' in code outside literals
    for (std::size_t i = 0; i < size; ++i) {
        const char c = piece[i];
        const char next = i + 1 < size ? piece[i + 1] : '\0';
        if (inBlock) {
            comment[i] = true;
            if (c == '*' && next == '/') {
                comment[++i] = true;
                inBlock = false;
            }
            continue;
        }
        if (logical.restIsComment) {
            comment[i] = true;
            continue;
        }
        if (logical.quote != 0) {
            if (c == logical.quote) {
                logical.quote = 0;
                lastCode = i;
            }
            continue;
        }
        if (isBlank(c)) continue;
        if (!logical.started) {
            logical.started = true;
            if (wholeLineComment(piece.substr(i))) {
                logical.restIsComment = true;
                comment[i] = true;
                continue;
            }
            if (c == '#') line.IsDirective = true;
        }
        const char before = i > 0 && !comment[i - 1] ? piece[i - 1] : ' ';
        switch (c) {
        case '"': case '\'': logical.quote = c; break;
        case '[':
            if (!(lexicon.subscripts && (isNameChar(before) || before == ')' || before == ']'))) logical.quote = ']';
            break;
        case '{': logical.quote = braceCloser(lexicon.braces); break;
        case '&':
            if (next == '&') {
                logical.restIsComment = true;
                comment[i] = true;
                continue;
            }
            break;
        case '/':
            if (next == '/') {
                logical.restIsComment = true;
                comment[i] = true;
                continue;
            }
            if (next == '*') {
                inBlock = true;
                comment[i] = true;
                comment[++i] = true;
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
    appendWithinLine(line.RawLine, piece.substr(0, kept), line.Encoding);
    appendWithinLine(line.WorkLine, piece.substr(0, kept), line.Encoding);
    for (std::size_t i = 0; from + i < line.WorkLine.size(); ++i) {
        if (!comment[i]) continue;
        line.WorkLine[from + i] = ' ';
        line.CommentsMasked = true;
    }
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

void ReadScannedLine(Session& s) {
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
        appendWithinLine(line.RawLine, " ", line.Encoding);
        appendWithinLine(line.WorkLine, " ", line.Encoding);
        if (s.reading.lexicon->continuation == Continuation::CodeSemicolon) {
            // A Clipper comment or literal ends with its physical line.
            logical.restIsComment = false;
            logical.quote = 0;
        }
        if (source.atEnd()) return;
    }
}

void RescanLine(Session& s) {
    const std::string text = s.line.RawLine;
    startLine(s.line);
    LogicalLine logical;
    scanPiece(s, text, logical, false);
}

}  // namespace tarvo
