// Loading the file RESERVED. A read failure ends the program as a run-time fault.
#include "engine/user_reserved.h"

#include "config/settings.h"
#include "engine/engine_state.h"
#include "platform/program.h"
#include "platform/text_input.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {
constexpr std::string_view ReservedFile = "RESERVED";
}

// Empties the word list before anything else, so a later load starts from zero; the file is only
// tested for existence here, and the Y option is set when it is found and never cleared when it is
// absent.
void checkUserReservedFile(EngineState& s) {
    s.reserved.UserReservedCount = 0;
    s.reserved.UserReservedFound = FileExists(ReservedFile);
    if (s.reserved.UserReservedFound) options().yourReservedWords = 1;
}

void loadUserReservedWords(EngineState& s) {
    UserReservedList& x = s.reserved;
    TextInput input;
    input.openOrFault(ReservedFile);
    std::string_view line;
    // Reading stops at MaxUserReservedWords even when the file has more lines; an empty line is
    // skipped without using a slot, and each line is cut to UserReservedWordLength before
    // upper-casing.
    while (x.UserReservedCount < MaxUserReservedWords && input.readLine(line)) {
        std::string word = UpperCase(line.substr(0, UserReservedWordLength));
        if (word.empty()) continue;
        x.UserReservedWords[std::size_t(x.UserReservedCount++)].assign(word);
    }
    // A read error is checked only after the loop, so words read before the failure are already
    // stored.
    if (input.error() != 0) raiseFaultAt(input.error());
    input.close();
}

}  // namespace tarvo
