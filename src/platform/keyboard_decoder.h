// Turns the bytes a terminal sends for key presses into the program's key
// codes: a character, or 0 followed by the PC scan code for the cursor and
// function keys. Pure, so that it is tested without a terminal.
//
// Understood: the CSI and SS3 forms of the arrows, Home/End (ESC [ 1~ 4~ 7~ 8~
// H F and ESC O H F), PgUp/PgDn (5~ 6~), Ins/Del (2~ 3~), F1-F4 (ESC O P..S,
// 11~..14~ and the Linux console's ESC [ [ A..E), F5-F12 (15~, 17~..21~, 23~
// 24~), Shift-Tab (ESC [ Z); modifier parameters are ignored (Ctrl-Up is Up).
// Alt with a letter or digit (ESC and the key) gives the PC's Alt scan code,
// which the menus pass over as they do any extended key; ESC before another
// key is Esc and that key.
// DEL (127) and Ctrl-H (8) are Backspace. A typed UTF-8 character becomes its
// code page 437 code, or nothing when the PC has no such character. Unknown
// and cut-off sequences are dropped rather than typed into a field. NUL is
// dropped too: it would make the next key read as a scan code.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

namespace tarvo {

class KeyDecoder {
public:
    void feed(uint8_t byte);
    void feed(std::string_view bytes) {
        for (char c : bytes) feed(uint8_t(c));
    }
    // The bytes so far may continue (an Esc, an escape sequence, a UTF-8
    // character): the caller waits a short moment for more, then calls timeout().
    bool pending() const { return state_ != State::Ground || utf8Missing_ > 0; }
    // No more bytes came: a lone Esc is the Esc key; a cut-off sequence is dropped.
    void timeout();

    bool hasKey() const { return !keys_.empty(); }
    // The next code in the two-read form, or -1 when none is decoded.
    int nextKey();

private:
    enum class State { Ground, Escape, Csi, Discard, LinuxFunction, Ss3 };
    static constexpr int MaxSequence = 16;

    void ground(uint8_t byte);
    void utf8(uint8_t byte);
    void csiFinal(uint8_t final);
    void ss3Final(uint8_t final);
    void extended(int scanCode);

    std::deque<int> keys_;
    State state_ = State::Ground;
    int parameter_ = -1;        // first CSI parameter, -1 when none
    bool firstParameterDone_ = false;
    int sequenceLength_ = 0;
    char32_t utf8Char_ = 0;
    int utf8Missing_ = 0;
};

}  // namespace tarvo
