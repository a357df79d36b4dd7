// Reading the long options (see long_options.h).
#include "run/long_options.h"

#include <array>
#include <getopt.h>
#include <vector>

#include "callgraph/graph_output.h"
#include "platform/codepage.h"

namespace tarvo {

namespace {

// The ids start at 256, above any character value, so getopt_long's returns for these options
// cannot be confused with '?', ':' or a letter.
enum OptionId : int {
    OptHelp = 256,
    OptVersion,
    OptDialect,
    OptCodepage,
    OptCodepageFallback,
    OptOutputEncoding,
    OptDiagnostics,
    OptFailOn,
    OptHtml,
    OptCallGraph,
    OptProject,
};

// Since each flag is nullptr, getopt_long returns the entry's val as the option id. The closing
// all-zero entry ends the table for getopt_long, and nameOf searches this same table to name an
// option in an error message.
constexpr std::array<option, 12> LongOptionTable = {{
    {"help", no_argument, nullptr, OptHelp},
    {"version", no_argument, nullptr, OptVersion},
    {"dialect", required_argument, nullptr, OptDialect},
    {"codepage", required_argument, nullptr, OptCodepage},
    {"codepage-fallback", required_argument, nullptr, OptCodepageFallback},
    {"output-encoding", required_argument, nullptr, OptOutputEncoding},
    {"diagnostics", required_argument, nullptr, OptDiagnostics},
    {"fail-on", required_argument, nullptr, OptFailOn},
    {"html", required_argument, nullptr, OptHtml},
    {"call-graph", required_argument, nullptr, OptCallGraph},
    {"project", required_argument, nullptr, OptProject},
    {nullptr, 0, nullptr, 0},
}};

// One word an option accepts, paired with the letter the Extras settings keep for it.
struct Choice {
    std::string_view name;
    char letter;
};

constexpr std::array<Choice, 4> Dialects = {{
    {"auto", DialectAuto}, {"dbase", DialectDbase}, {"clipper", DialectClipper}, {"foxpro", DialectFoxPro}}};
constexpr std::array<Choice, 2> Encodings = {{{"classic", EncodingClassic}, {"utf-8", EncodingUtf8}}};

// Scans the choices in order with an exact, case-sensitive comparison, so "--dialect=FoxPro" is
// rejected. On a miss, letter is left as it was.
template <size_t N>
bool choose(const std::array<Choice, N>& choices, std::string_view value, char& letter) {
    for (const Choice& c : choices)
        if (c.name == value) {
            letter = c.letter;
            return true;
        }
    return false;
}

bool isOneOf(std::span<const std::string_view> names, std::string_view value) {
    for (std::string_view n : names)
        if (n == value) return true;
    return false;
}

// Applies one option with its value; false when the value is not one it takes.
bool applyOption(int id, std::string_view value, RunExtensions& e) {
    // Each case checks the value and stores it in extensions. Help and version never arrive here,
    // because the caller handles them first.
    switch (id) {
    case OptDialect:
        return choose(Dialects, value, e.settings.dialect);
    case OptCodepage:
        // A source code page may be any listed page or the auto name, while the fallback below
        // accepts only the OEM pages.
        if (!isOneOf(codepageNames(), value) && value != AutoCodepageName) return false;
        Extras::setName(e.settings.codepage, value);
        return true;
    case OptCodepageFallback:
        if (!isOneOf(oemCodepageNames(), value)) return false;
        Extras::setName(e.settings.codepageFallback, value);
        return true;
    case OptOutputEncoding:
        return choose(Encodings, value, e.settings.outputEncoding);
    case OptDiagnostics:
        if (value != "gnu" && value != "sarif") return false;
        e.diagnostics = value;
        return true;
    case OptFailOn:
        if (value != "error" && value != "warning") return false;
        // Both accepted words assign the flag, so the last --fail-on given decides it:
        // "--fail-on=warning --fail-on=error" ends with false.
        e.failOnWarning = value == "warning";
        return true;
    // For html, call-graph and project the value is stored first, and only the result reports
    // whether it is acceptable. An empty value makes the whole parse end with Error.
    case OptHtml:
        e.htmlDirectory = value;
        return !value.empty();
    case OptCallGraph:
        e.callGraphFile = value;
        // The call-graph file name must have a format graphFormatOf recognises, or the option is
        // refused.
        return graphFormatOf(value) != GraphFormat::None;
    case OptProject:
        e.projectFile = value;
        return !value.empty();
    }
    return false;
}

// Gives the option's full table name even when the user typed only a unique prefix, so "--dial=x"
// is reported as "--dialect". It returns empty for an id that is not in the table.
std::string_view nameOf(int id) {
    for (const option& o : LongOptionTable)
        if (o.val == id) return o.name;
    return {};
}

}  // namespace

LongOptionsResult parseLongOptions(std::span<const std::string_view> arguments, RunExtensions& extensions) {
    // getopt_long wants argv: copies that live while it runs.
    std::vector<std::string> copies{"tarvo"};
    for (std::string_view a : arguments) copies.emplace_back(a);
    std::vector<char*> argv;
    // The pointers point into copies, which is complete by now and does not grow later, so they
    // stay valid for the whole scan.
    for (std::string& c : copies) argv.push_back(c.data());
    argv.push_back(nullptr);

    LongOptionsResult result;
    optind = 0;  // a fresh scan, also when called again
    opterr = 0;  // the message is ours, on one line
    // The count leaves out the terminating nullptr.
    const int argc = int(argv.size() - 1);
    for (;;) {
        // The index of the argument getopt_long is about to read, which lets an error quote the
        // argument as typed. optind is still 0 before the first call, which means index 1.
        const int before = optind == 0 ? 1 : optind;
        // '+' stops the scan at the first non-option, so FILE and WORD are left alone. The leading
        // ':' makes a missing value return ':' rather than '?'.
        const int id = getopt_long(argc, argv.data(), "+:", LongOptionTable.data(), nullptr);
        if (id == -1) break;
        const std::string given = before < argc ? copies[size_t(before)] : std::string();
        if (id == '?' || id == ':') {
            result.action = LongOptionAction::Error;
            result.error = id == ':' ? "option '" + given + "' requires a value"
                                     : "unrecognized option '" + given + "'";
            return result;
        }
        // The first --help or --version decides the action, but scanning goes on, so "--help
        // --bogus" still ends with Error.
        if (id == OptHelp || id == OptVersion) {
            if (result.action == LongOptionAction::Run)
                result.action = id == OptHelp ? LongOptionAction::Help : LongOptionAction::Version;
            continue;
        }
        // optarg is null for an option without a value, so an empty view is passed in its place.
        if (!applyOption(id, optarg ? optarg : "", extensions)) {
            result.action = LongOptionAction::Error;
            result.error = "invalid value '" + std::string(optarg ? optarg : "") + "' for --" +
                           std::string(nameOf(id));
            return result;
        }
    }
    // optind - 1 removes the program-name slot. A "--" that getopt_long stepped over is therefore
    // counted. For example, ["--dialect=dbase", "MAIN.PRG"] stops the scan at optind 2, which
    // gives consumed 1.
    result.consumed = size_t(optind - 1);
    return result;
}

std::string usageText() {
    return "Usage: tarvo [--OPTION[=VALUE]]... [FILE [WORD]]\n"
           "       tarvo C\n"
           "Try 'tarvo --help' for more information.\n";
}

// TARVO_VERSION is joined to the surrounding literals at compile time, so it must expand to a
// string literal.
std::string versionLine() { return "tarvo " TARVO_VERSION "\n"; }

std::string helpText() {
    // The usage lines up to "Try" become the head of the help text, so the two texts always show
    // the same syntax.
    return usageText().substr(0, usageText().find("Try")) +
           "Analyse a dBASE, Clipper, Harbour or FoxPro program: list it with flow\n"
           "diagrams, report structural errors and dead code, cross-reference its\n"
           "variables.\n"
           "\n"
           "  tarvo              the main menu (the file prompt starts with *.PRG)\n"
           "  tarvo FILE         the main menu with FILE as the input file\n"
           "  tarvo FILE WORD    command-line mode: one run with the options of WORD\n"
           "  tarvo C            the configuration program (saved into the program file)\n"
           "\n"
           "Letters of WORD (upper or lower case; each inverts its saved default):\n"
           "  D diagrams   L line numbers   C controls only   E errors only\n"
           "  X cross-reference   M follow modules (DO, SET PROCEDURE, SET FORMAT, MODULES)\n"
           "  W word fix-up   Y your reserved words (the file RESERVED)\n"
           "Output: S screen (standard output), P printer, F one program file per module,\n"
           "  O one print-style file. (NAME) names the output file, =PROC/ lists one\n"
           "  procedure, -10/ and +20/ give the first and last line.\n"
           "Example: tarvo MAIN.PRG XM lists MAIN.PRG and the modules it calls, with\n"
           "  cross-references, on standard output.\n"
           "\n"
           "Options (before FILE; each overrides the saved setting for one run):\n"
           "  --dialect=DIALECT         auto, dbase, clipper or foxpro: how the sources\n"
           "                            are read (factory: auto)\n"
           "  --codepage=PAGE           the code page of the sources: 437, 850, 852, 857,\n"
           "                            860, 861, 863, 865, 866, 1250, 1251, 1252, utf-8\n"
           "                            or auto (factory: 437)\n"
           "  --codepage-fallback=PAGE  the OEM page that auto takes (factory: 437)\n"
           "  --output-encoding=ENC     classic or utf-8: the encoding of F, O and P output\n"
           "  --diagnostics=FORMAT      gnu or sarif: findings on standard output instead\n"
           "                            of the listing\n"
           "  --fail-on=LEVEL           error or warning: what makes --diagnostics exit 1\n"
           "  --html=DIR                a static HTML report of the run in DIR\n"
           "  --call-graph=FILE         the call graph (.txt, .dot, .svg or .json)\n"
           "  --project=FILE            the project file that lists the modules\n"
           "  --help                    this text\n"
           "  --version                 the version\n"
           "  --                        the end of the options\n"
           "\n"
           "Exit status:\n"
           "  0    a run ended (whatever it found), or the menu was left\n"
           "  1    findings with --diagnostics; a settings save that failed (tarvo C)\n"
           "  2    a usage error (an output name that names no file too), or the menu\n"
           "       without a terminal of 80x25\n"
           "  11   the input file was not found\n"
           "  130  command-line mode stopped with Ctrl-C\n"
           "  N    the system's error number of a failed file or device (28 disk full,\n"
           "       6 printer not ready); 200-218 a fault report (see the man page)\n"
           "\n"
           "Environment:\n"
           "  TARVO_LPT1, TARVO_LPT2, TARVO_LPT3  the printer ports: a file or device to\n"
           "                            append to, or |COMMAND to pipe to; one job a run\n"
           "  NO_COLOR                  no colours in the listing or the menu\n"
           "  TERM                      the terminal type; the menu needs one that can\n"
           "                            place the cursor\n"
           "  TARVO_CLOCK               a fixed date and time for the page headings\n"
           "                            (YYYY-MM-DD HH:MM:SS)\n"
           "\n"
           "See tarvo(1) for the menu keys, the settings and the files.\n";
}

}  // namespace tarvo
