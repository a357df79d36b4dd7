// The module pass: the heart of an analysis run. It walks through the module
// table while the table grows (called modules are added as their DO, SET
// PROCEDURE TO and SET FORMAT TO lines are read), and for each module found
// opens the outputs, lists its lines through the per-line engine, writes the
// end-of-module report and closes the outputs - or, when the user quit,
// deletes the module's partial files.
#pragma once

namespace tarvo {

struct Session;

// Every module of ModuleTable from ModuleIndex on, until the table is done or
// RunState is 'Q'.
void ModulePass(Session& s);
// Clears the per-module engine state before every module, found or not.
void ModuleReset(Session& s);
// The lines of the open source file, each through the whole per-line engine.
void LineLoop(Session& s);

}  // namespace tarvo
