// The classifier. Keywords are tried in a fixed order; exact keywords match
// FirstWord as a whole, abbreviable ones from their first four letters on
// (ENDI and ENDIF match ENDIF; END and ENDIFS do not). The first keyword that
// matches runs its handler, which sets the line's kind, the structure it
// opens, closes or belongs to (BlockKind), and changes the stack and margins.
#include "engine/classify.h"

#include <array>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "engine/block_stack.h"
#include "engine/text_routines.h"
#include "engine/tokens.h"
#include "modules/discovery.h"
#include "run/session.h"

namespace tarvo {

namespace {

bool graphicMode() { return setup().graphicDiagrams != 0; }

// word is keyword or a beginning of it of at least four characters.
bool abbreviates(std::string_view word, std::string_view keyword) {
    return word.size() >= 4 && keyword.starts_with(word);
}

void setKind(Session& s, LineKind kind, LineKind block, bool control) {
    s.flow.LineFlags = kind;
    s.flow.BlockKind = block;
    s.flow.IsControlLine = control;
}

void openBlock(Session& s, LineKind kind, std::string_view symbol) {
    setKind(s, kind, kind, true);
    AddSymbol(s, symbol, true);
}

void closeBlock(Session& s, LineKind kind, LineKind opener) {
    setKind(s, kind, opener, true);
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
void clauseStep(Session& s, bool otherwise) {
    FlowState& flow = s.flow;
    if (flow.BlockStack[flow.Top].Kind != LineKind::DoCase) {
        flow.BlockError = true;
        flow.BlockKind = LineKind::None;
        return;
    }
    const std::string symbol = clauseSymbol(flow, otherwise);
    CloseSymbol(s, false);
    flow.ClausePrefix = flow.DiagramPrefix;
    AddSymbol(s, symbol, false);
}

void handleDoWhile(Session& s) { openBlock(s, LineKind::DoWhile, "W"); }

void handleDoCase(Session& s) {
    FlowState& flow = s.flow;
    if (flow.CaseDepth < MaxCaseDepth) ++flow.CaseDepth;
    flow.CaseCounter[std::size_t(flow.CaseDepth)] = 0;
    openBlock(s, LineKind::DoCase, "C");
}

void handleDo(Session& s) {
    if (!openDoStructure(s)) handleDoStatement(s);
}

void handleIf(Session& s) { openBlock(s, LineKind::If, "T"); }
void handleFor(Session& s) { openBlock(s, LineKind::For, "L"); }
void handleScan(Session& s) { openBlock(s, LineKind::Scan, "S"); }
void handlePrintJob(Session& s) { openBlock(s, LineKind::PrintJob, "P"); }

void handleText(Session& s) {
    setKind(s, LineKind::Text, LineKind::None, false);
    AddSymbol(s, "", true);  // an entry, but no margin segment
}

void handleEndDo(Session& s) { closeBlock(s, LineKind::EndDo, LineKind::DoWhile); }
void handleEndIf(Session& s) { closeBlock(s, LineKind::EndIf, LineKind::If); }
void handleNext(Session& s) { closeBlock(s, LineKind::Next, LineKind::For); }
void handleEndScan(Session& s) { closeBlock(s, LineKind::EndScan, LineKind::Scan); }
void handleEndPrintJob(Session& s) { closeBlock(s, LineKind::EndPrintJob, LineKind::PrintJob); }

void handleEndCase(Session& s) {
    FlowState& flow = s.flow;
    flow.CaseCounter[std::size_t(flow.CaseDepth)] = 0;
    if (flow.CaseDepth > 0) --flow.CaseDepth;
    closeBlock(s, LineKind::EndCase, LineKind::DoCase);
}

void handleEndText(Session& s) {
    setKind(s, LineKind::None, LineKind::Text, false);
    // Text lines are read untrimmed; the closing line is a statement again.
    const std::string_view trimmed = Trim(s.line.RawLine);
    s.line.RawLine.erase(0, std::size_t(trimmed.data() - s.line.RawLine.data()));
    s.line.RawLine.resize(trimmed.size());
    CloseSymbol(s, true);
}

void handleCase(Session& s) {
    setKind(s, LineKind::CaseClause, LineKind::CaseClause, true);
    s.messages.AfterDoCase = false;
    clauseStep(s, false);
}

void handleOtherwise(Session& s) {
    setKind(s, LineKind::CaseClause, LineKind::CaseClause, true);
    clauseStep(s, true);
}

void handleElse(Session& s) {
    FlowState& flow = s.flow;
    setKind(s, LineKind::Else, LineKind::If, true);
    flow.ClausePrefix = flow.DiagramPrefix;
    if (flow.BlockStack[flow.Top].Kind != LineKind::If) {
        flow.BlockError = true;
        return;
    }
    CloseSymbol(s, false);
    flow.ClausePrefix = flow.DiagramPrefix;
    AddSymbol(s, "F", false);
}

void handleReturn(Session& s) { setKind(s, LineKind::Return, LineKind::None, true); }
void handleExit(Session& s) { setKind(s, LineKind::Exit, LineKind::None, true); }
void handleLoop(Session& s) { setKind(s, LineKind::Loop, LineKind::None, true); }

// END closes a PRINT block when its second word is empty or a beginning of PRINTJOB.
bool isEndPrintJob(const Session& s) {
    if (s.line.FirstWord != "END") return false;
    const std::string_view second = Word(s, 2);
    if (second.size() > 8) return false;
    const std::string_view printJob = "PRINTJOB";
    for (std::size_t i = 0; i < second.size(); ++i)
        if (upperChar(second[i]) != printJob[i]) return false;
    return true;
}

enum class Match { Exact, Abbreviable };

struct Keyword {
    std::string_view word;
    Match match;
    void (*handler)(Session&);
};

// In the order they are tried.
constexpr std::array<Keyword, 22> Keywords{{
    {"DO", Match::Exact, handleDo},
    {"IF", Match::Exact, handleIf},
    {"ENDDO", Match::Abbreviable, handleEndDo},
    {"ENDIF", Match::Abbreviable, handleEndIf},
    {"CASE", Match::Exact, handleCase},
    {"ENDCASE", Match::Abbreviable, handleEndCase},
    {"OTHERWISE", Match::Abbreviable, handleOtherwise},
    {"ELSE", Match::Exact, handleElse},
    {"RETURN", Match::Abbreviable, handleReturn},
    {"RETRY", Match::Abbreviable, handleReturn},
    {"EXIT", Match::Exact, handleExit},
    {"TEXT", Match::Exact, handleText},
    {"ENDTEXT", Match::Abbreviable, handleEndText},
    {"LOOP", Match::Exact, handleLoop},
    {"SET", Match::Exact, handleSetStatement},
    {"PROCEDURE", Match::Abbreviable, handleProcedureStatement},
    {"FUNCTION", Match::Abbreviable, handleProcedureStatement},
    {"FOR", Match::Exact, handleFor},
    {"NEXT", Match::Exact, handleNext},
    {"SCAN", Match::Exact, handleScan},
    {"ENDSCAN", Match::Abbreviable, handleEndScan},
    {"PRINT", Match::Abbreviable, handlePrintJob},  // PRINTJOB spelled out is not this keyword
}};

bool matches(std::string_view firstWord, const Keyword& keyword) {
    // Most lines match no keyword: the first letter turns them away cheaply.
    if (firstWord.empty() || firstWord[0] != keyword.word[0]) return false;
    return keyword.match == Match::Exact ? firstWord == keyword.word : abbreviates(firstWord, keyword.word);
}

}  // namespace

bool openDoStructure(Session& s) {
    const std::string_view second = Word(s, 2);
    char upper[5] = {};
    if (second.size() > 5) return false;
    for (std::size_t i = 0; i < second.size(); ++i) upper[i] = upperChar(second[i]);
    const std::string_view word(upper, second.size());
    if (abbreviates(word, "WHILE")) {
        handleDoWhile(s);
        return true;
    }
    if (word == "CASE") {
        handleDoCase(s);
        return true;
    }
    return false;
}

bool InTextBlock(const Session& s) { return isAnyOf(s.flow.LineFlags, {LineKind::InText, LineKind::Text}); }

void Classify(Session& s) {
    FlowState& flow = s.flow;
    const std::string_view firstWord = s.line.FirstWord;
    // An error of a line that was not listed is dropped with that line.
    flow.BlockError = false;

    if (InTextBlock(s)) {
        // Inside a text block every line is text until one that begins with ENDTEXT.
        flow.LineFlags = LineKind::InText;
        if (!abbreviates(firstWord, "ENDTEXT")) return;
    } else {
        flow.LineFlags = LineKind::None;
    }
    flow.LinePrefix = flow.DiagramPrefix;

    // An assignment such as "case = 1" is never taken for a keyword line.
    if (Word(s, 2) == "=" && !firstWord.empty() && firstWord[0] >= 'A' && firstWord[0] <= 'Z') return;
    if (Trim(s.line.RawLine).empty()) {
        flow.LineFlags = LineKind::Comment;
        return;
    }
    for (const Keyword& keyword : Keywords) {
        if (matches(firstWord, keyword)) {
            keyword.handler(s);
            return;
        }
    }
    if (isEndPrintJob(s)) {
        handleEndPrintJob(s);
        return;
    }
    if (firstWord == "NOTE" || firstWord == "*" || firstWord == "&&") flow.LineFlags = LineKind::Comment;
}

bool LineShown(const Session& s) { return !(options().controlsOnly && !s.flow.IsControlLine); }

int OutputLineLength(const Session& s) {
    const FlowState& flow = s.flow;
    const std::string* prefix = &flow.DiagramPrefix;
    if (isAnyOf(flow.LineFlags, {LineKind::DoWhile, LineKind::DoCase, LineKind::If, LineKind::For,
                                 LineKind::Scan, LineKind::PrintJob}))
        prefix = &flow.LinePrefix;
    else if (isAnyOf(flow.LineFlags, {LineKind::CaseClause, LineKind::Else}))
        prefix = &flow.ClausePrefix;
    return int(s.line.Encoding.length(s.line.RawLine)) + int(prefix->size()) + s.run.LineNumberWidth +
           (flow.NoDiagramGap ? 0 : 1);
}

}  // namespace tarvo
