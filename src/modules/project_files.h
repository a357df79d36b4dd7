// Project files: the build files of a Clipper, Harbour or FoxPro program name
// its modules, so their modules join the module list as those of MODULES.
// do. Read are Clipper's compile lists (.clp, one file per line, used as
// `clipper @APP.CLP`), RMAKE make files (.rmk: the .prg files named, and
// link commands), link scripts of RTLINK, Blinker and the like (.lnk: the
// object files after FILE or FI, whose sources are taken when they exist)
// and hbmk2 projects (.hbp, .hbm: the sources among the options, nested
// .hbm files and @ includes followed). FoxPro's .pjx is a table, not text:
// it is not read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct Session;

enum class ProjectKind { None, CompileList, MakeFile, LinkScript, Hbmk, FoxProTable };

// The kind of a project file by its extension (any case).
ProjectKind projectKindOf(std::string_view fileName);

struct ProjectEntry {
    enum class Role {
        Source,      // a source file (with a default extension when it has none)
        ObjectFile,  // an object file: its source counts when it exists
        Include,     // another project file to read in its place
    };
    std::string name;  // as written, directory included
    Role role = Role::Source;
    bool operator==(const ProjectEntry&) const = default;
};

// The entries of a project file's text, in order.
std::vector<ProjectEntry> projectEntries(ProjectKind kind, std::string_view text);

// At the start of a run, with the M option: the modules of the project file
// that --project names (in any dialect: it was asked for), and with the
// Clipper or FoxPro dialect those of the project files beside the main
// program. Their names follow the main program and MODULES. A --project
// file that cannot be found is reported on the screen, and a command-line
// run then ends with its error number.
void loadProjectFiles(Session& s);
// With the M option: the modules of each project file beside the main
// program that lists the main program, in the order of the files. The auto
// reading calls it once the main program has shown itself newer.
void loadProjectFilesBeside(Session& s);

}  // namespace tarvo
