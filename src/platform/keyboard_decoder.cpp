// Terminal key bytes -> key codes.
#include "platform/keyboard_decoder.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace tarvo {

namespace {

constexpr uint8_t Esc = 0x1B;
constexpr int ScanShiftTab = 15, ScanF11 = 133, ScanF12 = 134;

// ESC [ n ~
int tildeKey(int n) {
    // For example ESC [ 15 ~ gives ScanF1 + 4 (F5) and ESC [ 17 ~ gives ScanF1 + 5 (F6); 16, 22
    // and a missing parameter (-1) fall to 0, and csiFinal then pushes no key.
    switch (n) {
    case 1: case 7: return ScanHome;
    case 2: return ScanIns;
    case 3: return ScanDel;
    case 4: case 8: return ScanEnd;
    case 5: return ScanPgUp;
    case 6: return ScanPgDn;
    case 11: case 12: case 13: case 14: case 15: return ScanF1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return ScanF1 + 5 + (n - 17);
    case 23: return ScanF11;
    case 24: return ScanF12;
    default: return 0;
    }
}

// The letter that ends ESC [ x and ESC O x.
int letterKey(uint8_t final) {
    switch (final) {
    case 'A': return ScanUp;
    case 'B': return ScanDown;
    case 'C': return ScanRight;
    case 'D': return ScanLeft;
    case 'H': return ScanHome;
    case 'F': return ScanEnd;
    // For example ESC O R gives ScanF1 + 2, which is F3.
    case 'P': case 'Q': case 'R': case 'S': return ScanF1 + (final - 'P');
    default: return 0;
    }
}

// The PC's scan codes of Alt with a letter or a digit, 0 for other keys.
int altScanCode(uint8_t key) {
    // Each row's scan codes run on from its start: 'd' becomes 'D', found at index 2 of the second
    // row, giving 30 + 2 = 32.
    static constexpr std::string_view Rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr int RowStart[] = {16, 30, 44};
    if (key >= 'a' && key <= 'z') key = uint8_t(key - 'a' + 'A');
    for (int r = 0; r < 3; ++r)
        if (const std::size_t at = Rows[r].find(char(key)); at != std::string_view::npos) return RowStart[r] + int(at);
    // '1'..'9' give 120..128; '0' comes after '9' on the keyboard and gives 129.
    if (key >= '1' && key <= '9') return 120 + (key - '1');
    if (key == '0') return 129;
    return 0;
}

}  // namespace

// Pushes the pair in the two-read form that Keyboard::readKey promises: 0, then the scan code.
void KeyDecoder::extended(int scanCode) {
    keys_.push_back(0);
    keys_.push_back(scanCode);
}

