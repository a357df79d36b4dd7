// The current logical source line of the module being read: the text as read
// (RawLine, what the listing shows), the copy that is tokenised (WorkLine),
// its token table, the logical line counter and the output-range switch.
// Every line is at most MaxLineLength characters (of up to four bytes each in
// a UTF-8 module); the strings keep their capacity from line to line, so
// reading and tokenising allocate nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/source_encoding.h"
#include "platform/text_input.h"

namespace tarvo {

constexpr int MaxLineLength = 255;
constexpr int MaxLineBytes = int(TextInput::MaxLineBytes);
constexpr int MaxWords = 255;
// Statements one line may hold, separated by ';'. Separators beyond these
// are taken as ordinary tokens of the last statement.
constexpr int MaxStatements = 32;

// The class of one token.
enum class TokenKind : uint8_t {
    None = 0,        // no token (entries beyond WordCount)
    Identifier = 1,  // letter {letter|digit|_}, or '&' letter ... (a macro reference)
    Literal = 2,     // '...', "...", [...] or {...], closing character included when present
    Number = 3,      // a run of digits
    Other = 4,       // any other single character
    Operator = 5,    // "<=", "<>" or "->"
    CommentMark = 6  // "&&"
};

// A copy of the word table (see LineState).
struct WordTable {
    std::array<uint16_t, MaxWords + 1> start{};
    std::array<uint16_t, MaxWords + 1> length{};
    std::array<TokenKind, MaxWords + 1> kind{};
    int count = 0;
};

struct LineState {
    LineState() {
        RawLine.reserve(MaxLineBytes + 1);
        WorkLine.reserve(MaxLineBytes + 1);
        FirstWord.reserve(MaxLineLength + 1);
        WordStart.fill(1);
    }

    // The source file of the current module; the module pass opens and closes it.
    TextInput Source;
    // How its bytes make characters and names (engine/source_encoding.h).
    SourceEncoding Encoding;

    std::string RawLine;   // the logical line as read, later re-cased or given a condition comment
    std::string WorkLine;  // the copy that is tokenised; token positions index into it

    // The word table. Entry n (1..WordCount) is token n; entry 0 is never used.
    // WordStart is 1-based in WorkLine. Entries beyond WordCount have start 1,
    // length 0 and kind None, so Word(n) of them is empty.
    std::array<uint16_t, MaxWords + 1> WordStart{};
    std::array<uint16_t, MaxWords + 1> WordLength{};
    std::array<TokenKind, MaxWords + 1> WordKind{};
    int WordCount = 0;

    std::string FirstWord;  // token 1 upper-cased; empty when the line has no token
    int FirstWordLength = 0;
    uint64_t FirstWordKey = 0;  // FirstWord as the keyword index looks words up; 0 for no keyword

    // What the reading of the newer dialects found on the line. WorkLine then
    // holds blanks where RawLine holds comments, at the same positions.
    bool CommentsMasked = false;  // some text of the line is comment
    bool MaybeSeparators = false; // a ';' in code that may separate statements
    bool IsDirective = false;     // the line begins with '#'
    // The tokeniser met a '/', ':' or ';' outside literals: the line may hold
    // a "//", "/*", ":=" or a separator.
    bool MayHoldMarks = false;

    // The ';' tokens that separate statements: token numbers, ascending.
    std::array<uint8_t, MaxStatements> Separators{};
    int SeparatorCount = 0;
    // While one statement of several is looked at, the word table holds its
    // tokens only, the whole line's table is kept in LineWords, and
    // StatementEnd is the position in WorkLine after the statement's text.
    WordTable LineWords;
    std::size_t StatementEnd = std::string::npos;

    int LineNumber = 0;          // logical lines of the module read so far; 0 before the first
    // Where the current logical line starts in the file, as editors count:
    // its first physical line (1-based) and the column of RawLine's first
    // character there (1-based, tabs to the next multiple of 8).
    int StartLine = 0;
    int StartColumn = 1;
    bool OutputEnabled = true;   // the current line may be written to the listing
};

}  // namespace tarvo
