// The tokeniser: splits WorkLine into the word table of the current line
// (start, length and kind of up to 255 tokens), and reads the tokens back.
#pragma once

#include <string_view>

namespace tarvo {

struct EngineState;

// Fills the word table from WorkLine, and notes the ';' tokens that separate
// statements where the lexicon has separators. A WorkLine of the full 255
// characters loses its last character: the end marker of the scan takes its
// place.
void Tokenise(EngineState& s);

// The text of token n (a view into WorkLine); empty for n outside 1..WordCount.
std::string_view Word(const EngineState& s, int n);

// FirstWord := Word 1 upper-cased; FirstWordLength := its length;
// FirstWordKey := its key in the keyword index (0 when it can be no keyword).
void SetFirstWord(EngineState& s);

}  // namespace tarvo
