// The program entry (see startup.h).
#include "run/startup.h"

#include <algorithm>
#include <optional>
#include <string>

#include "config/settings.h"
#include "engine/user_reserved.h"
#include "platform/console.h"
#include "platform/host_files.h"
#include "platform/program.h"
#include "platform/signals.h"
#include "run/analysis_run.h"
#include "run/fatal_report.h"
#include "run/session.h"
#include "text/text_routines.h"
#include "ui/command_options.h"
#include "ui/config_program.h"
#include "ui/main_menu.h"

namespace tarvo {

namespace {

constexpr int ExitNotFound = 11;
constexpr int ExitRefusedOutput = 2;  // as for a malformed command line

bool hasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// A file the run can start with: named, no pattern, and there.
bool usableInputFile(std::string_view name) {
    return !name.empty() && FileExists(name);
}

void writeLine(Session& s, std::string_view text) {
    s.screen.write(text);
    s.screen.lineEnd();
}

// A message that ends a command-line run before it starts.
void writeEndingMessage(Session& s, const std::string& message) {
    writeLine(s, message + ".");
    echoToStandardError(message);
}

void writeNotFound(Session& s, std::string_view name) { writeEndingMessage(s, std::string(name) + " not found"); }

// The file prompt of the start, in its form where Esc gives up: then the
// screen is cleared and the result is false.
bool askForInputFile(Session& s) {
    if (promptInputFile(s, false) != KeyEsc) return true;
    s.screen.setWindow({});
    s.screen.clearWindow();
    return false;
}

// Command-line mode lists on the line stream, where the file prompt and the
// picker cannot be drawn; they get the full screen while the user chooses,
// shown over the main menu (the prompt's field belongs to it, and the menu
// shows the options of this run), and the run then goes on as a command-line
// run. A fault meanwhile is reported on the full screen.
bool askOnFullScreen(Session& s) {
    FullScreenInterlude fullScreen(s.keyboard);
    Session prompt(fullScreen.screen(), fullScreen.keyboard());
    prompt.run.InputFileName = s.run.InputFileName;
    prompt.run.SavedTextAttr = s.run.SavedTextAttr;
    prompt.reserved.UserReservedCount = s.reserved.UserReservedCount;
    Session* const commandLine = reportOn(&prompt);
    drawMainMenu(prompt);
    const bool chosen = askForInputFile(prompt);
    reportOn(commandLine);
    s.run.InputFileName = prompt.run.InputFileName;
    return chosen;
}

// The option word, and for a directory or pattern the file prompt on the
// full screen; the exit code when the program ends here instead of running.
std::optional<int> startCommandLine(Session& s, std::string_view optionWord) {
    const OptionDefaults defaults = options();
    if (const std::string refusal = parseCommandOptions(s, optionWord); !refusal.empty()) {
        writeEndingMessage(s, refusal);
        removeExitHandler();
        return ExitRefusedOutput;
    }
    setInterruptStopsRun(true);
    if (usableInputFile(s.run.InputFileName)) return std::nullopt;
    std::string why;
    if (!FullScreenInterlude::available(why)) {
        // A directory or pattern in a batch job: no one could answer the file
        // prompt. (On a terminal that cannot show it, the user learns why.)
        for (std::string_view rest = why; !rest.empty();) {
            const size_t end = std::min(rest.find('\n'), rest.size());
            writeLine(s, rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        writeNotFound(s, s.run.InputFileName);
        removeExitHandler();
        return ExitNotFound;
    }
    if (!askOnFullScreen(s)) return 0;
    // O names the output after the input file, which is known only now: the
    // word is read again, on the defaults it started from.
    options() = defaults;
    parseCommandOptions(s, optionWord);
    return std::nullopt;
}

}  // namespace

bool resolveInputFileName(Session& s, std::span<const std::string_view> parameters) {
    std::string& input = s.run.InputFileName;
    const std::string_view extension = setup().moduleExtension.view();
    if (parameters.empty()) {
        input = "*." + std::string(extension);
        return true;
    }
    const std::string name = UpperCase(parameters[0]);
    if (!name.empty() && !hasWildcard(name) && isDirectory(name)) {
        input = name + (name.ends_with('/') || name.ends_with('\\') ? "*.*" : "/*.*");
        return true;
    }
    std::string candidate = name;
    if (FileNamePart(name).find('.') == std::string_view::npos)
        candidate += "." + std::string(extension);
    if (FileExists(candidate)) {
        // Shown from here on (the module banner, headings) as the host names
        // directories, whichever separator was typed.
        input = hostSeparators(candidate);
        return true;
    }
    if (parameters.size() >= 2) {
        writeNotFound(s, candidate);
        return false;
    }
    input = name;
    return true;
}

int startProgram(Session& s, std::span<const std::string_view> parameters) {
    s.run.SavedTextAttr = s.screen.textAttr();
    installExitHandler(s);  // also keeps Ctrl-C and Ctrl-Break from stopping the program
    initialiseRun(s);
    if (!parameters.empty() && UpperCase(parameters[0]) == "C") runConfigurationProgram(s);

    s.run.CommandLineMode = false;
    checkUserReservedFile(s);
    if (!resolveInputFileName(s, parameters)) {
        removeExitHandler();
        return ExitNotFound;
    }
    if (s.reserved.UserReservedFound) loadUserReservedWords(s);
    if (parameters.size() >= 2) {
        if (const std::optional<int> end = startCommandLine(s, parameters[1])) return *end;
    } else {
        drawMainMenu(s);
        if (!usableInputFile(s.run.InputFileName) && !askForInputFile(s)) return 0;
    }
    // Called modules are looked for in the main program's directory as it was
    // at the start; a file the menu picks later does not move that search.
    s.run.SourceDirectory = std::string(DirectoryPart(s.run.InputFileName));
    return runLoop(s);
}

}  // namespace tarvo
