// The DOS device names that stand wherever a file name is expected, in any
// case and with an optional trailing ':': "Con" (the console), "Lpt1".."Lpt3"
// and "Prn" (printer ports; Prn is Lpt1), "Nul" (takes everything and keeps
// nothing) and "Aux" (the serial port, which this host does not offer).
#pragma once

#include <string_view>

namespace tarvo {

bool isConsoleName(std::string_view name);
// 1-3 for "Lpt1".."Lpt3", 1 for "Prn", else 0.
int printerPortOfName(std::string_view name);
bool isNullDeviceName(std::string_view name);
bool isSerialPortName(std::string_view name);
// Any of the devices above: never a file of the directory.
bool isDeviceName(std::string_view name);

}  // namespace tarvo
