// Variable capture: finds the variable words of the current line and records
// each as an occurrence in LocalNameList, with its line, whether the line
// assigns it, its section and how its letters were written.
#pragma once

#include <string_view>

#include "engine/flow_state.h"

namespace tarvo {

struct Session;

// The line's variables are captured: a statement line outside a CLASS block
// (a routine header only where the lexicon takes its parameters for variables).
bool capturesLine(const Session& s);
// Records the variables of the current (tokenised, classified, fixed-up) line.
void captureVariables(Session& s);
// Records the variables of the statement in the word table; newer: by the
// rules of the newer dialects.
void captureStatement(Session& s, bool newer);
// The kind of statement number (1-based) of the current line.
LineKind StatementKind(const Session& s, int number);
// Appends an occurrence when word has the shape of a name (a leading '&' is dropped).
void recordOccurrence(Session& s, std::string_view word, bool assigned);
// Word n of a STORE line directly follows its TO.
bool isStoreTarget(const Session& s, int n);

}  // namespace tarvo
