// What the per-line engine works on: the current line and its tokens, how the
// module is read, the block stack and margins, the line's messages, the
// user's reserved words and the listing widths a message is placed by. The
// session is built on it (run/session.h); the engine sees nothing else of the
// program and reaches the layers above only through its outlets.
#pragma once

#include "engine/engine_outlets.h"
#include "engine/flow_state.h"
#include "engine/line_state.h"
#include "engine/message_state.h"
#include "engine/reading_state.h"
#include "engine/reserved_words.h"

namespace tarvo {

// Set by every analysis run from the options.
struct ListingLayout {
    int ListingWidth = 80;    // characters per output line in this run
    int LineNumberWidth = 0;  // 5 with line numbers, else 0
};

struct EngineState {
    // outlets is only kept here: it may be a member of the object being built.
    explicit EngineState(EngineOutlets& outlets) : outlets(outlets) {}
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    LineState line;                   // current line, tokens, line counter
    ReadingState reading;             // the module's lexicon, comments and branches open
    FlowState flow;                   // statement kind, block stack, margins
    MessageState messages;            // message slots, error counts
    UserReservedList reserved;        // the words of the file RESERVED
    ListingLayout layout;
    EngineOutlets& outlets;
};

}  // namespace tarvo
