// yesno: a Y/N question for batch files and shell scripts.
//
//   yesno "Delete the old listings? "
//
// writes the question (the first argument; the shell has already split and
// unquoted the command line), waits for Y or N in either case, ignoring every
// other key without a sound, writes the answer letter, CR, CR, LF, and exits
// with 0 for Y and 1 for N. When standard input ends before an answer, nothing
// more is written and the exit code is 2, so a script never mistakes a missing
// answer for a yes or a no.
#include <string_view>

#include "console.h"

namespace {

constexpr int ExitYes = 0, ExitNo = 1, ExitNoAnswer = 2;

// Only the ASCII letters are upper-cased, as the prompt has always done.
int upperCase(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

}  // namespace

int main(int argc, char** argv) {
    yesno::Console console;
    if (argc > 1) yesno::Console::write(argv[1]);

    int answer;
    do {
        int key = console.readKey();
        if (key == yesno::EndOfInput) return ExitNoAnswer;
        answer = upperCase(key);
    } while (answer != 'Y' && answer != 'N');

    // The DOS console turned the line feed into CR LF after the explicit CR.
    const char reply[] = {char(answer), '\r', '\r', '\n'};
    yesno::Console::write(std::string_view(reply, sizeof reply));
    return answer == 'N' ? ExitNo : ExitYes;
}
