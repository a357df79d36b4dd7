// The one place where bytes of the analysed program (its lines, names and
// file names) become Unicode text for the outputs that are read as such: the
// HTML site, SARIF and the diagnostics lines. Bytes are read in the code page
// given (the module's, for its lines and names); tarvo's own text is 437.
#pragma once

#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace tarvo {

// Appends bytes as UTF-8: code page 437, a tab kept as a tab, code 0 a blank.
void appendSourceUtf8(std::string& out, std::string_view bytes);
// The same, escaped for HTML text and attribute values; bytes of another page
// are decoded from it.
void appendHtmlText(std::string& out, std::string_view bytes, Codepage page = Codepage::Cp437);
// The same, escaped for the inside of a JSON string.
void appendJsonText(std::string& out, std::string_view bytes);

}  // namespace tarvo
