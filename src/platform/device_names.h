// The DOS device names that stand wherever a file name is expected: "Con"
// (the console) and "Lpt1".."Lpt3" (printer ports), in any case and with an
// optional trailing ':'.
#pragma once

#include <string_view>

namespace tarvo {

bool isConsoleName(std::string_view name);
// 1-3 for "Lpt1".."Lpt3", else 0.
int printerPortOfName(std::string_view name);

}  // namespace tarvo
