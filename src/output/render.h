// Turns the current classified source line into its listing form: the line
// number, the flow diagram of the enclosing structures with the corner that
// marks where a structure opens, branches or closes, the LOOP, EXIT and
// RETURN arrows, and the source text, cut or broken into continuation lines
// when it is too wide. Everything goes through writeOut without a line end;
// the line loop ends the line.
#pragma once

#include <string_view>

#include "engine/flow_state.h"

namespace tarvo {

struct Session;

// Renders the current line (called once per listed line). Turns the kind
// Text into InText, and clears a BlockKind of CaseClause once drawn.
void renderLine(Session& s);

// The graphic corner character of a line of this kind (a blank for the rest).
char cornerFor(LineKind kind);

// The diagram pieces append to OutputState::Margin, which renderLine writes
// in one piece. The margin of the current line and, unless it has none, its
// corner column.
void drawPrefix(Session& s);
// A LOOP (isLoop) or EXIT line: an arrow in the column of the loop it leaves
// and a shaft up to the text; sets BlockError when no such loop is open.
void drawLoopArrow(Session& s, bool isLoop);
// A RETURN or RETRY line: an arrow at the left margin and a line up to the text.
void drawReturnLine(Session& s);
// LineNumber right-aligned in four characters and a blank.
void writeLineNumber(Session& s);

// Writes text (starting after a margin of indent characters) as a first part
// and continuation lines that each end with ";", breaking at BreakChars and
// keeping string literals closed across each break. A text line (inside
// TEXT ... ENDTEXT) gets neither the quote repair nor a margin on its
// continuations. The last part is written without a line end.
void splitLongLine(Session& s, int indent, std::string_view text, bool textLine = false);

// The characters at which a long line may be broken.
bool isBreakChar(char c);

// The quote repair at a break. Walks the head of a broken line (given in two
// pieces, read one after the other) literal by literal; when the head ends
// inside a string literal ('...', "..." or [...]), returns the character
// that closes it, else 0. The caller appends that character to the head and
// reopens the literal, joined with "+ ", at the start of the continuation.
char closeOpenQuote(std::string_view head, std::string_view more = {});

}  // namespace tarvo
