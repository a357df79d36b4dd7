// Preprocessor directives of the newer dialects: a line that begins with '#'
// is listed, but is neither a statement nor a structure (no dead-code effect,
// not the statement after DO CASE). Directive names abbreviate to four
// letters (#endi). Conditional compilation:
//  - #if 0 ... #endif is a comment block (up to a #else or #elif of its own
//    level, after which the code counts again);
//  - in #if/#ifdef/#ifndef ... #elif/#else ... #endif every branch is listed;
//    at #elif and #else the block structure goes back to what it was at the
//    #if, and after #endif it continues from the end of the first branch, so
//    the alternatives are not read one after the other (and the code after
//    #endif is dead only when every branch ends in dead code);
//  - #pragma BEGINDUMP ... #pragma ENDDUMP holds C code, listed like a TEXT
//    block.
#pragma once

namespace tarvo {

struct EngineState;

// Classifies the current line when it is a directive or lies in a #if 0
// block; false (nothing done) for any other line.
bool ClassifyDirective(EngineState& s);

// The line is a directive of the module's lexicon (its first token is '#').
bool IsDirectiveLine(const EngineState& s);

// In a #pragma BEGINDUMP block: the line is #pragma ENDDUMP.
bool EndsDumpBlock(const EngineState& s);

}  // namespace tarvo
