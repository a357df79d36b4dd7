// Printer ports Lpt1..Lpt3. A port is the file, device or command named by
// the environment variable TARVO_LPT1..TARVO_LPT3: a path is appended to,
// "|command" pipes the output to `sh -c command`. The status byte follows the
// PC printer service: PrinterReady (selected, not busy, no error) only when
// the variable is set and its target is usable.
#pragma once

#include <optional>
#include <string>

#include "platform/device_names.h"

namespace tarvo {

constexpr int PrinterReady = 0x90;         // selected and not busy
constexpr int PrinterNotConnected = 0x30;  // variable unset or port outside 1-3
constexpr int PrinterIoError = 0x08;       // set, but the target cannot be used

// The value of TARVO_LPTn, or nothing when unset or n is outside 1-3.
std::optional<std::string> printerTarget(int port);
// The status byte of port n. For a target file or device: it can be opened
// for appending. For "|command": the command's first word names a shell
// built-in or an executable found on PATH (the command is not run).
int printerStatus(int port);

}  // namespace tarvo
