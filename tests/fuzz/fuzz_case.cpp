// Running and checking one fuzz case (see fuzz_case.h).
#include "fuzz/fuzz_case.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <variant>

#include "config/settings.h"
#include "engine/user_reserved.h"
#include "output/file_names.h"
#include "platform/keyboard_script.h"
#include "platform/screen_grid.h"
#include "platform/utf8.h"
#include "run/analysis_run.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace fs = std::filesystem;

namespace tarvo::fuzz {

namespace {

// A key code of 0 is the first half of an extended key. The code after it is read as its second
// half, not as an answer to a prompt.
constexpr int KeyExtendedPrefix = 0;

using InputFiles = std::map<std::string, SourceFile>;  // upper-cased relative name -> the file as written

// Keys from the script are pressed only after a number of polls, so prompts
// come up in the middle of a run. Like a user, it notes which prompts it
// answered with a key that stops the run.
class FuzzKeyboard : public ScriptKeyboard {
public:
    // delay is the number of polls that report no key before the script is consulted.
    FuzzKeyboard(const GridScreen& screen, int delay) : screen_(screen), delay_(delay) {}

    // Each poll uses up one unit of delay. Only at zero is the script asked. announced_ remembers
    // that this poll reported a key, so the next readKey knows the program was polling rather than
    // waiting at a prompt.
    bool keyPressed() override {
        if (delay_ > 0) --delay_;
        announced_ = delay_ == 0 && ScriptKeyboard::keyPressed();
        return announced_;
    }
    // A read counts as answering a prompt only when no poll announced the key and it is not the
    // second half of an extended key. The prompt is the screen row under the cursor: window top +
    // whereY − 1, both being 1-based.
    int readKey() override {
        const bool waiting = !announced_ && !extendedPending_;
        std::string prompt;
        if (waiting) {
            const TextWindow w = screen_.window();
            prompt = screen_.rowText(w.top + screen_.whereY() - 1);
        }
        announced_ = false;
        const int key = ScriptKeyboard::readKey();
        // A 0 sets extendedPending_ for exactly one read. A second 0 clears it, so the pair 0, 0
        // forms one extended key.
        extendedPending_ = key == KeyExtendedPrefix && !extendedPending_;
        // The quit guard makes onQuit run only for the first answer that stops the run, so the
        // recorded QuitPoint is where the stop happened.
        if (waiting && key != KeyExtendedPrefix && !quit && stopsRun(prompt, upperChar(char(key)))) {
            quit = true;
            if (onQuit) onQuit();
        }
        return key;
    }

    bool quit = false;              // a prompt was answered so that the run stops
    std::function<void()> onQuit;  // notes where the run was then

private:
    // The checks run in order. An end-of-analysis prompt never stops the run. A disk or printer
    // error stops it for any key. "Abort processing?" stops on Y or Q, and "Q to quit" on Q or
    // Esc. Keys arrive upper-cased, so 'q' counts too.
    static bool stopsRun(const std::string& prompt, char key) {
        const auto has = [&prompt](const char* text) { return prompt.find(text) != std::string::npos; };
        if (has("[END OF ANALYSIS]")) return false;
        if (has("DISK ERROR") || has("PRINTER NOT READY")) return true;
        if (has("Abort processing?")) return key == 'Y' || key == 'Q';
        if (has("Q to quit")) return key == 'Q' || key == char(KeyEsc);
        return false;
    }

