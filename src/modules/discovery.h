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

// A DO line that opens no DO WHILE or DO CASE (Classify decides that first,
// with openDoStructure): records the called module.
void handleDoStatement(Session& s);
// A SET line: SET PROCEDURE TO and SET FORMAT TO record a module.
void handleSetStatement(Session& s);
// A PROCEDURE or FUNCTION line: ends the section before it (its local
// cross-reference), starts the procedure's section, and drives the procedure
// to display.
void handleProcedureStatement(Session& s);

// name, cut to 10 characters, is one of the procedure names met in this run.
bool isProcedureName(const Session& s, std::string_view name);
// The file that entry index is read from: the entry itself, else
// SourceDirectory plus its file-name part; empty when neither exists.
std::string moduleFile(const Session& s, int index);
// Finds the file of entry index (moduleFile), which then replaces the entry.
bool locateModule(Session& s, int index);

}  // namespace tarvo
