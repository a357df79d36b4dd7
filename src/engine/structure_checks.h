// The structural checks of a listed line (mismatched closers, misplaced
// clauses, dead code, loops that run at most once), the after-statement
// switches that carry the previous statement's kind to the next line, and
// the report of the structures still open at the end of a module.
#pragma once

namespace tarvo {

struct EngineState;

// Checks the current listed line, writes its messages and clears them:
// CollectLineMessages, then PrintLineMessages.
void StructureChecks(EngineState& s);
// The checks alone: stores the line's messages (AddMessage).
void CollectLineMessages(EngineState& s);
// Writes the stored messages of the line and clears them and BlockError.
void PrintLineMessages(EngineState& s);

// After the checks of a line: remembers whether this statement was DO CASE,
// LOOP, EXIT or RETURN. Comment and blank lines leave the switches alone.
void UpdateAfterSwitches(EngineState& s);

// After the last line of a module (and, in the newer readings, where a
// routine ends): one message per structure still open, from the innermost out.
void OpenStructureReport(EngineState& s);

}  // namespace tarvo
