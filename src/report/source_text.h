// The one place where bytes of the analysed program (its lines, names and
// file names) become Unicode text for the outputs that are read as such: the
// HTML site, SARIF and the diagnostics lines. The sources are read as code
// page 437 until the code-page setting names another page; a decoder for
// that page goes here, and every output follows.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// Appends bytes as UTF-8: code page 437, a tab kept as a tab, code 0 a blank.
void appendSourceUtf8(std::string& out, std::string_view bytes);
// The same, escaped for HTML text and attribute values.
void appendHtmlText(std::string& out, std::string_view bytes);
// The same, escaped for the inside of a JSON string.
void appendJsonText(std::string& out, std::string_view bytes);

}  // namespace tarvo
