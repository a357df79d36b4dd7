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
    EndPrintJob = 25
};

// True when kind is one of the kinds listed (a line holds at most one kind).
constexpr bool isAnyOf(LineKind kind, std::initializer_list<LineKind> kinds) {
    for (LineKind k : kinds)
        if (k == kind) return true;
    return false;
}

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

    bool IsControlLine = false;  // the current line is a control statement
    bool BlockError = false;     // a structure error was found on the current line
};

}  // namespace tarvo
