// The keyboard of a terminal: its bytes in raw mode, decoded into key codes
// (KeyDecoder), with a short wait that tells a lone Esc from the start of an
// escape sequence.
//
// Full screen: raw mode for the whole program, Ctrl-C an ordinary key (the
// program cannot be stopped by it). Command-line mode: Ctrl-C still raises
// SIGINT, and when standard output is the terminal too the terminal stays in
// raw mode (so Esc is seen while a listing runs); when standard output goes
// elsewhere (a pipe into a pager that wants the terminal itself) raw mode is
// only on while a key is awaited. The original mode comes back at exit
// (restoreTerminal).
#pragma once

#include "platform/keyboard_decoder.h"
#include "platform/keyboard_stream.h"

namespace tarvo {

enum class TerminalKeys {
    FullScreen,      // raw for good, no signal keys
    LineMode,        // raw for good, Ctrl-C raises SIGINT
    LineModeOnWait,  // raw only during a waiting read, Ctrl-C raises SIGINT
};

class TerminalKeyboard : public FdKeyboard {
public:
    TerminalKeyboard(int fd, Screen* display, TerminalKeys mode);
    ~TerminalKeyboard() override;

    // Takes up this keyboard's input mode again after something else had the
    // terminal for a while and gave it back as it found it at the start (the
    // full-screen file prompt in the middle of a command-line run).
    void resume();

protected:
    void decode(const uint8_t* bytes, std::size_t count) override;
    bool awaitingRest() const override { return decoder_.pending(); }
    void restTimedOut() override;
    void beforeWait() override;
    void afterWait() override;

private:
    void takeDecoded();

    KeyDecoder decoder_;
    int fd_;
    TerminalKeys mode_;
};

}  // namespace tarvo
