// One fuzz case: a generated program, the options and settings of its run,
// and the keys a user presses during it. A case runs the whole analysis run
// in-process (module pass over every module, line loop, cross-references,
// contents) on a fresh Session with a headless screen and a scripted
// keyboard, in a directory of its own, and then checks what must hold
// whatever the input: the run ends, the input files are unchanged, every
// output file has CR LF line ends, no hidden file is left behind (outputs
// have hidden temporary names only while they are unfinished), and the
// output files are there exactly for the modules the run finished (a quit
// module leaves none behind). Some cases run a second time in the same session, as the
// menu allows, and the second run must write exactly what the first wrote.
//
// A case is written into its run directory as the file FUZZCASE next to its
// sources before it runs, so that a crash leaves a complete, replayable case
// behind; the regression fixtures under tests/fuzz/regressions are such
// directories.
#pragma once

#include <string>
#include <vector>

#include "fuzz/fuzz_source.h"

namespace tarvo::fuzz {

struct CaseSettings {
    // Options.
    char destination = 'S';
    std::string outputFileName = "(screen)";
    std::string switches;  // the option letters switched on: D & * L C X E M W N Y
    int firstLine = 1;
    int lastLine = 0;
    std::string procedure;
    // The run.
    bool interactive = false;  // else command-line mode
    bool inSubdirectory = false;  // the program lies in src/ and is named src/MAIN.PRG
    bool printerFile = false;  // TARVO_LPT1 names a file in the run directory
    std::string keys;          // pressed during the run
    int keyDelay = 0;          // keyboard polls before the first key is pressed
    bool rerun = false;        // a second run in the same session must write the same files
    int stopsInModule = 0;     // (fixtures) the keys must stop the run in this module
    // Setup.
    bool graphic = true;
    bool truncate = false;
    bool renumber = false;
    bool clipper = false;
    int indent = 3;
    int fileWidth = 255;
    int screenColumns = 80;
    int screenLines = 25;
    int printerWidth = 80;
    int leftMargin = 0;
    int pageLines = 63;
    std::string moduleExtension = "PRG";
    std::string listingExtension = "FLO";
    std::string xrefExtension = "XRF";
    char reservedCase = 'U';
    char variableCase = 'P';
    std::string heading = "\\Tarvo v&V                  &S                 Page &P\\Module:  &M\\";
};

struct FuzzCase {
    CaseSettings settings;
    std::vector<SourceFile> files;
};

constexpr const char* CaseFileName = "FUZZCASE";

FuzzCase randomCase(Rng& rng, const SourceGenerator& generator);

// The settings as "name=value" lines; bytes outside '!'..'~' and '%' are
// written as %XX. readSettings ignores names it does not know.
std::string writeSettings(const CaseSettings& settings);
CaseSettings readSettings(const std::string& text);
// A case directory: FUZZCASE and every other regular file as a source.
FuzzCase loadCase(const std::string& directory);

struct CaseResult {
    std::vector<std::string> problems;  // what went wrong; empty when all is well
    bool quit = false;                  // the keys stopped the run
};

// Writes the case into directory (emptied first) and runs it there with the
// current directory changed to it. The settings records are restored
// afterwards.
CaseResult runCase(const FuzzCase& fuzzCase, const std::string& directory);

}  // namespace tarvo::fuzz