    const GridScreen& screen_;
    int delay_;
    bool announced_ = false;
    bool extendedPending_ = false;
};

using Member = std::variant<char CaseSettings::*, int CaseSettings::*, bool CaseSettings::*,
                            std::string CaseSettings::*>;
struct Field {
    const char* name;
    Member member;
};

// writeSettings and readSettings both walk this table. A member listed here is saved and restored
// under its name, and a member left out stays at its default after a reload.
const Field Fields[] = {
    {"destination", &CaseSettings::destination}, {"output", &CaseSettings::outputFileName},
    {"switches", &CaseSettings::switches},       {"first", &CaseSettings::firstLine},
    {"last", &CaseSettings::lastLine},           {"procedure", &CaseSettings::procedure},
    {"interactive", &CaseSettings::interactive}, {"subdirectory", &CaseSettings::inSubdirectory},
    {"printerFile", &CaseSettings::printerFile}, {"keys", &CaseSettings::keys},
    {"keyDelay", &CaseSettings::keyDelay},       {"rerun", &CaseSettings::rerun},
    {"stopsInModule", &CaseSettings::stopsInModule},
    {"graphic", &CaseSettings::graphic},
    {"truncate", &CaseSettings::truncate},       {"renumber", &CaseSettings::renumber},
    {"clipper", &CaseSettings::clipper},         {"indent", &CaseSettings::indent},
    {"fileWidth", &CaseSettings::fileWidth},     {"screenColumns", &CaseSettings::screenColumns},
    {"screenLines", &CaseSettings::screenLines}, {"printerWidth", &CaseSettings::printerWidth},
    {"leftMargin", &CaseSettings::leftMargin},   {"pageLines", &CaseSettings::pageLines},
    {"moduleExtension", &CaseSettings::moduleExtension}, {"listingExtension", &CaseSettings::listingExtension},
    {"xrefExtension", &CaseSettings::xrefExtension},
    {"reservedCase", &CaseSettings::reservedCase}, {"variableCase", &CaseSettings::variableCase},
    {"heading", &CaseSettings::heading},
    {"codepage", &CaseSettings::codepage},       {"utf8Output", &CaseSettings::utf8Output},
};

// Printable ASCII other than '%' is kept. Every other byte, including the blank, becomes '%' with
// two upper-case hex digits: a blank gives %20 and '%' gives %25. Values therefore hold no blanks
// or line ends, and unescape reverses the mapping.
std::string escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code > ' ' && code < 127 && c != '%') {
            out += c;
        } else {
            // Four bytes hold '%', the two digits and snprintf's terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", code);
            out += hex;
        }
    }
    return out;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' is decoded only when two characters follow it. A '%' in either of the last two
        // places is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    // Parent directories are made first so that names under src/ can be written.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The settings records as the case wants them, on top of the factory values.
void applySettings(const CaseSettings& c) {
    OptionDefaults& o = options();
    // Every switch field is assigned, so a letter absent from switches turns its option off rather
    // than leaving the factory value.
    const auto on = [&c](char letter) -> uint8_t { return c.switches.find(letter) != std::string::npos; };
    o.destination = c.destination;
    o.diagramming = on('D');
    o.commentCondition = on('&');
    o.suppressComments = on('*');
    o.lineNumbers = on('L');
    o.controlsOnly = on('C');
    o.crossReference = on('X');
    o.errorsOnly = on('E');
    o.modules = on('M');
    o.wordFixup = on('W');
    o.nonStopScroll = on('N');
    o.yourReservedWords = on('Y');
    o.outputFileName.assign(c.outputFileName);
    o.procedureToDisplay.assign(c.procedure);
    o.firstLine = int16_t(c.firstLine);
    o.lastLine = int16_t(c.lastLine);

    Setup& st = setup();
    st.stripPath = 1;  // called modules are looked for beside the program, never elsewhere
    st.graphicDiagrams = c.graphic;
    st.truncateLongLines = c.truncate;
    st.newNumberForContinuation = c.renumber;
    st.clipperDialect = c.clipper;
    setIndentCount(c.indent);
    st.fileWidth = int16_t(c.fileWidth);
    st.screenColumns = int16_t(c.screenColumns);
    st.screenLines = int16_t(c.screenLines);
    st.printerWidth = int16_t(c.printerWidth);
    st.leftMargin = int16_t(c.leftMargin);
    st.printerPageLines = int16_t(c.pageLines);
    st.moduleExtension.assign(c.moduleExtension);
    st.programFileExtension.assign(c.listingExtension);
    st.xrefExtension.assign(c.xrefExtension);
    st.reservedWordCase = c.reservedCase;
    st.variableCase = c.variableCase;
    st.reportHeading.assign(c.heading);
}

