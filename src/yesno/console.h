// The console of yesno: characters written straight to standard output, and
// keys read one at a time without echo. When standard input is a terminal it is
// put into raw mode (no echo, no line buffering, Ctrl-C still interrupts) for
// as long as a Console lives, and put back on every way out: the normal end,
// an interrupt or termination signal, and a stop (Ctrl-Z) that is continued.
// When standard input is not a terminal its bytes are the keys.
#pragma once

#include <string_view>

namespace yesno {

constexpr int EndOfInput = -1;

class Console {
public:
    Console();
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The next key as a byte 0-255, or EndOfInput when no key can come any more.
    // From a terminal, the escape sequences of cursor and function keys (and
    // Alt with a key) are swallowed whole, as the DOS console hands them over
    // as extended keys that nobody takes for a letter.
    int readKey();

    // Writes the bytes as they are; a closed or failing output is not an error
    // of the prompt (the answer still goes out through the exit code).
    static void write(std::string_view bytes);

private:
    bool terminal_ = false;
};

}  // namespace yesno
