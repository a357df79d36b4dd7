// The table of contents of printed output: where each module, procedure,
// local cross-reference and the global cross-reference begin, printed at the
// end of a run sorted by name.
#pragma once

#include <string_view>

#include "modules/module_state.h"

namespace tarvo {

struct Session;

// Section and Global add an entry (text cut to 20 characters) on the current
// page; CrossReference gives the latest entry the current page as the page of
// its local cross-reference. Entries beyond the 200th are ignored.
void recordContents(Session& s, std::string_view text, ContentsKind kind);
// Opens the contents output (the single output file, or the main program's
// name with the extension TOC), prints the sorted table and closes it.
void writeContents(Session& s);

}  // namespace tarvo
