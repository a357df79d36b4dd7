// The block stack of open control structures and the flow-diagram margins
// that grow and shrink with it. The classifier's handlers call these; the
// module reset empties them.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/flow_state.h"

namespace tarvo {

struct EngineState;

// Adds a structure's margin segment (and, when push, its stack entry).
// symbol: at most two characters; empty for TEXT, which adds no segment.
void AddSymbol(EngineState& s, std::string_view symbol, bool push);
// Removes the innermost margin segment; when pop, only after CheckAndPop
// found the structure that BlockKind names on top of the stack.
void CloseSymbol(EngineState& s, bool pop);
// Pushes the current line as an open structure. conditionWord: the token
// where the condition saved for the & option starts; 0 saves none.
void PushBlock(EngineState& s, int conditionWord);
// Pops the innermost structure if it is the one BlockKind names, giving the
// closing line its condition comment; otherwise sets BlockError. True on a match.
bool CheckAndPop(EngineState& s);
// The graphic level character for a marker symbol ("" when it has none).
std::string_view GraphicSymbol(std::string_view symbol);

// The innermost open structure of one of kinds that has a margin segment,
// from entry from outwards (the top of the stack by default); 0 when none.
int InnermostOf(const FlowState& flow, std::span<const LineKind> kinds, int from = MaxOpenBlocks);
// Where the margin segment of the open structure number entry begins: in
// SymbolColumn (columns) or DiagramPrefix. Past the margin's end when the
// segment was cut off by the margin's limit.
std::size_t SegmentStart(const FlowState& flow, int entry, bool columns);

// Before every module: no structure open, empty margins, no statement kind.
void ResetFlow(EngineState& s);
// No structure open and empty margins; the current line's kind stays.
void ResetBlocks(FlowState& flow);
// The structures and margins of saved take the place of flow's; the
// current line's kind and prefixes stay.
void RestoreBlocks(FlowState& flow, const FlowState& saved);

}  // namespace tarvo
