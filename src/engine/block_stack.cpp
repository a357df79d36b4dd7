// The block stack and the margins. Every opener pushes an entry and appends
// one segment (its level character and the indent string) to DiagramPrefix,
// and the marker letter with the indent to SymbolColumn; a closer removes
// both again. The length of each appended segment is remembered, so a
// segment cut short by the 255-character limit is removed exactly.
#include "engine/block_stack.h"

#include <algorithm>

#include "config/settings.h"
#include "engine/engine_state.h"
#include "engine/tokens.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

const std::string_view SingleBar = "\xB3";  // code 179
const std::string_view DoubleBar = "\xBA";  // code 186

bool graphicMode() { return setup().graphicDiagrams != 0; }

// Appends piece to a margin without passing the limit; returns what was appended.
std::size_t appendBounded(std::string& margin, std::string_view piece) {
    const std::size_t room = MaxPrefixLength - std::min(margin.size(), MaxPrefixLength);
    const std::size_t taken = std::min(room, piece.size());
    margin.append(piece.substr(0, taken));
    return taken;
}

void removeTail(std::string& margin, std::size_t length) {
    margin.resize(margin.size() - std::min(length, margin.size()));
}

}  // namespace

std::string_view GraphicSymbol(std::string_view symbol) {
    if (symbol.size() == 2) return SingleBar;
    if (symbol.size() != 1) return {};
    switch (symbol[0]) {
    case 'T': case 'F': case 'C': case 'O': case 'P':
    case 'B': case 'R': case 'Y': case 'H': case 'K':  // SEQUENCE, its clauses, TRY, WITH, CLASS
        return SingleBar;
    case 'W': case 'S': case 'L':
        return DoubleBar;
    default:
        return {};
    }
}

void PushBlock(EngineState& s, int conditionWord) {
    FlowState& flow = s.flow;
    // Beyond the table's room an opener is not pushed; its margin still grows.
    if (flow.Top >= MaxOpenBlocks) return;
    BlockEntry& entry = flow.BlockStack[++flow.Top];
    entry.Kind = flow.LineFlags;
    entry.OpenLine = s.line.LineNumber;
    entry.Condition.clear();
    if (conditionWord != 0 && options().commentCondition && s.line.WordCount > conditionWord) {
        const SourceEncoding& encoding = s.line.Encoding;
        const std::string_view work = s.line.WorkLine;
        // Of a line of several statements, only the opening statement's text.
        const std::size_t end = std::min(work.size(), s.line.StatementEnd);
        const std::size_t start = std::min<std::size_t>(s.line.WordStart[conditionWord] - 1u, end);
        // Room kept so that "ENDxxx && condition" still fits a line.
        const int allowed = std::max(0, 251 - int(encoding.length(work)));
        const std::string_view condition = work.substr(start, end - start);
        const std::size_t kept = std::min<std::size_t>(allowed, MaxConditionLength);
        entry.Condition.assign(condition.substr(0, encoding.prefix(condition, kept)));
    }
}

bool CheckAndPop(EngineState& s) {
    FlowState& flow = s.flow;
    BlockEntry& entry = flow.BlockStack[flow.Top];
    if (entry.Kind != flow.BlockKind) {  // an empty stack always differs: entry 0 stays free
        flow.BlockError = true;
        return false;
    }
    const bool standsAlone = s.line.WordCount == 1 && s.line.SeparatorCount == 0 && !s.line.CommentsMasked;
    if (!entry.Condition.empty() && options().commentCondition && standsAlone) {
        // A closer standing alone shows the condition of its opener: ENDIF && x > 5.
        LineState& line = s.line;
        line.RawLine.assign(Word(s, 1));
        line.RawLine.append(" && ");
        line.RawLine.append(entry.Condition);
        cutTo(line.RawLine, line.Encoding.prefix(line.RawLine, MaxLineLength));
        line.WorkLine = line.RawLine;
        Tokenise(s);
    }
    entry.Kind = LineKind::None;
    if (flow.Top > 0) --flow.Top;
    return true;
}

