// Reading project files (see project_files.h).
#include "modules/project_files.h"

#include <algorithm>
#include <cerrno>

#include "config/settings.h"
#include "modules/discovery.h"
#include "output/run_files.h"
#include "output/writer.h"
#include "platform/host_files.h"
#include "platform/program.h"
#include "platform/text_input.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// Nested .hbm files deeper than this are a loop or a mistake.
constexpr int MaxIncludeDepth = 8;

// Only the file-name part is searched, so a dot in a directory never counts: "..\V1.2\MAIN" gives
// an empty extension and "MAIN.OBJ" gives "OBJ".
std::string_view extensionOf(std::string_view name) {
    const std::string_view file = FileNamePart(name);
    const std::size_t dot = file.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : file.substr(dot + 1);
}

// The line up to its first comment mark.
std::string_view withoutComment(std::string_view line,
                                std::initializer_list<std::string_view> commentMarks) {
    // Each mark in turn cuts the line at its first occurrence, so whichever mark comes earliest
    // decides where the line ends.
    for (std::string_view mark : commentMarks)
        if (const std::size_t at = line.find(mark); at != std::string_view::npos)
            line = line.substr(0, at);
    return line;
}

// The words of a line between blanks and separators.
std::vector<std::string_view> wordsOf(std::string_view line, std::string_view separators) {
    // Bytes up to 32 (blanks, tabs, carriage returns) and the given separators both split words,
    // and runs of them never give an empty word: "a.obj, ,b" with "," gives "a.obj" and "b".
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (uint8_t(line[i]) <= 32 || separators.find(line[i]) != std::string_view::npos) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && uint8_t(line[end]) > 32 &&
               separators.find(line[end]) == std::string_view::npos)
            ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// A final newline yields no extra empty line, and text after the last newline is passed even