CaseSettings randomSettings(Rng& rng) {
    CaseSettings c;
    // The list makes S, F and O each two chances in seven and P one.
    c.destination = rng.pick(std::vector<char>{'S', 'S', 'F', 'F', 'O', 'O', 'P'});
    switch (c.destination) {
    case 'F': c.outputFileName = rng.oneIn(4) ? "ALL.LST" : "*.FLO"; break;
    case 'O': c.outputFileName = rng.oneIn(4) ? "*.PRN" : "MAIN.PRN"; break;
    case 'P': c.printerFile = !rng.oneIn(4); break;
    default: break;
    }
    // E, C and * are each chosen one time in four, and every other letter one time in two.
    for (char letter : std::string("D&*LCXEMWNY"))
        if (rng.oneIn(letter == 'E' || letter == 'C' || letter == '*' ? 4 : 2)) c.switches += letter;
    if (rng.oneIn(6)) {
        // Ranges appear in one case of six and include -5, 0, 32767 and a last line below the
        // first, so the range edge cases are reached.
        c.firstLine = rng.pick(std::vector<int>{-5, 0, 1, 2, 10, 100, 32767});
        c.lastLine = rng.pick(std::vector<int>{0, 1, 5, 10, 200, -1});
    }
    if (rng.oneIn(8)) c.procedure = rng.oneIn(4) ? "p5" : rng.pick(SourceGenerator::sectionNames());
    c.interactive = rng.oneIn(3);
    c.inSubdirectory = rng.oneIn(5);
    // One case in three gets 1 to 6 script keys, pressed after up to 3999 polls. Only cases
    // without keys may rerun, and never with destination P.
    if (rng.oneIn(3)) {
        for (int n = rng.between(1, 6); n > 0; --n)
            c.keys += rng.pick(std::vector<char>{' ', 'N', 'Q', 'Y', 'x', char(KeyEsc), char(KeyEsc), '\r', '\0'});
        c.keyDelay = rng.below(4000);
    } else {
        c.rerun = c.destination != 'P' && rng.oneIn(6);
    }
    if (rng.oneIn(3)) {
        c.graphic = rng.oneIn(2);
        c.truncate = rng.oneIn(2);
        c.renumber = rng.oneIn(2);
        c.clipper = rng.oneIn(3);
        c.indent = rng.between(0, 9);
        // The layout picks include 0, 1 and 999, beyond the usual sizes.
        c.fileWidth = rng.pick(std::vector<int>{255, 80, 132, 60, 40, 20, 12, 5, 1, 0, 999});
        c.screenColumns = rng.pick(std::vector<int>{80, 40, 132, 20, 10, 1, 0, 255, 999});
        c.screenLines = rng.pick(std::vector<int>{25, 50, 10, 5, 4, 3, 1, 0, 99});
        c.printerWidth = rng.pick(std::vector<int>{80, 132, 40, 20, 10, 0, 255, 999});
        c.leftMargin = rng.pick(std::vector<int>{0, 5, 10, 40, 99});
        c.pageLines = rng.pick(std::vector<int>{63, 20, 10, 5, 3, 2, 1, 0, 999});
        if (rng.oneIn(3)) {
            c.moduleExtension = rng.pick(std::vector<std::string>{"PRG", "prg", "", "FMT", "P"});
            c.listingExtension = rng.pick(std::vector<std::string>{"FLO", "PRG", "FMT", "", "XRF", "X"});
            c.xrefExtension = rng.pick(std::vector<std::string>{"XRF", "PRG", "FLO", ""});
        }
        c.reservedCase = rng.pick(std::vector<char>{'L', 'N', 'P', 'S', 'U', 'x'});
        c.variableCase = rng.pick(std::vector<char>{'L', 'N', 'P', 'S', 'U', 'x'});
        if (rng.oneIn(2)) {
            static const std::vector<std::string> pieces = {"\\", "&V", "&S", "&P", "&M", "&D", "&T", "&", "&&",
                                                            "Page ", "x", "                    ", "&Z"};
            c.heading.clear();
            for (int n = rng.between(0, 20); n > 0; --n) c.heading += rng.pick(pieces);
        }
    }
    if (rng.oneIn(3)) {
        c.codepage = rng.pick(std::vector<std::string>{"850", "866", "1252", "utf-8", "utf-8", "auto"});
        c.utf8Output = rng.oneIn(2);
    }
    return c;
}

// Walks the bytes with nextUtf8 and fails at the first malformed sequence. An empty string passes.
bool wellFormedUtf8(const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Char c = nextUtf8(bytes, at);
        if (!c.wellFormed) return false;
        at += c.length;
    }
    return true;
}

// The output files in directory: relative name -> bytes.
std::map<std::string, std::string> outputFiles(const std::string& directory, const InputFiles& inputs) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), directory).string();
        // FUZZCASE and any file whose upper-cased name matches an input are left out. Sources,
        // RESERVED and MODULES are therefore never taken as output.
        if (name != CaseFileName && !inputs.count(UpperCase(name))) files[name] = readBytes(entry.path());
    }
    return files;
}

