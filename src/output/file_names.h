// Names of the files derived from a program or module name: the per-module
// listing and cross-reference files, the global cross-reference and contents
// files, and the default print-style output file; and the names an output
// file may not have. The extension of the
// file-name part is replaced and the directory is kept, so ..\SRC\MAIN.PRG
// gives ..\SRC\MAIN.FLO (a dot in a directory name is not taken for the
// extension).
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// name's directory and its file-name part up to its first '.', then '.' and
// extension; a file-name part without '.' gets "." and the extension appended.
std::string derivedFileName(std::string_view name, std::string_view extension);

// Why name cannot take the output, in a sentence without its full stop;
// empty when it can. An output is a file of up to 255 characters or a device
// other than Aux; an empty name, or one of blanks alone, names nothing.
std::string outputNameRefusal(std::string_view name);

}  // namespace tarvo
