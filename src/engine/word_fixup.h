// Word fix-up: re-cases the words of a statement line, reserved words in the
// reserved-word case and everything else in the variable case of the setup.
// Every conversion keeps the word's length, so the token table stays valid.
#pragma once

namespace tarvo {

struct EngineState;

// Re-cases WorkLine in place (with the word table of that line) and makes
// RawLine the re-cased line.
void WordFixUp(EngineState& s);
// Converts token n of WorkLine with the reserved-word case or the variable case.
void Recase(EngineState& s, int n, bool reserved);

}  // namespace tarvo