// without one.
template <class Each>
void eachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        each(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// The linkers' command words that end a FILE list.
bool isLinkCommand(std::string_view word) {
    static const std::string_view Commands[] = {
        "LIB",     "LIBRARY",  "OUT",    "OUTPUT",  "MAP",     "SEARCH", "MODULE",  "BEGINAREA",
        "ENDAREA", "ALLOCATE", "DEFINE", "EXCLUDE", "VERBOSE", "PLL",    "PRELINK", "INCREMENTAL"};
    const std::string upper = UpperCase(word);
    for (std::string_view c : Commands)
        if (upper == c) return true;
    return upper.starts_with("BLINKER");  // BLINKER EXECUTABLE ..., BLINKER OVERLAY ...
}

// Object files after FILE or FI, up to a command word; a list whose line
// ends in a comma goes on in the next line.
class LinkFiles {
   public:
    // Whether a FILE list is open carries across calls: FILE or FI opens it anywhere in the line,
    // a command word closes it, and any other word while it is open becomes an object entry with
    // ".OBJ" removed, so "FI main.obj, util" gives "main" and "util".
    void line(const std::vector<std::string_view>& words, bool continues,
              std::vector<ProjectEntry>& out) {
        for (std::string_view w : words) {
            if (equalsUpper(w, "FILE") || equalsUpper(w, "FI")) {
                inList_ = true;
            } else if (isLinkCommand(w)) {
                inList_ = false;
            } else if (inList_) {
                std::string_view name = w;
                if (equalsUpper(extensionOf(name), "OBJ")) name.remove_suffix(4);
                out.push_back({std::string(name), ProjectEntry::Role::ObjectFile});
            }
        }
        // The list goes on into the next line only when this one ends in a comma: after "FILE a,
        // b," the line "c" still adds c, after "FILE a" it does not.
        inList_ = inList_ && continues;
    }

   private:
    bool inList_ = false;
};

bool endsWithComma(std::string_view line) {
    line = Trim(line);
    return !line.empty() && line.back() == ',';
}

void compileList(std::string_view text, std::vector<ProjectEntry>& out) {
    eachLine(text, [&](std::string_view line) {
        const std::vector<std::string_view> words = wordsOf(line, "");
        // Only the first word of a line names a source; option lines starting with '/' or '-', and
        // words after the name, are ignored.
        if (words.empty() || words.front().starts_with('/') || words.front().starts_with('-'))
            return;
        out.push_back({std::string(words.front()), ProjectEntry::Role::Source});
    });
}

void linkScript(std::string_view text, std::vector<ProjectEntry>& out) {
    LinkFiles files;
    eachLine(text, [&](std::string_view line) {
        line = withoutComment(line, {"#"});
        files.line(wordsOf(line, ","), endsWithComma(line), out);
    });
}

void makeFile(std::string_view text, std::vector<ProjectEntry>& out) {
    LinkFiles files;
    eachLine(text, [&](std::string_view line) {
        line = withoutComment(line, {"//", "#"});
        // The extra separators split rules such as "main.obj: main.prg" into their targets and
        // dependencies.
        const std::vector<std::string_view> words = wordsOf(line, ",:()=");
        // A bare ".PRG", as in an inference rule, is skipped. The same words then feed the
        // link-command reader, so one line can give both sources and object files.
        for (std::string_view w : words)
            if (equalsUpper(extensionOf(w), "PRG") && FileNamePart(w).size() > 4)
                out.push_back({std::string(w), ProjectEntry::Role::Source});
        files.line(words, endsWithComma(line), out);
    });
}

void hbmk(std::string_view text, std::vector<ProjectEntry>& out) {
    eachLine(text, [&](std::string_view line) {
        for (std::string_view w : wordsOf(withoutComment(line, {"#"}), "\"")) {
            if (w.starts_with('{'))
                w.remove_prefix(std::min(w.size(), w.find('}') + 1));  // a platform filter
            if (w.empty() || w.starts_with('-') || w.find('$') != std::string_view::npos) continue;
            if (w.starts_with('@')) {
                out.push_back({std::string(w.substr(1)), ProjectEntry::Role::Include});
                continue;
            }
            // Names with .hbm or .hbp become includes, names with no extension or .prg become
            // sources, and any other extension is dropped.
            const std::string extension = UpperCase(extensionOf(w));
            if (extension == "HBM" || extension == "HBP")
                out.push_back({std::string(w), ProjectEntry::Role::Include});
            else if (extension.empty() || extension == "PRG")
                out.push_back({std::string(w), ProjectEntry::Role::Source});
        }
    });
}

// Every line gets a '\n' after it. On an open failure the text is empty and error holds the host
// error; a read failure is reported through error after the partial text.
std::string readText(std::string_view name, int& error) {
    TextInput input;
    error = input.open(name);
    std::string text;
    if (error != 0) return text;
    std::string_view line;
    while (input.readLine(line)) text.append(line).push_back('\n');
    error = input.error();
    input.close();
    return text;
}

std::string withExtension(std::string_view name) {
    std::string file(name);
    if (extensionOf(file).empty()) file.append(".").append(setup().moduleExtension.view());
    return file;
}

// The module files of a project file, in order: wildcards expanded, object
// files turned into their existing sources, includes read in place.
void collectModules(std::string_view projectFile, int depth, std::vector<std::string>& modules) {
    int error = 0;
    const std::string text = readText(projectFile, error);
    if (error != 0) return;
    const std::string directory(DirectoryPart(projectFile));
    for (const ProjectEntry& entry : projectEntries(projectKindOf(projectFile), text)) {
        // Entry names are relative to the project file's directory; DirectoryPart keeps its
        // trailing separator, so plain concatenation gives the path.
        const std::string path = directory + entry.name;
        switch (entry.role) {
            case ProjectEntry::Role::Include:
                // The depth cap stops includes that refer back to each other; an include without
                // an extension (the @name form) is read as a .hbm file.
                if (depth < MaxIncludeDepth)
                    collectModules(extensionOf(path).empty() ? path + ".hbm" : path, depth + 1,
                                   modules);
                break;
            case ProjectEntry::Role::ObjectFile:
                // An object file counts only through its source: "util" with the module extension,
                // added when that file exists and dropped otherwise.
                if (FileExists(withExtension(path))) modules.push_back(withExtension(path));
                break;
            case ProjectEntry::Role::Source:
                // A plain source name is kept whether or not it exists; a name with '*' or '?'
                // becomes the files found, each with the pattern's directory.
                if (path.find_first_of("*?") == std::string::npos) {
                    modules.push_back(withExtension(path));
                    break;
                }
                for (const DirEntry& found : findFiles(path, 0))
                    modules.push_back(std::string(DirectoryPart(path)) + found.name);
                break;
        }
    }
}

std::string baseName(std::string_view path) {
    const std::string_view file = FileNamePart(path);
    // The upper-cased file name up to its last dot, so "C:\APP\Main.prg" and "MAIN" both give
    // "MAIN".
    return UpperCase(file.substr(0, file.rfind('.')));
}

void addProjectModules(Session& s, const std::string& projectFile,
                       const std::vector<std::string>& modules) {
    // addFoundModule drops modules already in the table, so overlapping project files add each
    // module once.
    s.modules.projectFiles.push_back(projectFile);
    noteFileToRead(s, projectFile);  // read during the pass, by the auto reading
    for (const std::string& module : modules) addFoundModule(s, module);
}

}  // namespace

