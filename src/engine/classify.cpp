// The classifier. The first word of a statement is looked up in the keyword
// table of the module's lexicon (exact keywords as a whole, abbreviable ones
// from their least number of letters on: ENDI and ENDIF match ENDIF; END and
// ENDIFS do not); the first form that matches, with what must follow it,
// runs its action, which sets the line's kind, the structure it opens,
// closes or belongs to (BlockKind), and changes the stack and margins.
//
// A line of several statements (the newer dialects separate them with ';')
// has each classified in turn; the line then takes the kind of the first
// statement that raised a structure error, or else of the first that is not
// an ordinary statement, and is drawn by that kind. A line whose statements
// open structures and close them again ("IF x; y := 1; ENDIF") leaves the
// structure state unchanged and is drawn as an ordinary statement.
#include "engine/classify.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "engine/auto_reading.h"
#include "engine/block_stack.h"
#include "engine/directives.h"
#include "engine/engine_state.h"
#include "engine/lexicon.h"
#include "engine/routines.h"
#include "engine/statement_shape.h"
#include "engine/statements.h"
#include "engine/tokens.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

bool graphicMode() { return setup().graphicDiagrams != 0; }

// word is keyword or a beginning of it of at least four characters.
bool abbreviates(std::string_view word, std::string_view keyword) {
    return word.size() >= 4 && keyword.starts_with(word);
}

void setKind(EngineState& s, LineKind kind, LineKind block, bool control) {
    s.flow.LineFlags = kind;
    s.flow.BlockKind = block;
    s.flow.IsControlLine = control;
}

// The margin symbol of a structure (a letter in text diagrams).
std::string_view symbolOf(LineKind structure) {
    switch (structure) {
    case LineKind::DoWhile: return "W";
    case LineKind::DoCase: case LineKind::Switch: return "C";
    case LineKind::If: return "T";
    case LineKind::For: return "L";
    case LineKind::Scan: return "S";
    case LineKind::PrintJob: return "P";
    case LineKind::Sequence: return "B";
    case LineKind::Try: return "Y";
    case LineKind::With: return "H";
    case LineKind::Class: return "K";
    default: return {};
    }
}

// The kind of the line that closes a structure.
LineKind closerOf(LineKind structure) {
    switch (structure) {
    case LineKind::DoWhile: return LineKind::EndDo;
    case LineKind::DoCase: return LineKind::EndCase;
    case LineKind::If: return LineKind::EndIf;
    case LineKind::For: return LineKind::Next;
    case LineKind::Scan: return LineKind::EndScan;
    case LineKind::PrintJob: return LineKind::EndPrintJob;
    case LineKind::Switch: return LineKind::EndSwitch;
    default: return LineKind::EndBlock;
    }
}

// DO CASE and SWITCH hold CASE clauses, counted per nesting for text diagrams.
bool holdsCases(LineKind structure) { return structure == LineKind::DoCase || structure == LineKind::Switch; }

LineKind innermost(const EngineState& s) { return s.flow.BlockStack[std::size_t(s.flow.Top)].Kind; }

void openBlock(EngineState& s, LineKind kind) {
    FlowState& flow = s.flow;
    if (holdsCases(kind)) {
        if (flow.CaseDepth < MaxCaseDepth) ++flow.CaseDepth;
        flow.CaseCounter[std::size_t(flow.CaseDepth)] = 0;
    }
    setKind(s, kind, kind, true);
    AddSymbol(s, symbolOf(kind), true);
}

void closeBlock(EngineState& s, LineKind opener) {
    FlowState& flow = s.flow;
    if (holdsCases(opener)) {
        flow.CaseCounter[std::size_t(flow.CaseDepth)] = 0;
        if (flow.CaseDepth > 0) --flow.CaseDepth;
    }
    setKind(s, closerOf(opener), opener, true);
    CloseSymbol(s, true);
}

