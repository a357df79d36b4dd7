// The GNU long options that come before the classic parameters:
//   tarvo [--OPTION[=VALUE]]... [FILE [WORD]]
// They override the Extras settings for one run (never the saved record) and
// name the outputs that only an option asks for. Parsing is glibc's
// getopt_long, stopping at the first parameter that is not an option (or
// after "--"), so the classic parameters keep their meaning; unique prefixes
// of option names are taken, as GNU tools take them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "run/run_state.h"

namespace tarvo {

enum class LongOptionAction { Run, Help, Version, Error };

struct LongOptionsResult {
    LongOptionAction action = LongOptionAction::Run;
    std::string error;  // one line naming the option, for Error
    size_t consumed = 0;  // arguments taken, "--" included
};

// arguments: the command line after the program name. Applies the options
// to extensions, which starts as the saved Extras.
LongOptionsResult parseLongOptions(std::span<const std::string_view> arguments, RunExtensions& extensions);

// What --help writes; the usage part (up to the first blank line) is what an
// error shows on standard error.
std::string helpText();
std::string usageText();
std::string versionLine();

}  // namespace tarvo
