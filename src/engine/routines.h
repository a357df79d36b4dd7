// Where routines begin and end. A routine starts at PROCEDURE or FUNCTION
// (with or without a parameter list), and in the newer dialects also at
// STATIC FUNCTION, STATIC PROCEDURE, INIT PROCEDURE, EXIT PROCEDURE and, outside
// a CLASS block, METHOD; the lexicon's keyword forms say which word names it.
// This is the one place that knows a routine's kind and name: the module
// discovery takes them for the sections, the contents and the procedure
// names. In the newer readings a routine start (and ENDFUNC, ENDPROC) also
// ends the routine before it: the structures it left open are reported
// there and the block state starts afresh, so one unclosed IF does not run
// on through every later routine.
#pragma once

#include <string_view>

#include "engine/lexicon.h"

namespace tarvo {

struct EngineState;

struct RoutineStart {
    RoutineKind kind;
    std::string_view name;  // as written; a view into WorkLine
};

// The routine that the current statement, matched by form, starts.
RoutineStart RoutineStartOf(const EngineState& s, const KeywordForm& form);

// The current statement starts a routine.
void StartRoutine(EngineState& s, const KeywordForm& form);

// With a lexicon whose routines end the blocks before them: reports the
// structures still open (as at the end of a module) and empties the stack
// and the margins.
void EndRoutineBlocks(EngineState& s);

}  // namespace tarvo