// The diagram symbol of a CASE (counted in text diagrams) or OTHERWISE clause.
std::string clauseSymbol(FlowState& flow, bool otherwise) {
    if (otherwise) return "O";
    if (graphicMode()) return "C";
    const int number = ++flow.CaseCounter[std::size_t(flow.CaseDepth)];
    const std::string symbol = IntToText(number, 2).substr(0, 2);  // " 1" .. "99"; 100 gives "10"
    return flow.DiagramDepth < 2 ? std::string(Trim(symbol)) : symbol;
}

// CASE and OTHERWISE: the previous clause's symbol (for the first clause the
// DO CASE symbol) gives way to this clause's symbol.
void clauseStep(EngineState& s, bool otherwise) {
    FlowState& flow = s.flow;
    if (!holdsCases(innermost(s))) {
        flow.BlockError = true;
        flow.BlockKind = LineKind::None;
        return;
    }
    const std::string symbol = clauseSymbol(flow, otherwise);
    CloseSymbol(s, false);
    flow.ClausePrefix = flow.DiagramPrefix;
    AddSymbol(s, symbol, false);
}

void handleDo(EngineState& s) {
    if (!openDoStructure(s)) s.outlets.doStatement();
}

void handleText(EngineState& s, TextForm form) {
    setKind(s, LineKind::Text, LineKind::None, false);
    s.flow.TextBlock = form;
    AddSymbol(s, "", true);  // an entry, but no margin segment
}

void handleCase(EngineState& s) {
    setKind(s, LineKind::CaseClause, LineKind::CaseClause, true);
    s.messages.AfterDoCase = false;
    clauseStep(s, false);
}

void handleOtherwise(EngineState& s) {
    setKind(s, LineKind::CaseClause, LineKind::CaseClause, true);
    clauseStep(s, true);
}

// ELSE and the clauses drawn like it (ELSEIF, RECOVER, ALWAYS, CATCH,
// FINALLY): a new branch of the structure owner.
void handleClause(EngineState& s, LineKind owner) {
    FlowState& flow = s.flow;
    setKind(s, LineKind::Else, owner, true);
    flow.ClausePrefix = flow.DiagramPrefix;
    if (innermost(s) != owner) {
        flow.BlockError = true;
        return;
    }
    CloseSymbol(s, false);
    flow.ClausePrefix = flow.DiagramPrefix;
    AddSymbol(s, owner == LineKind::If ? "F" : "R", false);
}

// END: closes whatever structure is open innermost.
void closeInnermost(EngineState& s) {
    if (s.flow.Top == 0) {
        setKind(s, LineKind::EndBlock, LineKind::None, true);
        s.flow.BlockError = true;
        return;
    }
    closeBlock(s, innermost(s));
}

void runAction(EngineState& s, const KeywordForm& form) {
    switch (form.action) {
    case Action::Do: handleDo(s); break;
    case Action::Open:
        if (form.kind == LineKind::Class) EndRoutineBlocks(s);  // a class stands outside any routine
        openBlock(s, form.kind);
        break;
    case Action::Clause: handleClause(s, form.kind); break;
    case Action::Case: handleCase(s); break;
    case Action::Otherwise: handleOtherwise(s); break;
    case Action::Close: closeBlock(s, form.kind); break;
    case Action::CloseInnermost: closeInnermost(s); break;
    case Action::Return: setKind(s, LineKind::Return, LineKind::None, true); break;
    case Action::Exit: setKind(s, LineKind::Exit, LineKind::None, true); break;
    case Action::Loop: setKind(s, LineKind::Loop, LineKind::None, true); break;
    case Action::Text: handleText(s, TextForm::Text); break;
    case Action::EndText: CloseTextBlock(s); break;
    case Action::Set: s.outlets.setStatement(); break;
    case Action::Routine: StartRoutine(s, form); break;
    case Action::EndRoutine:
        EndRoutineBlocks(s);
        setKind(s, LineKind::EndRoutine, LineKind::None, true);
        break;
    case Action::Declare: break;  // an ordinary statement
    }
}

