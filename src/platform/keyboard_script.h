// The keyboard of the tests: keys come from a script given in advance. Keys are
// codes as readKey returns them; an extended key is pushed as 0 and its scan
// code. When the script is used up no key is waiting and readKey returns Esc,
// so a test can never hang on a read.
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace tarvo {

class ScriptKeyboard : public Keyboard {
public:
    ScriptKeyboard() = default;
    // Each byte of the text is one key ("\r" is Enter, "\x1b" is Esc).
    explicit ScriptKeyboard(std::string_view keys) { push(keys); }
    explicit ScriptKeyboard(const std::vector<int>& codes) { push(codes); }
    // ScriptKeyboard{{0, ScanUp, 13}}: codes, also when the first one is 0.
    ScriptKeyboard(std::initializer_list<int> codes) : keys_(codes) {}

    void push(std::string_view keys);
    void push(const std::vector<int>& codes);
    void pushKey(int code) { keys_.push_back(code); }
    // An extended key: 0, then the scan code (ScanUp, ScanF1, ...).
    void pushExtended(int scanCode);

    bool keyPressed() override { return !keys_.empty(); }
    int readKey() override;

    std::size_t remaining() const { return keys_.size(); }
    // Waiting reads made after the script was used up (each returned Esc).
    int readsPastEnd() const { return readsPastEnd_; }

private:
    std::deque<int> keys_;
    int readsPastEnd_ = 0;
};

}  // namespace tarvo
