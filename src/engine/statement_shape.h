// What follows a statement's first word, as the newer dialects read it: an
// assignment (x := 1, x += 1, x++), an alias, a message send, a call or a
// subscript. The classifier takes a keyword followed by one of these for a
// name ("print()", "next := 1"); the variable capture and the word fix-up
// take the first word of an assignment for a variable; the capture asks which
// command a first word abbreviates.
#pragma once

#include <string_view>

namespace tarvo {

struct EngineState;

enum class AfterFirstWord {
    Nothing,    // anything else
    Equals,     // "=": the classic assignment
    Assign,     // ":="
    Compound,   // "+=", "-=", "*=", "/="
    Increment,  // "++", "--"
    Alias,      // "->"
    Send,       // ":" (a message to an object)
    Call,       // "("
    Subscript   // "[" right after the word
};

// The shape of the current statement after its first word (tokens 2 and 3).
AfterFirstWord afterFirstWord(const EngineState& s);

// The first word is assigned (=, :=, +=, ++ ...); with classicOnly only "=" counts.
bool assignsFirstWord(const EngineState& s, bool classicOnly);
// The first word names a variable or an alias, not a command: it is assigned,
// or followed by "->", ":" or a subscript (with classicOnly only "=" counts).
bool firstWordIsName(const EngineState& s, bool classicOnly);

// FirstWord equals the first FirstWordLength characters of keyword (no
// four-letter minimum: S abbreviates SELECT).
bool firstWordAbbreviates(const EngineState& s, std::string_view keyword);

// Token n is directly followed by ":=" (or, with compound, also "+=" ...).
bool assignedAt(const EngineState& s, int n, bool compound);

}  // namespace tarvo
