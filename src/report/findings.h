// A finding as the outputs take it: a listing message with its rule, the
// file it is in as tarvo found it, and its position as editors count. A
// structure left open is found at the statement that opened it and ends
// where the module ends.
#pragma once

#include <string>
#include <string_view>

#include "report/finding_rules.h"

namespace tarvo {

// 1-based line and column; 0 when unknown.
struct SourcePosition {
    int line = 0;
    int column = 0;
};

struct Finding {
    const FindingRule* rule = nullptr;
    std::string message;         // what the diagnostic says (source bytes)
    std::string_view path;       // the file as tarvo found it (a host path)
    SourcePosition at;
    bool leftOpen = false;       // a structure never closed: `end` is where the module ends
    SourcePosition end;
    std::string_view statement;  // the statement's text, which identifies the finding across edits
};

}  // namespace tarvo
