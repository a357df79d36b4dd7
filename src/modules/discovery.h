// Called-module discovery and the module table: the handlers the statement
// classifier hands DO, SET and PROCEDURE/FUNCTION lines to, the module list
// file MODULES., and finding a module's file when its turn comes.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

struct Session;

// Empties the module table, the procedure names and the contents table, and
// clears ModuleIndex and ModuleName (per-run initialisation).
void resetModuleTables(Session& s);

// Completes a module name (upper case, extension, path stripped for called
// modules) and appends it unless a module of that file name is there already.
// With the M option off only the main program (the first entry) is added.
// listLine: the line of the module list that names it, else 0.
void addModule(Session& s, std::string_view name, int listLine = 0);
// Adds the modules named in the file MODULES. of the current directory.
void loadModuleList(Session& s);
// Appends a module that the run found by itself (a function's file, a
// project file's entry): name is kept as given, with its directory, and the
// current line's statement kind is left alone. Nothing is added with the M
// option off, or when a module of that file name is there already.
void addFoundModule(Session& s, std::string_view name);

// The module being read is read in a dialect newer than dBASE (Clipper or
// FoxPro, chosen or found by the auto reading): with the M option a function
// it calls that no module read so far defines brings in its own file.
bool readsNewerDialect(const Session& s);
// A function called and defined in no module read so far: adds NAME.PRG (the
// module extension) from the source directory when that file exists, or the
// name cut to eight characters as DOS would have kept it. Nothing is written
// when neither exists.
void addFunctionModule(Session& s, std::string_view name);

// A DO line that opens no DO WHILE or DO CASE (Classify decides that first,
// with openDoStructure): records the called module.
void handleDoStatement(Session& s);
// The called name of a DO that begins at word first runs to the word before
// WITH or "&&" or to the line's end: the number of the word after it.
int doNameEnd(const Session& s, int first);
// A SET line that names a file: SET PROCEDURE TO or SET FORMAT TO, by word 2.
enum class SetFile { None, Procedure, Format };
SetFile setFileKind(const Session& s);
// The file a SET PROCEDURE TO or SET FORMAT TO line names: word 4 and what
// touches it.
std::string_view setTargetName(const Session& s);
// A SET line: SET PROCEDURE TO and SET FORMAT TO record a module.
void handleSetStatement(Session& s);
// Notes a procedure name met in this run (cut to 10 characters; nothing
// beyond the table's room).
void addProcedureName(Session& s, std::string_view name);
// name, cut to 10 characters, is one of the procedure names met in this run.
bool isProcedureName(const Session& s, std::string_view name);
// The file that entry index is read from: the entry itself, else
// SourceDirectory plus its file-name part; empty when neither exists.
std::string moduleFile(const Session& s, int index);
// Finds the file of entry index (moduleFile), which then replaces the entry.
bool locateModule(Session& s, int index);

}  // namespace tarvo
