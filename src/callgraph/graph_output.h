// The file that --call-graph names: its format is chosen by its extension
// (.txt, .dot, .svg, .json, in any case), and it is written whole when the
// run is over, through a temporary name, never over a source of the run.
#pragma once

#include <string_view>

namespace tarvo {

struct Session;

enum class GraphFormat { None, Text, Dot, Svg, Json };

// The format of a file name by its extension; None for any other.
GraphFormat graphFormatOf(std::string_view fileName);

// After the module pass of a run that was not stopped: builds the call
// graph, and writes the file when --call-graph names one. A file that is a
// source of the run, or that cannot be written, gets a message on the
// screen, and a command-line run ends with the error number.
void finishCallGraph(Session& s);

}  // namespace tarvo
