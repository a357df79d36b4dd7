// The operators after a word, read from the tokens: the tokeniser gives every
// character of ":=", "+=" or "++" as a token of its own, so two tokens form
// one operator only when nothing stands between them.
#include "engine/statement_shape.h"

#include <string_view>

#include "engine/engine_state.h"
#include "engine/tokens.h"

namespace tarvo {

namespace {

// Tokens n and n + 1 touch.
bool touching(const EngineState& s, int n) {
    const LineState& line = s.line;
    return n >= 1 && n < line.WordCount && line.WordStart[n + 1] == line.WordStart[n] + line.WordLength[n];
}

// Tokens n and n + 1 are the characters first and second, touching.
bool pairAt(const EngineState& s, int n, char first, char second) {
    const std::string_view a = Word(s, n), b = Word(s, n + 1);
    return a.size() == 1 && b.size() == 1 && a[0] == first && b[0] == second && touching(s, n);
}

AfterFirstWord operatorAt(const EngineState& s, int n) {
    const std::string_view op = Word(s, n);
    if (op == "=") return AfterFirstWord::Equals;
    if (op == "->") return AfterFirstWord::Alias;
    if (op.size() != 1) return AfterFirstWord::Nothing;
    switch (op[0]) {
    case ':': return pairAt(s, n, ':', '=') ? AfterFirstWord::Assign : AfterFirstWord::Send;
    case '(': return AfterFirstWord::Call;
    case '[': return touching(s, n - 1) ? AfterFirstWord::Subscript : AfterFirstWord::Nothing;
    case '+': case '-':
        if (pairAt(s, n, op[0], op[0])) return AfterFirstWord::Increment;
        [[fallthrough]];
    case '*': case '/':
        return pairAt(s, n, op[0], '=') ? AfterFirstWord::Compound : AfterFirstWord::Nothing;
    default: return AfterFirstWord::Nothing;
    }
}

}  // namespace

AfterFirstWord afterFirstWord(const EngineState& s) { return operatorAt(s, 2); }

bool assignsFirstWord(const EngineState& s, bool classicOnly) {
    if (classicOnly) return Word(s, 2) == "=";
    const AfterFirstWord shape = afterFirstWord(s);
    if (shape == AfterFirstWord::Equals) return true;
    return !classicOnly && (shape == AfterFirstWord::Assign || shape == AfterFirstWord::Compound ||
                            shape == AfterFirstWord::Increment);
}

bool firstWordIsName(const EngineState& s, bool classicOnly) {
    if (classicOnly) return Word(s, 2) == "=";
    const AfterFirstWord shape = afterFirstWord(s);
    return shape != AfterFirstWord::Nothing && shape != AfterFirstWord::Call;
}

bool assignedAt(const EngineState& s, int n, bool compound) {
    const AfterFirstWord shape = operatorAt(s, n + 1);
    return shape == AfterFirstWord::Assign || (compound && (shape == AfterFirstWord::Compound ||
                                                            shape == AfterFirstWord::Increment));
}

bool firstWordAbbreviates(const EngineState& s, std::string_view keyword) {
    const std::string& w = s.line.FirstWord;
    // The first letter first: this is asked many times per line, mostly in vain.
    return !w.empty() && w.size() <= keyword.size() && w[0] == keyword[0] &&
           keyword.substr(0, w.size()) == w;
}

}  // namespace tarvo
