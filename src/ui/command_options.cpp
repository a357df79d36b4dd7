// Reading the option word of command-line mode (see command_options.h).
#include "ui/command_options.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "config/settings.h"
#include "output/file_names.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// A signed 16-bit decimal number with optional leading blanks and an optional
// sign; anything else, an empty text included, is 0.
int16_t lineNumberArgument(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return 0;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        value = value * 10 + (text[i] - '0');
        if (value > 32768) return 0;
    }
    if (negative) value = -value;
    return value > INT16_MAX ? 0 : int16_t(value);
}

void toggle(uint8_t& flag) {
    flag = !flag;
}

// Applies one option character that takes no argument.
void applySwitch(Session& s, char c) {
    OptionDefaults& o = options();
    switch (c) {
        case 'D':
            toggle(o.diagramming);
            break;
        case 'L':
            toggle(o.lineNumbers);
            break;
        case 'C':
            toggle(o.controlsOnly);
            break;
        case 'E':
            toggle(o.errorsOnly);
            break;
        case 'X':
            toggle(o.crossReference);
            break;
        case 'M':
            toggle(o.modules);
            break;
        case 'W':
            toggle(o.wordFixup);
            break;
        case 'Y':
            toggle(o.yourReservedWords);
            break;
        case 'S':
        case 'P':
            o.destination = c;
            break;
        case 'F':
            o.destination = 'F';
            o.outputFileName.assign("*." + std::string(setup().programFileExtension.view()));
            break;
        case 'O':
            o.destination = 'O';
            o.outputFileName.assign(
                derivedFileName(s.run.InputFileName, setup().printStyleExtension.view()));
            break;
        default:
            break;  // characters without a meaning are skipped
    }
}

void applyArgument(char c, std::string_view argument) {
    OptionDefaults& o = options();
    switch (c) {
        case '(':
            o.outputFileName.assign(argument);
            break;
        case '=':
            o.procedureToDisplay.assign(argument);
            break;
        case '-':
            o.firstLine = lineNumberArgument(argument);
            break;
        case '+':
            o.lastLine = lineNumberArgument(argument);
            break;
    }
}

}  // namespace

std::string parseCommandOptions(Session& s, std::string_view optionWord) {
    s.run.CommandLineMode = true;
    const std::string word = UpperCase(optionWord);
    std::string_view rest = word;
    // The name typed in "(...)" whole, unless F or O named the output later:
    // the option keeps at most 255 characters of it.
    std::optional<std::string_view> typedOutputName;
    while (!rest.empty()) {
        const char c = rest.front();
        if (c == '(' || c == '=' || c == '-' || c == '+') {
            const size_t closing = rest.find(c == '(' ? ')' : '/');
            const std::string_view argument = closing == std::string_view::npos ? "" : rest.substr(1, closing - 1);
            applyArgument(c, argument);  // without its closing character the rest is read as further options
            if (c == '(') typedOutputName = argument;
            if (closing != std::string_view::npos) {
                // Argument and closing character go; after '=' the next
                // character is skipped unread as well.
                const size_t consumed = closing + (c == '=' ? 1 : 0);
                rest.remove_prefix(std::min(consumed, rest.size() - 1));
            }
        } else {
            applySwitch(s, c);
            if (c == 'F' || c == 'O') typedOutputName.reset();
        }
        rest.remove_prefix(1);
    }
    OptionDefaults& o = options();
    if (o.errorsOnly) o.diagramming = o.lineNumbers = o.controlsOnly = 0;
    const bool toFile = o.destination == 'F' || o.destination == 'O';
    return toFile && typedOutputName ? outputNameRefusal(*typedOutputName) : "";
}

}  // namespace tarvo
