// The program entry of tarvo after the back ends are chosen: installs the
// end-of-program handler, runs the configuration program for a first
// parameter C, resolves the input file, reads the option word (command-line
// mode) or draws the main menu, asks for a usable input file when there is
// none (a command-line run borrows the full screen for that while), and
// enters the run loop.
#pragma once

#include <span>
#include <string_view>

namespace tarvo {

struct Session;

// parameters: the command line after the program name. Returns the exit code.
int startProgram(Session& s, std::span<const std::string_view> parameters);

// The input file from the first parameter: an existing file (MAIN gives
// MAIN.PRG when that exists), a pattern for the file prompt (a directory gives
// DIR/*.*, no parameter *.PRG), or, with one parameter, the name as typed.
// With two or more parameters a name that names no file is written with
// " not found." and the result is false.
bool resolveInputFileName(Session& s, std::span<const std::string_view> parameters);

}  // namespace tarvo
