// The run-wide state: what the program entry decides once (mode, input file,
// source directory) and what every analysis run sets up again (widths, page
// counting, diagram characters). RunState is the one cancel signal of a run:
// ' ' while it goes on, 'Q' when the user quit or an output failed, 'P' when
// the procedure to display has been listed completely.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/extras.h"

namespace tarvo {

// The five diagram characters, in this order.
enum DiagramRole : int { UpArrow, DownArrow, DoubleLine, LeftArrow, SingleLine, DiagramRoles };

// What this program does beyond the classic one: the Extras settings as the
// long options leave them, and the outputs that only an option asks for.
struct RunExtensions {
    Extras settings = factoryExtras();
    std::string diagnostics;   // "", "gnu" or "sarif"
    bool failOnWarning = false;
    std::string htmlDirectory;
    std::string callGraphFile;
    std::string projectFile;
    // The findings of the last run, for the exit status of --diagnostics.
    int errorsFound = 0;
    int warningsFound = 0;
    bool diagnosticsFailed = false;  // standard output could not be written
};

struct RunWide {
    char RunState = ' ';
    bool CommandLineMode = false;
    std::string InputFileName;    // up to 255 characters
    std::string SourceDirectory;  // directory part of InputFileName, taken at the start of each run
    int MenuKey = ' ';            // the key that ended the main menu
    bool SingleOutput = true;     // all modules of a run go to one output
    int PageLineCount = 0;        // lines ended since the last page stop or page start
    bool NonStop = false;         // no page stops on the screen
    std::array<char, DiagramRoles> DiagramChars{};
    int printerNumber = 1;         // the Setup printer-port digit as a number
    uint8_t SavedTextAttr = 0x07;  // the screen attribute found at start-up
    RunExtensions extensions;
};

}  // namespace tarvo
