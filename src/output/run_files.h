// The files of one analysis run, so that no output destroys a file the run
// reads. The run's sources are the main program, every module it has
// located, MODULES., RESERVED and the project files read; its outputs are the files its channels
// opened fresh. An output opened fresh over a source stops the run with
// "Output file is the same as the input file." before anything is written.
//
// A file can become a source after an output has been written over it (a
// module called later, named as the output file or with the listing's
// extension). While the module pass runs, an existing file that an output
// replaces is therefore kept aside under a hidden name; when the run then
// locates that file as a module, the original is put back and the run stops
// with the same message. A module stopped in the middle (a quit, a failed
// write, a fault) has its partial files removed, and a file one of them
// replaced comes back the same way. When the pass is over no file becomes a
// source any more, and the kept originals are dropped.
//
// An output opened fresh on a file that this run has written already (the
// global cross-reference on a module's cross-reference file, two modules
// whose listing names meet) continues that file, so nothing is lost.
//
// All this holds from the start of a run's module pass on; channels opened
// outside a run (by tests of the writer) are not tracked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"

namespace tarvo {

struct Session;

struct RunOutputFile {
    FileIdentity identity;
    std::string path;          // the host path it was opened on
    std::string keptOriginal;  // the file it replaced, kept aside; empty when none
};

struct RunFiles {
    enum class Phase { NoRun, ModulePass, AfterPass } phase = Phase::NoRun;
    std::vector<FileIdentity> sources;
    std::vector<RunOutputFile> outputs;
};

// How a channel opened fresh on a file is to be opened.
struct FreshOutput {
    enum class Kind { Fresh, Continue, Refused } kind = Kind::Fresh;
    std::string keptOriginal;  // Fresh over an existing file during the pass
    std::string path;          // the host path of the replaced file
};

// The start of the module pass: no outputs yet; MODULES., RESERVED and the
// project files read, when they exist, are sources.
void startRunFiles(Session& s);
// A module about to be read becomes a source. False when it is a file this
// run has written: the original it replaced is put back and the run has
// stopped with the message.
bool noteSourceFile(Session& s, std::string_view name);
// Before a channel is opened fresh on name (a file, not a device). Refused:
// name is a source, the run has stopped with the message.
FreshOutput prepareFreshOutput(Session& s, std::string_view name);
// After the channel has been opened as prepared.
void noteOutputFile(Session& s, std::string_view name, const FreshOutput& prepared);
// The channel could not be opened as prepared: a kept original goes back.
void undoFreshOutput(const FreshOutput& prepared);
// A partial output is being removed: true when a file it replaced has taken
// its place again; false when there is none (the caller deletes the output).
bool restoreReplacedFile(Session& s, std::string_view name);
// name reaches one of the run's sources.
bool isRunSource(const Session& s, std::string_view name);
// The end of the module pass (or of the program during it): the kept
// originals are dropped, and later outputs keep none.
void dropKeptOriginals(Session& s);

}  // namespace tarvo