// Where two sets of output files first differ, for the report.
std::string firstDifference(const std::map<std::string, std::string>& a,
                            const std::map<std::string, std::string>& b) {
    // First, a's files are sought in b. The excerpt shows up to 80 bytes of each side from 40
    // bytes before the first mismatch: offset 100 shows bytes 60–139, and offset 10 starts at 0. A
    // second pass reports names found only in b. Equal sets give "".
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        if (other == b.end()) return name + " is missing";
        if (other->second == bytes) continue;
        const auto at = std::mismatch(bytes.begin(), bytes.end(), other->second.begin(), other->second.end());
        const std::size_t offset = std::size_t(at.first - bytes.begin());
        const std::size_t from = offset < 40 ? 0 : offset - 40;
        return name + " differs at byte " + std::to_string(offset) + ": \"" + escape(bytes.substr(from, 80)) +
               "\" then \"" + escape(other->second.substr(from, 80)) + "\"";
    }
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) return name + " is new";
    return "";
}

// Every line of an output file ends with CR LF, and CR and LF come only so.
bool wellFormedLineEnds(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A CR must be followed by an LF, and an LF preceded by a CR. A CR as the last byte fails,
        // and so does an LF at byte 0.
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
    }
    return true;
}

// Where a run was when the user stopped it.
struct QuitPoint {
    bool quit = false;
    bool inModule = false;   // a module's source was being read
    int module = 0;          // ModuleIndex then
    bool afterPass = false;  // the global cross-reference or the contents were being written
};

QuitPoint quitPoint(const Session& s) {
    const std::string_view listing = s.output.listingName;
    // inModule comes from the source file being open. afterPass is true when the listing name ends
    // in .GBL or .TOC.
    return {true, s.line.Source.isOpen(), s.modules.ModuleIndex,
            listing.ends_with(".GBL") || listing.ends_with(".TOC")};
}

// The files a per-module run leaves: a listing for each module it finished,
// none for the module it was stopped in or the modules after it.
void checkModuleFiles(const Session& s, const QuitPoint& stop, const InputFiles& inputs,
                      std::vector<std::string>& problems) {
    const ModuleState& m = s.modules;
    std::map<std::string, int> uses;  // listing name (upper case) -> modules that give it
    std::vector<std::string> names;
    for (int n = 1; n <= m.ModuleCount; ++n) {
        // Each module's listing name is derived from its entry with the program file extension.
        // uses counts how many modules share each name, ignoring case.
        names.push_back(derivedFileName(m.entry(n), setup().programFileExtension.view()));
        ++uses[UpperCase(names.back())];
    }
    for (int n = 1; n <= m.ModuleCount; ++n) {
        const std::string& listing = names[std::size_t(n - 1)];
        // A name that two modules give, or that an input file holds, is skipped: the check could
        // not tell which file is whose.
        if (uses[UpperCase(listing)] != 1 || inputs.count(UpperCase(listing))) continue;
        // A module is finished when there was no quit, when the quit came after the pass, or when
        // the module came before the one stopped in. The stopped module also counts once its
        // source was closed. A quit in module 3 with its source open expects listings for 1 and 2
        // only.
        const bool finished = !stop.quit || stop.afterPass || n < stop.module || (n == stop.module && !stop.inModule);
        // A module whose source does not exist is expected to leave no listing, even when
        // finished.
        const bool expected = finished && FileExists(m.entry(n));
        if (FileExists(listing) != expected)
            problems.push_back("module " + std::to_string(n) + " (" + std::string(m.entry(n)) + "): listing " +
                               listing + (expected ? " missing" : " left behind") +
                               (stop.quit ? " after a quit in module " + std::to_string(stop.module) : ""));
    }
}

