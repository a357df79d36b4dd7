// Command-line mode: the option word of "tarvo input-file option-word" changes
// the options in memory for the one run (nothing is saved). Switch letters
// invert the saved default, destination letters choose the output, and
// '(', '=', '-', '+' carry an argument up to ')' or '/'. Malformed words are
// not reported: unknown characters are skipped, a missing closing character
// empties the argument, a bad number is 0. Only an output file name that
// cannot name the output of a file destination is refused.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

struct Session;

// Sets CommandLineMode and applies optionWord, left to right, to the options.
// InputFileName must already be resolved (the O option names its file after
// it). Returns why the output file name typed for destination F or O cannot
// be taken (output/file_names.h), or nothing.
std::string parseCommandOptions(Session& s, std::string_view optionWord);

}  // namespace tarvo
