// The user's own reserved words, from a text file RESERVED in the current
// directory: up to 30 words, the first 10 characters of each non-empty line
// exactly as they stand, upper-cased. They are searched by halving, so the
// file must list them in ascending order of character codes.
#pragma once

namespace tarvo {

struct EngineState;

// Start-up check: notes whether RESERVED exists, empties the word list, and
// switches the Y option on when the file is there.
void checkUserReservedFile(EngineState& s);
// Reads RESERVED into UserReservedWords (called once, when it was found).
void loadUserReservedWords(EngineState& s);

}  // namespace tarvo
