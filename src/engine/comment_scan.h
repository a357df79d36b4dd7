// Reading statement lines in the newer dialects. A physical line is walked
// once, literals followed as the tokeniser reads them, to find its comments
// ("//", "&&", "/* */" that may span lines, and whole-line "*" and NOTE),
// the ';' characters of its code and whether it continues on the next line
// by the lexicon's rule. RawLine keeps every character (it is what the
// listing shows); WorkLine, which is tokenised, holds blanks where the
// comments are, so nothing in a comment becomes a structure, a message, a
// fixed-up word or a variable.
#pragma once

namespace tarvo {

struct EngineState;

// Reads the next logical statement line into RawLine and WorkLine.
void ReadScannedLine(EngineState& s);
// RawLine, read before as the classic reading reads lines, scanned again as
// one physical line (when the "auto" reading turns to a newer dialect at it).
void RescanLine(EngineState& s);

}  // namespace tarvo
