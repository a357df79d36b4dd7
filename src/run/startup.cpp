// The program entry (see startup.h).
#include "run/startup.h"

#include <string>

#include "config/config_program.h"
#include "config/settings.h"
#include "engine/text_routines.h"
#include "platform/host_files.h"
#include "platform/signals.h"
#include "run/analysis_run.h"
#include "run/fatal_report.h"
#include "run/session.h"
#include "ui/command_options.h"
#include "ui/main_menu.h"
#include "xref/user_reserved.h"

namespace tarvo {

namespace {

constexpr int ExitNotFound = 11;

bool hasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// A file the run can start with: named, no pattern, and there.
bool usableInputFile(std::string_view name) {
    return !name.empty() && FileExists(name);
}

void writeNotFound(Session& s, std::string_view name) {
    s.screen.write(std::string(name) + " not found.");
    s.screen.lineEnd();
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
        input = candidate;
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
    if (s.xref.UserReservedFound) loadUserReservedWords(s);
    if (parameters.size() >= 2) {
        parseCommandOptions(s, parameters[1]);
        setInterruptStopsRun(true);
    } else {
        drawMainMenu(s);
    }

    if (!usableInputFile(s.run.InputFileName)) {
        // A directory or pattern in command-line mode: the file prompt would
        // wait for an answer that a batch job cannot give.
        if (s.run.CommandLineMode && !s.run.promptAnswerable) {
            writeNotFound(s, s.run.InputFileName);
            removeExitHandler();
            return ExitNotFound;
        }
        if (promptInputFile(s, false) == KeyEsc) {
            s.screen.setWindow({});
            s.screen.clearWindow();
            return 0;
        }
    }
    // Called modules are looked for in the main program's directory as it was
    // at the start; a file the menu picks later does not move that search.
    s.run.SourceDirectory = std::string(DirectoryPart(s.run.InputFileName));
    return runLoop(s);
}

}  // namespace tarvo
