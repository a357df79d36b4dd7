// Statement classification: decides the kind of the current line (LineFlags),
// runs the handler of its keyword, and keeps the block stack and the margins.
// DO, SET and PROCEDURE/FUNCTION lines go to the module discovery handlers.
#pragma once

namespace tarvo {

struct Session;

// Classifies the current line; called once per line after Tokenise and
// SetFirstWord, with IsControlLine and NoDiagramGap already cleared.
void Classify(Session& s);

// For a DO line: when word 2 makes it a DO WHILE (WHIL, WHILE) or a DO CASE,
// runs that handler and returns true; false for a module call.
bool openDoStructure(Session& s);

// The line being read starts inside a TEXT block: the previous line was a
// text line or the TEXT statement itself (which keeps the kind Text when it
// was not listed). Such lines are read with their blanks kept.
bool InTextBlock(const Session& s);

// False only when the C option (controls only) is on and the line is not a
// control statement.
bool LineShown(const Session& s);

// Characters the listing line takes before any message: the line number
// column, the margin the line is drawn with, the corner column and the text.
int OutputLineLength(const Session& s);

}  // namespace tarvo
