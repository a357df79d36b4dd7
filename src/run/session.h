// The whole state of one tarvo program: one plain struct per concern, owned here.
// main() creates one Session; tests create a fresh one with a headless screen and
// a scripted keyboard, so nothing leaks from one test to the next. The two
// settings records are the exception: they live in initialised data behind their
// tags (config/settings.h) so that a save can patch them into the program file.
#pragma once

#include <memory>

#include "callgraph/call_graph_state.h"
#include "engine/engine_state.h"
#include "modules/module_state.h"
#include "output/output_state.h"
#include "pass/pass_observer.h"
#include "pass/session_outlets.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "run/run_state.h"
#include "ui/ui_state.h"
#include "xref/xref_state.h"

namespace tarvo {

// The per-line engine's state is the base (engine/engine_state.h: line,
// reading, flow, messages, reserved words, layout), so that the engine takes
// a Session as its own state and sees nothing else of it.
struct Session : EngineState {
    Session(Screen& screen, Keyboard& keyboard)
        : EngineState(sessionOutlets), screen(screen), keyboard(keyboard), sessionOutlets(*this) {}

    Screen& screen;
    Keyboard& keyboard;

    RunWide run;             // run/run_state.h
    ModuleState modules;     // modules/module_state.h: module/procedure tables, contents
    XrefState xref;          // xref/xref_state.h: name lists
    OutputState output;      // output/output_state.h: channels, page state
    UiState ui;              // ui/ui_state.h: window stack
    CallGraphState callGraph;  // callgraph/call_graph_state.h: routines, calls, the graph
    // Whoever watches the module pass: the outputs a long option asked for,
    // the call-graph recording.
    PassObservers observers;
    // The outputs a long option asked for (report/), while a run writes them.
    std::unique_ptr<PassObserver> reportObserver;

private:
    // What the engine hands upwards goes to the writer, the observers and
    // the module discovery (pass/session_outlets.h).
    SessionOutlets sessionOutlets;
};

}  // namespace tarvo
