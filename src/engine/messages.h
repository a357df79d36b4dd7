// The messages of a line: stored (at most three per line, 40 characters
// each, counted for the module's error total) and then written beside the
// listing line or on lines of their own.
#pragma once

#include <string_view>

namespace tarvo {

struct EngineState;

// Stores one message for the current line and counts it. With line numbers
// off, the message begins with "Line n: ". openEntry: the BlockStack index of
// the structure an end-of-module message reports as left open, else 0.
void AddMessage(EngineState& s, std::string_view text, int openEntry = 0);

// Writes stored message number index (1..3), prefixed for printed output and
// generated program files. endOfModule: a message of the open-structure report.
void PrintMessage(EngineState& s, bool endOfModule, int index);

// Before every module: no messages, no error counted, no after-statement switch set.
void ResetMessages(EngineState& s);

}  // namespace tarvo
