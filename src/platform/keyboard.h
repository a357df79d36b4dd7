// The keyboard contract: a non-waiting test and a waiting read. An extended key
// (cursor and function keys) reads as 0 first and its PC scan code on the next
// read. Sources: the terminal in raw mode, standard input's bytes when it is not
// a terminal, and a script in tests.
#pragma once

namespace tarvo {

// PC scan codes of the extended keys, as the second read returns them.
enum ScanCode : int {
    ScanF1 = 59, ScanF10 = 68,
    ScanHome = 71, ScanUp = 72, ScanPgUp = 73, ScanLeft = 75, ScanRight = 77,
    ScanEnd = 79, ScanDown = 80, ScanPgDn = 81, ScanIns = 82, ScanDel = 83,
};
constexpr int KeyEsc = 27, KeyEnter = 13, KeyBackspace = 8, KeyTab = 9;

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool keyPressed() = 0;
    // Waits for a key. At the end of a non-terminal input it returns Esc.
    virtual int readKey() = 0;
};

}  // namespace tarvo
