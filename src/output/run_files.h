// The files of one analysis run: no output may destroy a file the run reads,
// and no output is ever seen unfinished.
//
// The run's sources are the main program, every module it locates or holds
// in its module table (format and procedure files too), MODULES., RESERVED
// and the project files whose modules it took. An output that leads to one of them, by whatever name (another
// case, a symbolic or hard link), stops the run with "Output file NAME is the
// same as the input file SOURCE.": when the output is opened, again before
// it takes its name (for the modules met meanwhile), and when the run
// reaches a module that is one of its outputs. The source is never touched.
//
// Outputs to files are staged (platform/staged_file.h): written under a
// temporary name and renamed into place when complete. A module's own files
// take their names at the module's end; the single output of the run and the
// global reports at the run's end. What a quit or a failed write leaves
// unfinished is dropped, so a file of that name from before stays as it was;
// a fault or a signal drops it through the end-of-program chain. An output
// name that is a FIFO, socket or block device stops the run with a message;
// a character device is written as it is.
//
// An output opened on a file that this run is writing or has written (the
// single output for each module, the global cross-reference on a module's
// cross-reference file, two modules whose listing names meet) continues that
// file, so nothing is lost.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"
#include "platform/staged_file.h"

namespace tarvo {

struct Session;

struct RunSource {
    FileIdentity identity;
    std::string name;  // as the run named it
};

struct RunOutput {
    std::string name;  // as the run named it
    StagedFile file;   // no longer staged once it has taken its name
    // The file under its name: the one it is to replace while staged, then itself.
    std::optional<FileIdentity> identity;
};

struct RunFiles {
    std::vector<RunSource> sources;
    std::vector<RunOutput> outputs;
    int modulesNoted = 0;  // module table entries taken as sources so far
};

// Where a channel on an output file is to be opened.
struct OutputFile {
    enum class Kind {
        Staged,   // append to path, the staged file
        Device,   // open path, a character device, as it is
        Refused,  // the run has stopped with the message
        Failed,   // could not be staged: error
    } kind = Kind::Failed;
    std::string path;
    int error = 0;
};

// The start of the run's files: no outputs; MODULES., RESERVED and the
// project files read, when they exist, are sources.
void startRunFiles(Session& s);
// A file the run will read (a module in the table) becomes a source.
void noteFileToRead(Session& s, std::string_view name);
// A module about to be read becomes a source. False when it is an output of
// this run: the run has stopped with the message.
bool noteSourceFile(Session& s, std::string_view name);
// Prepares output to the file name (not a device name of the program),
// which leads to target (outputTarget(name)); fresh: the file's contents are
// replaced, else extended.
OutputFile openOutputFile(Session& s, std::string_view name, const OutputTarget& target, bool fresh);
// Whether two resolved output paths are the same file.
bool samePath(std::string_view first, std::string_view second);
// The end of a module: with one file per module, its outputs take their
// names, or after a quit are dropped.
void finishModuleFiles(Session& s);
// The end of the run: every output still staged takes its name, or after a
// quit is dropped.
void finishRunFiles(Session& s);
// The source of the run that name leads to, by whatever name; nullptr when
// name leads to none.
const RunSource* runSourceOf(const Session& s, std::string_view name);

}  // namespace tarvo
