// The call graph of a whole program: which routine calls which, across all
// the modules of a run. It is built from what the module pass saw (routine
// starts and calls, see call_recorder.h) and resolved once the pass is over,
// when every routine of the program is known: a name called before the
// module that defines it was read still finds it.
//
// This is the interface for every consumer (the --call-graph writers, the
// diagnostics and the HTML report): after a run, s.callGraph.graph holds the
// graph when s.callGraph.graphBuilt is true.
//
// Nodes are the routines: each module's own top-level code (kind Module,
// named by its file, MAIN.PRG) and every PROCEDURE, FUNCTION or other routine
// start met in it (named NAME(FILE.PRG) for display, as the cross-reference
// names sections). Lines are the listing's line numbers (logical lines, as
// the listing and the cross-reference count them).
//
// A call names a routine or a module. It is resolved to a routine of that
// name in the caller's own module first (static routines are seen only
// there), then to the first routine of that name defined in the program (in
// module order), then to the module whose file name it is (DO REPORT reaches
// REPORT.PRG, and a function named like a file reaches that file's top-level
// code). A function call to a name defined nowhere is an external call (a
// built-in or library function): counted and listed apart, never an error.
// DO (expr), DO &macro, a statement made of a macro and &macro( cannot be
// resolved: each routine counts its unresolved calls. A message send
// obj:name( reaches the first METHOD of that name (the class of obj is not
// known); methods are reached by sends only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// What a node stands for: a module's own code, or a routine of one kind.
enum class NodeKind : uint8_t {
    Module,  // a module's top-level code
    Procedure,
    Function,
    StaticProcedure,  // seen only from its own module
    StaticFunction,
    InitProcedure,  // run before the main program: an entry point
    ExitProcedure,  // run after it: an entry point
    Method,
};

// How a call is written. An edge keeps the set of forms its calls used.
enum class CallForm : uint8_t {
    Do,         // DO name [WITH ...]
    Function,   // name( in an expression
    SetKey,     // SET KEY n TO name
    OnKey,      // ON KEY [LABEL k] DO name
    OnError,    // ON ERROR DO name
    OnEscape,   // ON ESCAPE DO name
    OnEvent,    // any other ON ... DO name (ON SELECTION PAD ..., ON READERROR ...)
    SetFormat,  // SET FORMAT TO file: the format file's code runs at READ
    Quoted,     // DO name or name( inside a string or code block
    Send,       // obj:name( or ::name(: a message to a method
};
constexpr int CallFormCount = 10;

// The forms whose target runs when an event happens rather than where the
// call stands: their targets are entry points.
constexpr bool isHandlerForm(CallForm form) {
    return form == CallForm::SetKey || form == CallForm::OnKey || form == CallForm::OnError ||
           form == CallForm::OnEscape || form == CallForm::OnEvent;
}

struct RoutineNode {
    std::string name;  // upper case; a module node's is the file-name part (MAIN.PRG)
    NodeKind kind = NodeKind::Module;
    std::string file;  // the module as the run read it (its ModuleTable entry)
    int module = 0;    // that entry's number (1-based)
    int line = 1;      // the routine start's line; 1 for a module node
    // A module node: the module has statements before its first routine
    // start. A module of routines only has nothing of its own to run.
    bool topLevelCode = false;
    int unresolved = 0;  // calls in it that cannot be resolved
    // The main program, INIT and EXIT procedures, handlers, what format files call.
    bool entryPoint = false;
    bool reached = false;  // from the main program or an entry point
};

struct CallEdge {
    int caller = 0;  // node numbers
    int callee = 0;
    std::vector<int> lines;  // the caller's lines with such a call, ascending, each once
    uint16_t forms = 0;      // bit (1 << CallForm) for each form used
};

struct ExternalCall {
    std::string name;          // upper case
    int count = 0;             // calls
    std::vector<int> callers;  // node numbers, each once, in order of first call
};

struct CallGraph {
    std::vector<RoutineNode> nodes;       // modules in module order, each followed by its routines
    std::vector<CallEdge> edges;          // by caller, then by the first call's line
    std::vector<ExternalCall> externals;  // by name
    int mainNode = -1;                    // the main program's module node; -1 when none was read
    std::vector<int> neverCalled;  // not reached, in node order (modules without code left out)
    // Each name that more than one routine defines where one call could
    // reach either (static routines of other modules excepted): its nodes.
    std::vector<std::vector<int>> duplicates;
    int unresolvedCalls = 0;  // in the whole program

    // NAME(FILE.PRG) for a routine, FILE.PRG for a module node, FILE.PRG
    // being the file-name part of the module.
    std::string displayName(int node) const;
    // The edges of one caller: [first, last) in edges.
    std::pair<std::size_t, std::size_t> edgesFrom(int caller) const;
};

// "module", "procedure", "function", "static procedure", "static function",
// "init procedure", "exit procedure", "method".
const char* nodeKindName(NodeKind kind);
// "do", "function", "set key", "on key", "on error", "on escape", "on event",
// "set format", "quoted", "send".
const char* callFormName(CallForm form);

}  // namespace tarvo