ProjectKind projectKindOf(std::string_view fileName) {
    const std::string extension = UpperCase(extensionOf(fileName));
    if (extension == "CLP") return ProjectKind::CompileList;
    if (extension == "RMK") return ProjectKind::MakeFile;
    if (extension == "LNK") return ProjectKind::LinkScript;
    if (extension == "HBP" || extension == "HBM") return ProjectKind::Hbmk;
    if (extension == "PJX") return ProjectKind::FoxProTable;
    return ProjectKind::None;
}

std::vector<ProjectEntry> projectEntries(ProjectKind kind, std::string_view text) {
    std::vector<ProjectEntry> entries;
    switch (kind) {
        case ProjectKind::CompileList:
            compileList(text, entries);
            break;
        case ProjectKind::MakeFile:
            makeFile(text, entries);
            break;
        case ProjectKind::LinkScript:
            linkScript(text, entries);
            break;
        case ProjectKind::Hbmk:
            hbmk(text, entries);
            break;
        case ProjectKind::FoxProTable:
        case ProjectKind::None:
            break;
    }
    return entries;
}

void loadProjectFiles(Session& s) {
    if (!options().modules) return;
    const char dialect = s.run.extensions.settings.dialect;
    // The files beside the main program are read before the one --project names, so their modules
    // come first.
    if (dialect == DialectClipper || dialect == DialectFoxPro) loadProjectFilesBeside(s);
    const std::string& named = s.run.extensions.projectFile;
    if (named.empty()) return;
    // ENOENT in writeError is the exit code a command-line run ends with.
    if (!FileExists(named)) {
        writeAt(s, s.screen.whereX(), s.screen.whereY(), setup().errorColor,
                "Project file " + named + " not found", true);
        s.output.writeError = ENOENT;
        return;
    }
    std::vector<std::string> modules;
    collectModules(named, 0, modules);
    addProjectModules(s, named, modules);
}

void loadProjectFilesBeside(Session& s) {
    if (!options().modules) return;
    const std::string main = baseName(s.run.InputFileName);
    for (std::string_view pattern : {"*.CLP", "*.RMK", "*.LNK", "*.HBP", "*.HBM"}) {
        for (const DirEntry& found : findFiles(s.run.SourceDirectory + std::string(pattern), 0)) {
            const std::string projectFile = s.run.SourceDirectory + found.name;
            std::vector<std::string> modules;
            collectModules(projectFile, 0, modules);
            // A project file joins only when one of its modules has the main program's base name;
            // the break adds the file once, at its first match.
            for (const std::string& module : modules)
                if (baseName(module) == main) {
                    addProjectModules(s, projectFile, modules);
                    break;
                }
        }
    }
}

}  // namespace tarvo
