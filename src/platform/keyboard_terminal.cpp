// The terminal keyboard: raw mode and escape-sequence decoding.
#include "platform/keyboard_terminal.h"

#include "platform/terminal.h"

namespace tarvo {

TerminalKeyboard::TerminalKeyboard(int fd, Screen* display, TerminalKeys mode)
    : FdKeyboard(fd, display), fd_(fd), mode_(mode) {
    // The terminal's modes are recorded before resume() first changes them.
    rememberTerminalModes(fd);
    resume();
}

TerminalKeyboard::~TerminalKeyboard() { leaveRawInput(); }

void TerminalKeyboard::resume() {
    // The second argument is true in both command-line modes and false only for FullScreen.
    // LineModeOnWait leaves the terminal untouched until beforeWait.
    if (mode_ != TerminalKeys::LineModeOnWait) enterRawInput(fd_, mode_ == TerminalKeys::LineMode);
}

void TerminalKeyboard::decode(const uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) decoder_.feed(bytes[i]);
    // The decoded keys are moved into keys_ after every batch, so keyPressed and readKey see them.
    // Bytes of an unfinished sequence stay in the decoder.
    takeDecoded();
}

void TerminalKeyboard::restTimedOut() {
    // A lone Esc may become a key here, so takeDecoded must follow.
    decoder_.timeout();
    takeDecoded();
}

void TerminalKeyboard::takeDecoded() {
    while (decoder_.hasKey()) keys_.push_back(decoder_.nextKey());
}

void TerminalKeyboard::beforeWait() {
    if (mode_ == TerminalKeys::LineModeOnWait) enterRawInput(fd_, true);
}

void TerminalKeyboard::afterWait() {
    if (mode_ == TerminalKeys::LineModeOnWait) leaveRawInput();
}

}  // namespace tarvo
