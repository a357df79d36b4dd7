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
//
// "--help" and "--version" as the first argument print what they say on
// standard output and exit 0; any other first argument is the question, also
// one that starts with "--", as it always was.
#include <string_view>

#include "console.h"

namespace {

constexpr int ExitYes = 0, ExitNo = 1, ExitNoAnswer = 2;

constexpr std::string_view HelpText =
    "Usage: yesno [QUESTION]\n"
    "Write QUESTION, wait for Y or N (either case; other keys are ignored), then\n"
    "write the answer letter and a line end. Keys come from the terminal without\n"
    "echo, or from standard input when it is not a terminal.\n"
    "\n"
    "  yesno --help      this text\n"
    "  yesno --version   the version\n"
    "Any other first argument is the question, also one that starts with \"--\".\n"
    "\n"
    "Exit status: 0 for Y, 1 for N, 2 when standard input ends without an answer.\n"
    "\n"
    "Example: yesno \"Delete the old listings? \" && rm -f *.FLO\n";
constexpr std::string_view VersionLine = "yesno " TARVO_VERSION "\n";

// Only the ASCII letters are upper-cased, as the prompt has always done.
int upperCase(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

}  // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "--version") {
        yesno::Console::write(first == "--help" ? HelpText : VersionLine);
        return 0;
    }
    yesno::Console console;
    if (argc > 1) yesno::Console::write(first);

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