// Empties directory and writes the case into it: the sources (in src/ when
// the case says so), FUZZCASE, and the environment of the run.
InputFiles writeCase(const FuzzCase& fuzzCase, const std::string& directory) {
    const CaseSettings& c = fuzzCase.settings;
    // The directory is emptied first, so files from an earlier case cannot be counted as this
    // case's outputs.
    for (const auto& entry : fs::directory_iterator(directory)) fs::remove_all(entry.path());
    InputFiles inputs;
    for (const SourceFile& file : fuzzCase.files) {
        // RESERVED and MODULES are read from the current directory.
        const bool here = file.name == "RESERVED" || file.name == "MODULES";
        // RESERVED and MODULES always go at the top. Every other file goes under src/ when
        // inSubdirectory is set. inputs is keyed by the upper-cased relative name.
        const std::string name = (here || !c.inSubdirectory ? "" : "src/") + file.name;
        writeBytes(fs::path(directory) / name, file.bytes);
        inputs[UpperCase(name)] = {name, file.bytes};
    }
    writeBytes(fs::path(directory) / CaseFileName, writeSettings(c));
    // The fixed clock also keeps the headings of a rerun equal to the first run's, which the byte
    // comparison needs.
    setenv("TARVO_CLOCK", "1990-03-07 14:05:00", 1);  // headings show the date and time
    // With printerFile set, printer output goes to LPT1.OUT in the case directory. Otherwise the
    // variable is removed, so no earlier case's setting remains.
    if (c.printerFile) setenv("TARVO_LPT1", (fs::path(directory) / "LPT1.OUT").c_str(), 1);
    else unsetenv("TARVO_LPT1");
    return inputs;
}

// The analysis run of the case, as the program entry would start it, and
// the checks that need its session.
void runAndCheck(const CaseSettings& c, const std::string& directory, const InputFiles& inputs, CaseResult& result) {
    std::vector<std::string>& problems = result.problems;
    GridScreen screen;
    FuzzKeyboard keyboard(screen, c.keyDelay);
    keyboard.push(c.keys);
    Session s(screen, keyboard);
    QuitPoint stop;
    // The lambda captures stop and s by reference. Both live until runAndCheck returns, after
    // every key has been read.
    keyboard.onQuit = [&] { stop = quitPoint(s); };
    s.run.CommandLineMode = !c.interactive;
    Extras::setName(s.run.extensions.settings.codepage, c.codepage);
    s.run.extensions.settings.outputEncoding = c.utf8Output ? EncodingUtf8 : EncodingClassic;
    s.run.InputFileName = c.inSubdirectory ? "src/MAIN.PRG" : "MAIN.PRG";
    // SourceDirectory is the directory part of the input name: "src/" or empty.
    s.run.SourceDirectory = std::string(DirectoryPart(s.run.InputFileName));
    checkUserReservedFile(s);
    if (s.reserved.UserReservedFound) loadUserReservedWords(s);
    applySettings(c);  // the RESERVED check may have switched Y on
    analysisRun(s);
    // The run refuses to write over a module's own source: it stops there
    // as at a quit, and that module gets no files.
    if (!stop.quit && s.output.writeError != 0) stop = {true, true, s.modules.ModuleIndex, false};
    result.quit = stop.quit;

    const TextWindow w = screen.window();
    // whereX may be one past the window's last column, up to width + 1. whereY must lie within the
    // window's height.
    if (screen.whereX() < 1 || screen.whereX() > w.right - w.left + 2 || screen.whereY() < 1 ||
        screen.whereY() > w.bottom - w.top + 1)
        problems.push_back("cursor outside the window");
    const bool files = c.destination == 'F' || c.destination == 'O';
    // The file checks apply only to F and O. Per-module listings are checked unless SingleOutput
    // is set.
    if (files && !s.run.SingleOutput) checkModuleFiles(s, stop, inputs, problems);
    // With a single output, that file must be absent after a quit inside a module and present
    // otherwise. A name matching an input is skipped.
    if (files && s.run.SingleOutput && !inputs.count(UpperCase(c.outputFileName)) &&
        FileExists(c.outputFileName) == stop.inModule)
        problems.push_back("output file " + c.outputFileName + (stop.inModule ? " left behind after a quit" : " missing"));
    // A stopsInModule of 0 asks nothing. Otherwise the keys must have stopped the run inside that
    // module.
    if (c.stopsInModule != 0 && !(stop.quit && stop.inModule && stop.module == c.stopsInModule))
        problems.push_back("the keys did not stop the run in module " + std::to_string(c.stopsInModule));

    // The rerun takes a snapshot of the first run's outputs, reapplies the settings and runs the
    // same session again. Any change in names or bytes is reported with its first difference.
    if (c.rerun) {
        const std::map<std::string, std::string> first = outputFiles(directory, inputs);
        applySettings(c);  // a structure error switches the & option off for later runs
        analysisRun(s);
        const std::map<std::string, std::string> second = outputFiles(directory, inputs);
        if (second != first) problems.push_back("a second run wrote other files: " + firstDifference(first, second));
    }
}

}  // namespace

