// The structural messages of the current line, the after-statement switches
// that find dead code, and the module's error count.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace tarvo {

constexpr int MaxLineMessages = 3;
constexpr std::size_t MaxMessageLength = 40;

struct MessageState {
    // Message n (1..LineMessageCount) is LineMessages[n]; index 0 is not used.
    std::array<std::string, MaxLineMessages + 1> LineMessages{};
    int LineMessageCount = 0;
    bool MessagesPending = false;  // a message was stored since the last printing

    // The previous statement (comment and blank lines not counted) was ...
    bool AfterDoCase = false;  // DO CASE
    bool AfterLoop = false;    // LOOP
    bool AfterExit = false;    // EXIT
    bool AfterReturn = false;  // RETURN or RETRY

    int ModuleErrorCount = 0;  // messages raised in the current module
};

}  // namespace tarvo
