// The statement kind of the current line and the control structures open at
// it: the block stack, the DO CASE clause counters, and the flow-diagram
// margins that the renderer writes in front of the source text. Kept per
// module; the margins and the stack are changed only by the classifier.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/line_state.h"

namespace tarvo {

// The statement kind of a line. None is an ordinary statement.
enum class LineKind : uint8_t {
    None = 0,
    DoWhile = 1,
    DoCase = 2,
    If = 3,
    For = 4,
    EndIf = 5,
    CaseClause = 6,  // CASE and OTHERWISE
    EndDo = 7,
    EndCase = 8,
    Else = 9,
    Return = 10,     // RETURN and RETRY
    Exit = 11,
    Text = 12,       // the TEXT statement itself
    InText = 13,     // a line inside TEXT ... ENDTEXT
    Comment = 14,    // NOTE, *, && and blank lines
    Loop = 15,
    Set = 16,
    DoModule = 17,
    Procedure = 18,  // PROCEDURE and FUNCTION
    SetProcedure = 19,
    SetFormat = 20,
    Next = 21,
    Scan = 22,
    EndScan = 23,
    PrintJob = 24,
    EndPrintJob = 25,
    // The structures and lines of the newer dialects.
    Directive = 26,   // a '#' line: listed, but neither a statement nor a structure
    Switch = 27,      // SWITCH, drawn like DO CASE
    EndSwitch = 28,
    Sequence = 29,    // BEGIN SEQUENCE
    Try = 30,
    With = 31,        // WITH OBJECT
    Class = 32,       // CLASS ... ENDCLASS: declarations
    EndBlock = 33,    // the closer of a SEQUENCE, TRY, WITH or CLASS, and END with nothing open
    EndRoutine = 34   // ENDFUNC, ENDPROC
};

// True when kind is one of the kinds listed (a line holds at most one kind).
constexpr bool isAnyOf(LineKind kind, std::initializer_list<LineKind> kinds) {
    for (LineKind k : kinds)
        if (k == kind) return true;
    return false;
}

// The kinds that open a structure with a margin level of their own; their
// line is drawn with the margin that stood before it.
constexpr bool isOpener(LineKind kind) {
    return isAnyOf(kind, {LineKind::DoWhile, LineKind::DoCase, LineKind::If, LineKind::For, LineKind::Scan,
                          LineKind::PrintJob, LineKind::Switch, LineKind::Sequence, LineKind::Try,
                          LineKind::With, LineKind::Class});
}

// Lines that are not statements: they neither end dead code nor count as the
// statement after DO CASE.
constexpr bool isRemark(LineKind kind) { return kind == LineKind::Comment || kind == LineKind::Directive; }

// How a text block ends: TEXT ... ENDTEXT, or the C code of #pragma BEGINDUMP
// ... #pragma ENDDUMP, whose lines never continue.
enum class TextForm : uint8_t { Text, Dump };

// Room for this many open structures and nested DO CASE structures. Entry 0
// of the stack is never filled, so a closer meeting an empty stack fails.
constexpr int MaxOpenBlocks = 255;
constexpr int MaxCaseDepth = 255;
constexpr std::size_t MaxConditionLength = 40;
constexpr std::size_t MaxPrefixLength = 255;

struct BlockEntry {
    LineKind Kind = LineKind::None;  // the opener's LineFlags; None when free
    int OpenLine = 0;                // LineNumber of the opening line
    std::string Condition;           // saved for the & option; at most MaxConditionLength
    // The DiagramDepth of the margin segment the structure added; 0 when it
    // added none (TEXT). EXIT and LOOP find their loop's column through it.
    int SegmentDepth = 0;
};

struct FlowState {
    LineKind LineFlags = LineKind::None;  // kind of the current (until classified: previous) line
    LineKind BlockKind = LineKind::None;  // structure the line opens, belongs to or must close

    std::array<BlockEntry, MaxOpenBlocks + 1> BlockStack{};
    int Top = 0;  // innermost open structure; 0 when none

    std::string DiagramPrefix;  // margin of body lines: one segment per open structure
    std::string LinePrefix;     // DiagramPrefix as it stood before this line was classified
    std::string ClausePrefix;   // margin of CASE, OTHERWISE and ELSE lines
    std::string SymbolColumn;   // the structures' letters, column for column with DiagramPrefix
    int DiagramDepth = 0;       // number of symbols in DiagramPrefix
    bool NoDiagramGap = false;  // the line has no corner column (text diagrams, outermost level)

    // Lengths of the segment each symbol added to DiagramPrefix and SymbolColumn,
    // by DiagramDepth (1-based), so that closing removes exactly what opening
    // added even where the margins were cut at MaxPrefixLength. Depths beyond
    // the table always added nothing: the margins are full by then.
    std::array<uint8_t, MaxPrefixLength + 1> PrefixSegment{};
    std::array<uint8_t, MaxPrefixLength + 1> ColumnSegment{};

    int CaseDepth = 0;  // DO CASE structures entered and not left
    // Per CaseDepth, the CASE clauses met so far. Index 0 is used by a CASE
    // that meets CaseDepth 0 after a mismatched ENDCASE.
    std::array<int, MaxCaseDepth + 1> CaseCounter{};

    TextForm TextBlock = TextForm::Text;  // how the open text block ends

    // The kind of each statement of a line of several (1-based), as classified.
    std::array<LineKind, MaxStatements + 1> StatementKinds{};

    bool IsControlLine = false;  // the current line is a control statement
    bool BlockError = false;     // a structure error was found on the current line
};

}  // namespace tarvo
