// The cross-reference reports: the local one of each section (every variable
// with the lines that use it, '=' marking the lines that assign it) and the
// global one of the run (every variable with the modules and procedures that
// use it). Both are written through writeOut, so they are paged and stop
// when the run is quit.
#pragma once

#include <string_view>

namespace tarvo {

struct Session;

// Prints the sorted LocalNameList under the title (cut to 12 characters) and,
// with the M option, feeds GlobalNameList with one use per variable. With one
// file per module it goes to the module's cross-reference file.
void writeLocalXref(Session& s, std::string_view title);
// Opens the global output (the single output file, or the main program's name
// with the extension GBL), sorts and prints GlobalNameList, closes the output.
// The list is left intact; the caller releases it.
void writeGlobalXref(Session& s);

}  // namespace tarvo
