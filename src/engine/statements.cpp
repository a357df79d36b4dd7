// Statement windows over the word table. The separators are token numbers of
// the whole line's table; statement n runs from the token after separator
// n - 1 to the token before separator n.
#include "engine/statements.h"

#include <string>

#include "engine/engine_state.h"
#include "engine/tokens.h"

namespace tarvo {

// n separators make n + 1 statements, an empty one included.
int StatementCount(const EngineState& s) { return s.line.SeparatorCount + 1; }

void KeepLineWords(EngineState& s) {
    LineState& line = s.line;
    line.LineWords.start = line.WordStart;
    line.LineWords.length = line.WordLength;
    line.LineWords.kind = line.WordKind;
    line.LineWords.count = line.WordCount;
}

bool LoadStatement(EngineState& s, int number) {
    LineState& line = s.line;
    const WordTable& all = line.LineWords;
    if (number < 1 || number > StatementCount(s)) return false;
    // Statement n begins after separator n - 1, which sits at index n - 2. With tokens 1 to 7 and
    // separators 3 and 6, statement 2 is tokens 4 and 5, and statement 3 is token 7.
    const int first = number == 1 ? 1 : line.Separators[std::size_t(number - 2)] + 1;
    const int last = number <= line.SeparatorCount ? line.Separators[std::size_t(number - 1)] - 1 : all.count;
    // Two separators side by side leave a statement with no tokens; the table is left as it was.
    if (last < first) return false;
    const int count = last - first + 1;
    // Slots after count, up to the whole line's count, are cleared to length 0, so no token of the
    // whole line shows through.
    for (int n = 1; n <= all.count; ++n) {
        const bool inside = n <= count;
        const std::size_t from = std::size_t(first + n - 1);
        line.WordStart[std::size_t(n)] = inside ? all.start[from] : 1;
        line.WordLength[std::size_t(n)] = inside ? all.length[from] : 0;
        line.WordKind[std::size_t(n)] = inside ? all.kind[from] : TokenKind::None;
    }
    line.WordCount = count;
    // The byte offset just past the statement's last token, WordStart being 1-based.
    line.StatementEnd = std::size_t(all.start[std::size_t(last)] - 1) + all.length[std::size_t(last)];
    SetFirstWord(s);
    return true;
}

void RestoreLineWords(EngineState& s) {
    LineState& line = s.line;
    line.WordStart = line.LineWords.start;
    line.WordLength = line.LineWords.length;
    line.WordKind = line.LineWords.kind;
    line.WordCount = line.LineWords.count;
    // npos marks that no statement window is loaded.
    line.StatementEnd = std::string::npos;
    SetFirstWord(s);
}

}  // namespace tarvo
