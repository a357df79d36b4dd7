// Routine starts and ends (see routines.h).
#include "engine/routines.h"

#include "engine/block_stack.h"
#include "engine/engine_state.h"
#include "engine/structure_checks.h"
#include "engine/tokens.h"

namespace tarvo {

RoutineStart RoutineStartOf(const EngineState& s, const KeywordForm& form) {
    return {form.routine, Word(s, form.nameWord)};
}

void StartRoutine(EngineState& s, const KeywordForm& form) {
    EndRoutineBlocks(s);
    s.outlets.routineStarted(RoutineStartOf(s, form));
}

void EndRoutineBlocks(EngineState& s) {
    if (!s.reading.lexicon->routinesEndBlocks || s.flow.Top == 0) return;
    OpenStructureReport(s);
    // The report was written; the line's own messages come later.
    s.messages.LineMessageCount = 0;
    s.messages.MessagesPending = false;
    ResetBlocks(s.flow);
    s.flow.LinePrefix = s.flow.DiagramPrefix;  // an opener on this line opens at the outer margin
}

}  // namespace tarvo