// "IF( c, a, b )" as a whole statement: the inline IF, a function call.
bool isInlineIf(const EngineState& s) {
    if (s.line.FirstWord != "IF" || Word(s, 2) != "(") return false;
    int depth = 0;
    int commas = 0;
    for (int n = 2; n <= s.line.WordCount; ++n) {
        const std::string_view w = Word(s, n);
        if (s.line.WordKind[std::size_t(n)] != TokenKind::Other) continue;
        if (w == "(" || w == "[" || w == "{") ++depth;
        if (w == ")" || w == "]" || w == "}") --depth;
        if (w == "," && depth == 1) ++commas;
        if (depth == 0) return n == s.line.WordCount && commas == 2;
    }
    return false;
}

// A keyword followed by ":=", "(", "[", "->", ":", "++", "+=" ... is a name;
// a keyword that takes an expression ("IF (x)", "RETURN (x)") is one only
// before an operator, or as the inline IF.
bool keywordIsName(const EngineState& s, const Lexicon& lexicon) {
    const AfterFirstWord shape = afterFirstWord(s);
    if (shape == AfterFirstWord::Nothing || shape == AfterFirstWord::Equals) return false;
    const KeywordForm* form = findKeywordWord(lexicon, s.line.FirstWord);
    if (form == nullptr) return false;
    const bool expression = shape == AfterFirstWord::Call || shape == AfterFirstWord::Subscript;
    if (expression && (form->flags & TakesExpression) != 0) return isInlineIf(s);
    return true;
}

// What the keyword forms ask of word 2, upper-cased into upper.
SecondWord secondWordOf(const EngineState& s, UpperCopy<16>& upper) {
    upper = UpperCopy<16>(Word(s, 2));
    SecondWord second;
    second.upper = upper.view();
    second.isName = s.line.WordKind[2] == TokenKind::Identifier;
    second.last = s.line.WordCount <= 2;
    return second;
}

// One statement, its tokens in the word table.
void classifyStatement(EngineState& s) {
    const std::string_view firstWord = s.line.FirstWord;
    // An assignment such as "case = 1" is never taken for a keyword line.
    if (Word(s, 2) == "=" && !firstWord.empty() && firstWord[0] >= 'A' && firstWord[0] <= 'Z') return;
    const Lexicon& lexicon = *s.reading.lexicon;
    if (lexicon.keywordNames && keywordIsName(s, lexicon)) return;

    const KeywordIndex& index = *lexicon.index;
    const std::size_t slot = index.find(s.line.FirstWordKey);
    const KeywordForm* form = nullptr;
    if (slot != index.Slots) {
        UpperCopy<16> upper;
        form = firstFollowed(lexicon, index.formsAt(slot),
                             index.asksSecond[slot] ? secondWordOf(s, upper) : SecondWord{});
    }
    // Inside CLASS ... ENDCLASS the lines declare; only the end of the class counts.
    if (InClassBody(s) && (form == nullptr || (form->flags & ReadInClass) == 0)) return;
    if (form != nullptr) {
        if (DoubtsClassicReading(s, *form) && TurnReadingNewer(s)) {
            Classify(s);  // the line again, read the newer way
            return;
        }
        runAction(s, *form);
        return;
    }
    if (firstWord == "NOTE" || firstWord == "*" || firstWord == "&&") s.flow.LineFlags = LineKind::Comment;
}

// The statements of a line of several, in turn (see the top of this file).
void classifyStatements(EngineState& s) {
    FlowState& flow = s.flow;
    const int startTop = flow.Top;
    const LineKind blockBefore = flow.BlockKind;
    int lowestTop = startTop;
    bool erred = false, found = false, opened = false;
    LineKind kind = LineKind::None, block = LineKind::None;
    bool control = false;
    ForEachStatement(s, [&](int number) {
        flow.LineFlags = LineKind::None;
        flow.IsControlLine = false;
        flow.BlockError = false;
        classifyStatement(s);
        flow.StatementKinds[std::size_t(number)] = flow.LineFlags;
        lowestTop = std::min(lowestTop, flow.Top);
        opened = opened || isOpener(flow.LineFlags);
        const bool counts = flow.BlockError ? !erred : !erred && !found && flow.LineFlags != LineKind::None;
        if (counts) {
            kind = flow.LineFlags;
            block = flow.BlockKind;
            control = flow.IsControlLine;
        }
        erred = erred || flow.BlockError;
        found = found || flow.LineFlags != LineKind::None;
    });
    if (!erred && opened && flow.Top == startTop && lowestTop == startTop) {
        setKind(s, LineKind::None, blockBefore, true);  // opened and closed again on the line
        return;
    }
    setKind(s, kind, found || erred ? block : flow.BlockKind, control);
    flow.BlockError = erred;
}