int KeyDecoder::nextKey() {
    if (keys_.empty()) return -1;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

// Only a lone Esc turns into a key. A started CSI, SS3 or Linux-console sequence, or a partial
// UTF-8 character, is dropped without a trace.
void KeyDecoder::timeout() {
    if (state_ == State::Escape) keys_.push_back(KeyEsc);
    state_ = State::Ground;
    utf8Missing_ = 0;
}

void KeyDecoder::feed(uint8_t byte) {
    switch (state_) {
    case State::Ground:
        ground(byte);
        return;
    case State::Escape:
        if (byte == '[') {
            state_ = State::Csi;
            // -1 tells tildeKey that no parameter came.
            parameter_ = -1;
            firstParameterDone_ = false;
            sequenceLength_ = 0;
        } else if (byte == 'O') {
            state_ = State::Ss3;
        } else if (byte == Esc) {
            keys_.push_back(KeyEsc);  // Esc twice: the first one was a key of its own
        } else if (const int scan = altScanCode(byte)) {
            extended(scan);  // Alt+letter or Alt+digit arrives as Esc and the key
            state_ = State::Ground;
        } else {
            keys_.push_back(KeyEsc);
            state_ = State::Ground;
            ground(byte);
        }
        return;
    case State::Csi:
        // sequenceLength_ counts the bytes after '['. The 17th sends the sequence to Discard, and
        // that same byte is fed again there, so a final byte ends the discarded sequence at once.
        if (++sequenceLength_ > MaxSequence) {
            state_ = State::Discard;
            feed(byte);
        } else if (byte == '[' && sequenceLength_ == 1) {
            state_ = State::LinuxFunction;
        } else if (byte >= '0' && byte <= '9') {
            // Only the first parameter is gathered, and it is capped at 9999 so a long digit run
            // cannot overflow. For example "15" gives 0*10+1 = 1, then 1*10+5 = 15.
            if (!firstParameterDone_) parameter_ = std::min(std::max(parameter_, 0) * 10 + (byte - '0'), 9999);
        } else if (byte == ';' || byte == ':') {
            firstParameterDone_ = true;
        } else if (byte >= 0x40 && byte <= 0x7E) {
            state_ = State::Ground;
            csiFinal(byte);
        } else if (byte < 0x20) {
            state_ = State::Ground;  // a control character breaks the sequence off
            ground(byte);
        }
        return;
    case State::Discard:  // the rest of an over-long sequence, up to its final byte
        if (byte >= 0x40 && byte <= 0x7E) {
            state_ = State::Ground;
        } else if (byte < 0x20) {
            state_ = State::Ground;
            ground(byte);
        }
        return;
    case State::LinuxFunction:
        state_ = State::Ground;
        // Any byte other than A..E ends the sequence with no key.
        if (byte >= 'A' && byte <= 'E') extended(ScanF1 + (byte - 'A'));
        return;
    case State::Ss3:
        state_ = State::Ground;
        ss3Final(byte);
        return;
    }
}

void KeyDecoder::csiFinal(uint8_t final) {
    int scan = 0;
    if (final == '~')
        scan = tildeKey(parameter_);
    else if (final == 'Z')
        scan = ScanShiftTab;
    else
        scan = letterKey(final);
    if (scan) extended(scan);
}

void KeyDecoder::ss3Final(uint8_t final) {
    // The numeric keypad in application mode sends ESC O j..y and ESC O M.
    static constexpr std::string_view Keypad = "*+,-./0123456789";
    if (final == 'M') {
        keys_.push_back(KeyEnter);
    } else if (final >= 'j' && final <= 'y') {
        // 'j' is index 0 ('*'); for example 'p' is index 6, which is '0', and 'y' is index 15,
        // which is '9'.
        keys_.push_back(Keypad[final - 'j']);
    } else if (const int scan = letterKey(final)) {
        extended(scan);
    }
}

void KeyDecoder::ground(uint8_t byte) {
    // While a UTF-8 character is incomplete, every byte goes to utf8(), even Esc. utf8() cuts the
    // character off and hands the byte back here.
    if (byte >= 0x80 || utf8Missing_ > 0) {
        utf8(byte);
    } else if (byte == Esc) {
        state_ = State::Escape;
    } else if (byte == 127) {
        keys_.push_back(KeyBackspace);
    } else if (byte != 0) {
        keys_.push_back(byte);
    }
}

void KeyDecoder::utf8(uint8_t byte) {
    if (utf8Missing_ > 0) {
        if ((byte & 0xC0) != 0x80) {  // broken character: drop it, take the byte afresh
            utf8Missing_ = 0;
            ground(byte);
            return;
        }
        // Six payload bits are added per continuation byte. For example C3 A9 gives (0x03 << 6) |
        // 0x29 = 0xE9. A negative result from unicodeToCp437 means no key is pushed.
        utf8Char_ = (utf8Char_ << 6) | (byte & 0x3F);
        if (--utf8Missing_ == 0) {
            const int code = unicodeToCp437(utf8Char_);
            if (code >= 0) keys_.push_back(code);
        }
        return;
    }
    // The lead byte's leading ones give the number of continuation bytes still to come: 110xxxxx
    // needs 1, 1110xxxx needs 2 and 11110xxx needs 3.
    if ((byte & 0xE0) == 0xC0) {
        utf8Char_ = byte & 0x1F;
        utf8Missing_ = 1;
    } else if ((byte & 0xF0) == 0xE0) {
        utf8Char_ = byte & 0x0F;
        utf8Missing_ = 2;
    } else if ((byte & 0xF8) == 0xF0) {
        utf8Char_ = byte & 0x07;
        utf8Missing_ = 3;
    }  // a stray continuation byte or an impossible lead byte is dropped
}

}  // namespace tarvo
