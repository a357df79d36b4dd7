// Reading logical source lines and counting them against the output range.
#pragma once

namespace tarvo {

struct EngineState;

// Reads the next logical line from the module's source (LineState::Source)
// into RawLine: physical lines ending in ';' are joined, the ';' becoming a
// blank. Each physical line is trimmed unless keepBlanks (lines inside a TEXT
// block). At most 255 characters are kept; continuation lines beyond that are
// still read as part of this logical line.
void ReadLogicalLine(EngineState& s, bool keepBlanks);

// Reads the next logical line as the module's reading takes it: a text line
// (inside TEXT ... ENDTEXT, with its blanks; C code of a #pragma BEGINDUMP
// block as it stands, never continued), or a statement line, with its
// comments found when the lexicon scans for them. Sets RawLine and WorkLine.
void ReadSourceLine(EngineState& s);

// True when the module's source has no further line. A failed read is not the
// end of the module: it ends the program through the fatal error report.
bool SourceEnded(EngineState& s);

// Counts the line just read and switches OutputEnabled by the line range
// (firstLine .. lastLine of the options; lastLine 0 means to the end).
void AdvanceLineCounter(EngineState& s);

}  // namespace tarvo
