// Statement classification: decides the kind of the current line (LineFlags),
// runs the handler of its keyword, and keeps the block stack and the margins.
// The keywords are the lexicon's of the module (engine/lexicon.h). DO and SET
// lines go to the module discovery handlers, routine starts to
// engine/routines.h, directives to engine/directives.h.
#pragma once

#include "engine/flow_state.h"

namespace tarvo {

struct EngineState;

// Classifies the current line; called once per line after Tokenise and
// SetFirstWord, with IsControlLine and NoDiagramGap already cleared.
void Classify(EngineState& s);

// For a DO line: when word 2 makes it a DO WHILE (WHIL, WHILE) or a DO CASE,
// runs that handler and returns true; false for a module call.
bool openDoStructure(EngineState& s);

// The line being read starts inside a TEXT block: the previous line was a
// text line or the TEXT statement itself (which keeps the kind Text when it
// was not listed). Such lines are read with their blanks kept.
bool InTextBlock(const EngineState& s);

// The innermost open structure is a CLASS block, whose lines declare.
bool InClassBody(const EngineState& s);

// A TEXT statement, or #pragma BEGINDUMP: the lines after it are text.
void OpenTextBlock(EngineState& s, TextForm form);
// ENDTEXT, or #pragma ENDDUMP: the text block ends with this line.
void CloseTextBlock(EngineState& s);

// The line's words are statement words (not a comment, a text line or a
// directive): the word fix-up and the variable capture look at them.
bool HoldsStatementWords(const EngineState& s);

// False only when the C option (controls only) is on and the line is not a
// control statement.
bool LineShown(const EngineState& s);

// Characters the listing line takes before any message: the line number
// column, the margin the line is drawn with, the corner column and the text.
int OutputLineLength(const EngineState& s);

}  // namespace tarvo
