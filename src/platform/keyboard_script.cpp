// The scripted keyboard of the tests.
#include "platform/keyboard_script.h"

namespace tarvo {

void ScriptKeyboard::push(std::string_view keys) {
    // Going through unsigned char makes a byte above 0x7F a key code of 128..255 rather than a
    // negative number.
    for (char c : keys) keys_.push_back(static_cast<unsigned char>(c));
}

void ScriptKeyboard::push(const std::vector<int>& codes) { keys_.insert(keys_.end(), codes.begin(), codes.end()); }

void ScriptKeyboard::pushExtended(int scanCode) {
    keys_.push_back(0);
    keys_.push_back(scanCode);
}

int ScriptKeyboard::readKey() {
    if (keys_.empty()) {
        // Counted so a test can tell that the script ran out where it did not expect.
        ++readsPastEnd_;
        return KeyEsc;
    }
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace tarvo