void AddSymbol(EngineState& s, std::string_view symbol, bool push) {
    FlowState& flow = s.flow;
    const bool graphic = graphicMode();
    char columnText[2] = {};
    const std::size_t columnLength = std::min<std::size_t>(symbol.size(), 2);
    std::copy_n(symbol.begin(), columnLength, columnText);
    std::string_view column(columnText, columnLength);

    const bool saysCondition = column == "L" || column == "T" || column == "S" || column == "W";
    if (graphic) symbol = GraphicSymbol(column);
    const int pushedAt = flow.Top + 1;
    if (push) PushBlock(s, saysCondition ? 2 : 0);
    const bool pushed = push && flow.Top == pushedAt;
    if (pushed) flow.BlockStack[std::size_t(flow.Top)].SegmentDepth = 0;
    if (symbol.empty()) return;
    ++flow.DiagramDepth;
    if (pushed) flow.BlockStack[std::size_t(flow.Top)].SegmentDepth = flow.DiagramDepth;

    char paddedColumn[2] = {columnText[0], ' '};
    if (!graphic && column.size() == 1)
        column = std::string_view(paddedColumn, 2);
    else if (graphic && column.size() == 2)
        column = "C";
    if (flow.DiagramPrefix.empty() && !graphic) flow.NoDiagramGap = true;

    const std::string_view indent = setup().indentString.view();
    std::size_t prefixAdded = 0;
    if (options().diagramming) prefixAdded += appendBounded(flow.DiagramPrefix, Trim(symbol));
    prefixAdded += appendBounded(flow.DiagramPrefix, indent);
    std::size_t columnAdded = appendBounded(flow.SymbolColumn, column);
    columnAdded += appendBounded(flow.SymbolColumn, indent);
    if (flow.DiagramDepth <= int(MaxPrefixLength)) {
        flow.PrefixSegment[std::size_t(flow.DiagramDepth)] = uint8_t(prefixAdded);
        flow.ColumnSegment[std::size_t(flow.DiagramDepth)] = uint8_t(columnAdded);
    }
}

void CloseSymbol(EngineState& s, bool pop) {
    FlowState& flow = s.flow;
    if (pop && !CheckAndPop(s)) return;   // the margins stay as they are
    if (flow.BlockKind == LineKind::Text) return;  // TEXT added no segment
    if (flow.DiagramDepth <= 0) return;
    if (flow.DiagramDepth <= int(MaxPrefixLength)) {
        removeTail(flow.DiagramPrefix, flow.PrefixSegment[std::size_t(flow.DiagramDepth)]);
        removeTail(flow.SymbolColumn, flow.ColumnSegment[std::size_t(flow.DiagramDepth)]);
    }
    --flow.DiagramDepth;
}

int InnermostOf(const FlowState& flow, std::span<const LineKind> kinds, int from) {
    for (int i = std::min(from, flow.Top); i >= 1; --i) {
        const BlockEntry& entry = flow.BlockStack[std::size_t(i)];
        if (entry.SegmentDepth == 0) continue;
        for (LineKind kind : kinds)
            if (entry.Kind == kind) return i;
    }
    return 0;
}

std::size_t SegmentStart(const FlowState& flow, int entry, bool columns) {
    const auto& lengths = columns ? flow.ColumnSegment : flow.PrefixSegment;
    const int depth = flow.BlockStack[std::size_t(std::clamp(entry, 0, flow.Top))].SegmentDepth;
    std::size_t start = 0;
    for (int d = 1; d < depth && d <= int(MaxPrefixLength); ++d) start += lengths[std::size_t(d)];
    return start;
}

void ResetBlocks(FlowState& flow) {
    for (BlockEntry& entry : flow.BlockStack) entry.Kind = LineKind::None;
    flow.Top = 0;
    flow.DiagramPrefix.clear();
    flow.SymbolColumn.clear();
    flow.CaseCounter.fill(0);
    flow.DiagramDepth = 0;
    flow.CaseDepth = 0;
}

void RestoreBlocks(FlowState& flow, const FlowState& saved) {
    flow.BlockStack = saved.BlockStack;
    flow.Top = saved.Top;
    flow.DiagramPrefix = saved.DiagramPrefix;
    flow.SymbolColumn = saved.SymbolColumn;
    flow.DiagramDepth = saved.DiagramDepth;
    flow.PrefixSegment = saved.PrefixSegment;
    flow.ColumnSegment = saved.ColumnSegment;
    flow.CaseDepth = saved.CaseDepth;
    flow.CaseCounter = saved.CaseCounter;
    flow.TextBlock = saved.TextBlock;
}

void ResetFlow(EngineState& s) {
    FlowState& flow = s.flow;
    ResetBlocks(flow);
    // A CASE or OTHERWISE outside any DO CASE is drawn with the clause margin
    // as it last stood, and a CASE after a mismatched ENDCASE counts on at
    // depth 0: both must start empty in every module, or a module's listing
    // would depend on the modules and runs before it.
    flow.ClausePrefix.clear();
    flow.LinePrefix.clear();
    flow.LineFlags = LineKind::None;
    flow.BlockKind = LineKind::None;
    flow.BlockError = false;
    flow.TextBlock = TextForm::Text;
}

}  // namespace tarvo
