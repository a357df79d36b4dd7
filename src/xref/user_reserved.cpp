// Loading the file RESERVED. A read failure ends the program as a run-time fault.
#include "xref/user_reserved.h"

#include "config/settings.h"
#include "engine/text_routines.h"
#include "platform/program.h"
#include "platform/text_input.h"
#include "run/session.h"

namespace tarvo {

namespace {
constexpr std::string_view ReservedFile = "RESERVED";
}

// Resets the count and notes whether RESERVED exists. When it does, the yourReservedWords option
// is switched on.
void checkUserReservedFile(Session& s) {
    s.xref.UserReservedCount = 0;
    s.xref.UserReservedFound = FileExists(ReservedFile);
    if (s.xref.UserReservedFound) options().yourReservedWords = 1;
}

void loadUserReservedWords(Session& s) {
    XrefState& x = s.xref;
    TextInput input;
    input.openOrFault(ReservedFile);
    std::string_view line;
    // Reading stops at MaxUserReservedWords, and later lines are left unread. Each word is cut to
    // UserReservedWordLength and upper-cased, and empty lines take no place.
    while (x.UserReservedCount < MaxUserReservedWords && input.readLine(line)) {
        std::string word = UpperCase(line.substr(0, UserReservedWordLength));
        if (word.empty()) continue;
        x.UserReservedWords[std::size_t(x.UserReservedCount++)].assign(word);
    }
    // A read error is raised only after the loop, so the words already read stay stored.
    if (input.error() != 0) raiseFaultAt(input.error());
    input.close();
}

}  // namespace tarvo
