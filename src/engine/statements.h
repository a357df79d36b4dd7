// The statements of a line that holds several, separated by ';' in the
// newer dialects: each is looked at in turn (classified, fixed up, its
// variables captured) with the word table holding its tokens only.
#pragma once

namespace tarvo {

struct EngineState;

// Puts the tokens of statement number (1-based) into the word table; false
// when it has none. The whole line's table must have been kept first.
bool LoadStatement(EngineState& s, int number);
// Keeps the whole line's word table, and gives it back.
void KeepLineWords(EngineState& s);
void RestoreLineWords(EngineState& s);

int StatementCount(const EngineState& s);

// visit(number) for each statement that has tokens; a line of one statement
// is visited as it is.
template <class Visit>
void ForEachStatement(EngineState& s, Visit&& visit) {
    const int count = StatementCount(s);
    if (count == 1) {
        visit(1);
        return;
    }
    KeepLineWords(s);
    for (int number = 1; number <= count; ++number)
        if (LoadStatement(s, number)) visit(number);
    RestoreLineWords(s);
}

}  // namespace tarvo