// The settings are drawn before the program, so both come from one Rng sequence in a fixed order.
FuzzCase randomCase(Rng& rng, const SourceGenerator& generator) {
    FuzzCase c;
    c.settings = randomSettings(rng);
    c.files = generator.program(rng);
    return c;
}

// Writes one line per Field in table order, as name=value. Strings and chars are escaped, and ints
// and bools are written as decimal numbers.
std::string writeSettings(const CaseSettings& settings) {
    std::string text;
    for (const Field& field : Fields) {
        text += field.name;
        text += '=';
        std::visit(
            [&](auto member) {
                const auto& value = settings.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) text += escape(value);
                else if constexpr (std::is_same_v<T, char>) text += escape(std::string_view(&value, 1));
                else text += std::to_string(int(value));
            },
            field.member);
        text += '\n';
    }
    return text;
}

// Lines without '=' and unknown names are skipped. Names that are absent keep CaseSettings'
// defaults. An empty char value becomes a blank. Numbers are read with atoi, so text that is not a
// number gives 0.
CaseSettings readSettings(const std::string& text) {
    CaseSettings settings;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = line.substr(0, eq);
        const std::string value = unescape(line.substr(eq + 1));
        for (const Field& field : Fields) {
            if (name != field.name) continue;
            std::visit(
                [&](auto member) {
                    auto& target = settings.*member;
                    using T = std::decay_t<decltype(target)>;
                    if constexpr (std::is_same_v<T, std::string>) target = value;
                    else if constexpr (std::is_same_v<T, char>) target = value.empty() ? ' ' : value[0];
                    else target = T(std::atoi(value.c_str()));
                },
                field.member);
        }
    }
    return settings;
}

// Paths are sorted so the file order is the same on every load. Names stay relative, so files
// under src/ keep that prefix, and FUZZCASE becomes the settings rather than a file.
FuzzCase loadCase(const std::string& directory) {
    FuzzCase c;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        const std::string name = fs::relative(path, directory).string();
        if (name == CaseFileName) c.settings = readSettings(readBytes(path));
        else c.files.push_back({name, readBytes(path)});
    }
    return c;
}

// The global options and setup are saved before the run and restored after it, so one case cannot
// change the next. The run happens inside the case directory, because RESERVED, MODULES and the
// relative names are resolved there.
CaseResult runCase(const FuzzCase& fuzzCase, const std::string& directory) {
    const OptionDefaults savedOptions = options();
    const Setup savedSetup = setup();
    const InputFiles inputs = writeCase(fuzzCase, directory);
    CaseResult result;

    const fs::path before = fs::current_path();
    fs::current_path(directory);
    applySettings(fuzzCase.settings);
    runAndCheck(fuzzCase.settings, directory, inputs, result);
    // The directory, the printer variable, the options and the setup are restored before the file
    // checks, which use paths rooted at directory.
    fs::current_path(before);
    unsetenv("TARVO_LPT1");
    options() = savedOptions;
    setup() = savedSetup;

    // Every output needs CR LF line ends and, with utf8Output, well-formed UTF-8. A name starting
    // with '.' means an unfinished temporary file was left.
    for (const auto& [name, bytes] : outputFiles(directory, inputs)) {
        if (!wellFormedLineEnds(bytes))
            result.problems.push_back("output file " + name + " has a line end other than CR LF");
        if (fuzzCase.settings.utf8Output && !wellFormedUtf8(bytes))
            result.problems.push_back("output file " + name + " is not well-formed UTF-8");
        // Outputs have hidden temporary names only while they are unfinished.
        if (fs::path(name).filename().string().starts_with('.'))
            result.problems.push_back("hidden file " + name + " left behind");
    }
    // Each input must still exist with its bytes unchanged, since a run must not remove or
    // overwrite its sources.
    for (const auto& [key, file] : inputs) {
        const fs::path path = fs::path(directory) / file.name;
        if (!fs::exists(path)) result.problems.push_back("input file " + file.name + " was removed");
        else if (readBytes(path) != file.bytes) result.problems.push_back("input file " + file.name + " was changed");
    }
    return result;
}

}  // namespace tarvo::fuzz