// The line ends the open text block: ENDTEXT, or #pragma ENDDUMP.
bool endsTextBlock(const EngineState& s) {
    if (s.flow.TextBlock == TextForm::Dump) return EndsDumpBlock(s);
    return abbreviates(s.line.FirstWord, "ENDTEXT");
}

}  // namespace

bool openDoStructure(EngineState& s) {
    const std::string_view second = Word(s, 2);
    if (second.size() > 5) return false;
    const UpperCopy<5> upper(second);
    const std::string_view word = upper.view();
    if (abbreviates(word, "WHILE")) {
        openBlock(s, LineKind::DoWhile);
        return true;
    }
    if (word == "CASE") {
        openBlock(s, LineKind::DoCase);
        return true;
    }
    return false;
}

bool InTextBlock(const EngineState& s) { return isAnyOf(s.flow.LineFlags, {LineKind::InText, LineKind::Text}); }

bool InClassBody(const EngineState& s) { return innermost(s) == LineKind::Class; }

void OpenTextBlock(EngineState& s, TextForm form) { handleText(s, form); }

void CloseTextBlock(EngineState& s) {
    setKind(s, LineKind::None, LineKind::Text, false);
    // Text lines are read untrimmed; the closing line is a statement again.
    const std::string_view trimmed = Trim(s.line.RawLine);
    s.line.RawLine.erase(0, std::size_t(trimmed.data() - s.line.RawLine.data()));
    s.line.RawLine.resize(trimmed.size());
    CloseSymbol(s, true);
}

void Classify(EngineState& s) {
    FlowState& flow = s.flow;
    // An error of a line that was not listed is dropped with that line.
    flow.BlockError = false;

    if (InTextBlock(s)) {
        // Inside a text block every line is text until the one that ends it.
        flow.LineFlags = LineKind::InText;
        if (!endsTextBlock(s)) return;
    } else {
        flow.LineFlags = LineKind::None;
    }
    flow.LinePrefix = flow.DiagramPrefix;

    if (s.reading.autoPending && ShowsNewerConstruct(s) && TurnReadingNewer(s)) {
        Classify(s);  // the line again, read the newer way
        return;
    }
    if (!s.reading.lexicon->directives.empty() && ClassifyDirective(s)) return;
    if (Trim(s.line.RawLine).empty() || (s.line.WordCount == 0 && s.line.CommentsMasked)) {
        flow.LineFlags = LineKind::Comment;
        return;
    }
    if (s.line.SeparatorCount == 0)
        classifyStatement(s);
    else
        classifyStatements(s);
}

bool HoldsStatementWords(const EngineState& s) {
    return !isAnyOf(s.flow.LineFlags, {LineKind::Comment, LineKind::InText, LineKind::Directive}) &&
           !IsDirectiveLine(s);
}

bool LineShown(const EngineState& s) { return !(options().controlsOnly && !s.flow.IsControlLine); }

int OutputLineLength(const EngineState& s) {
    const FlowState& flow = s.flow;
    const std::string* prefix = &flow.DiagramPrefix;
    if (isOpener(flow.LineFlags))
        prefix = &flow.LinePrefix;
    else if (isAnyOf(flow.LineFlags, {LineKind::CaseClause, LineKind::Else}))
        prefix = &flow.ClausePrefix;
    return int(s.line.Encoding.length(s.line.RawLine)) + int(prefix->size()) + s.layout.LineNumberWidth +
           (flow.NoDiagramGap ? 0 : 1);
}

}  // namespace tarvo
