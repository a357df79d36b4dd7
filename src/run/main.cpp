// Entry point of tarvo: reads the long options (--help and --version end
// here), chooses the screen and keyboard once (the full-screen
// terminal interactively, the line stream on standard output in command-line
// mode, which the program entry may leave for the full screen while the user
// picks the input file; with --diagnostics a screen that no one sees, as
// standard output carries the findings), creates the session and hands over
// to the program entry.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "config/extras.h"
#include "config/settings.h"
#include "engine/source_encoding.h"
#include "platform/console.h"
#include "platform/program.h"
#include "platform/screen_stream.h"
#include "platform/terminal.h"
#include "report/extension_outputs.h"
#include "run/long_options.h"
#include "run/session.h"
#include "run/startup.h"
#include "text/text_routines.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    openClosedStandardDescriptors();
    setCommandLine(argc, argv);
    // Referenced here so that both settings records, each behind its tag, are
    // always linked into the program file, where a save patches them.
    options();
    setup();
    extras();
    adoptExtrasVersion();

    std::vector<std::string_view> arguments;
    for (int n = 1; n <= paramCount(); ++n) arguments.push_back(paramStr(n));
    RunExtensions extensions;
    extensions.settings = extras();
    const LongOptionsResult parsed = parseLongOptions(arguments, extensions);
    switch (parsed.action) {
    case LongOptionAction::Help:
        std::fputs(helpText().c_str(), stdout);
        return 0;
    case LongOptionAction::Version:
        std::fputs(versionLine().c_str(), stdout);
        return 0;
    case LongOptionAction::Error:
        std::fprintf(stderr, "tarvo: %s\n%s", parsed.error.c_str(), usageText().c_str());
        return 2;
    case LongOptionAction::Run:
        break;
    }
    if (std::string why; !sourceCodepagesUsable(extensions.settings, why)) {
        std::fprintf(stderr, "tarvo: %s\n", why.c_str());
        return 2;
    }
    std::vector<std::string_view> parameters(arguments.begin() + long(parsed.consumed), arguments.end());
    const bool configuration = !parameters.empty() && UpperCase(parameters[0]) == "C";
    // Diagnostics are a batch run of one file: with no option word, the saved options.
    const bool diagnostics = !extensions.diagnostics.empty();
    if (diagnostics && (parameters.empty() || configuration)) {
        std::fprintf(stderr, "tarvo: --diagnostics needs a FILE\n%s", usageText().c_str());
        return 2;
    }
    if (diagnostics && parameters.size() == 1) parameters.emplace_back();
    const bool interactive = configuration || parameters.size() < 2;
    if (std::string why; interactive && !terminalLargeEnough(why)) {
        std::fprintf(stderr, "tarvo: %s\n", why.c_str());
        return 2;
    }
    const ScreenKind kind = diagnostics ? ScreenKind::Headless : interactive ? ScreenKind::Terminal : ScreenKind::Stream;
    // A batch job's messages reach its log too when no one sees its line stream.
    echoMessagesToStandardError(kind == ScreenKind::Stream && !isatty(STDOUT_FILENO));
    const std::unique_ptr<Screen> screen = makeScreen(kind);
    const std::unique_ptr<Keyboard> keyboard = makeKeyboard(kind, *screen);
    Session s(*screen, *keyboard);
    s.run.extensions = extensions;
    if (diagnostics) reportFaultsOnStandardError();
    int exitCode = startProgram(s, parameters);
    if (diagnostics) exitCode = diagnosticsExitStatus(s, exitCode, parameters[0]);
    // A command-line listing that could not be written to standard output (a
    // full disk behind a redirection) must not look like a successful run: it
    // ends with the failed write's error number.
    screen->finish();
    if (const auto* stream = dynamic_cast<const StreamScreen*>(screen.get()); stream && exitCode == 0)
        exitCode = stream->error();
    endProgram(exitCode);
}
