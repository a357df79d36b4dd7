// The whole state of one tarvo program: one plain struct per concern, owned here.
// main() creates one Session; tests create a fresh one with a headless screen and
// a scripted keyboard, so nothing leaks from one test to the next. The two
// settings records are the exception: they live in initialised data behind their
// tags (config/settings.h) so that a save can patch them into the program file.
#pragma once

#include <memory>

#include "engine/flow_state.h"
#include "engine/line_state.h"
#include "engine/message_state.h"
#include "engine/pass_observer.h"
#include "modules/module_state.h"
#include "output/output_state.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "run/run_state.h"
#include "ui/ui_state.h"
#include "xref/xref_state.h"

namespace tarvo {

struct Session {
    Session(Screen& screen, Keyboard& keyboard) : screen(screen), keyboard(keyboard) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Screen& screen;
    Keyboard& keyboard;

    RunWide run;             // run/run_state.h
    LineState line;          // engine/line_state.h: current line, tokens, line counter
    FlowState flow;          // engine/flow_state.h: statement kind, block stack, margins
    MessageState messages;   // engine/message_state.h: message slots, error counts
    ModuleState modules;     // modules/module_state.h: module/procedure tables, contents
    XrefState xref;          // xref/xref_state.h: name lists, user reserved words
    OutputState output;      // output/output_state.h: channels, page state
    UiState ui;              // ui/ui_state.h: window stack
    // The outputs a long option asked for (report/), while a run writes them.
    std::unique_ptr<PassObserver> observer;
};

}  // namespace tarvo
