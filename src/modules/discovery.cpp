// Module discovery. Called modules are taken from DO, SET PROCEDURE TO and SET
// FORMAT TO lines on every classified line, listed or not; each new file name
// goes once into the module table, which the module pass works through while
// it grows. PROCEDURE and FUNCTION lines split a module into sections.
#include "modules/discovery.h"

#include "config/settings.h"
#include "engine/text_routines.h"
#include "engine/tokens.h"
#include "modules/contents.h"
#include "platform/program.h"
#include "platform/text_input.h"
#include "run/session.h"
#include "xref/name_lists.h"
#include "xref/reports.h"

namespace tarvo {

namespace {

bool isPrintedOutput() {
    char d = options().destination;
    return d == 'O' || d == 'P';
}

// w equals the first max(length of w, 4) characters of keyword.
bool matchesKeyword(std::string_view w, std::string_view keyword) {
    std::size_t n = w.size() < 4 ? 4 : w.size();
    return n <= keyword.size() && w == keyword.substr(0, n);
}

bool upperEquals(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (upperChar(text[i]) != upper[i]) return false;
    return true;
}

// SET PROCEDURE TO and SET FORMAT TO name the file with word 4 and whatever
// touches it (C:\LIB\PROCS, SCREEN1.SCR): the text from word 4 up to the
// first blank or control character, never past a "&&".
std::string_view setTargetName(const Session& s) {
    const LineState& line = s.line;
    if (line.WordCount < 4) return {};
    std::string_view rest = std::string_view(line.WorkLine).substr(line.WordStart[4] - 1u);
    std::size_t end = 0;
    while (end < rest.size() && uint8_t(rest[end]) > 32 && rest.substr(end, 2) != "&&") ++end;
    return rest.substr(0, end);
}

// A dot in a directory (..\LIB\PROG) is not the extension of the file.
bool hasExtension(std::string_view name) { return FileNamePart(name).find('.') != std::string_view::npos; }

void addProcedureName(Session& s, std::string_view name) {
    ModuleState& m = s.modules;
    if (m.ProcedureCount >= MaxProcedures) return;
    m.ProcedureNames[std::size_t(m.ProcedureCount++)] =
        name.substr(0, s.line.Encoding.prefix(name, ProcedureNameLength));
}

// FileNamePart(entry) == file, with a cheap test first that turns away
// nearly every entry: the file name must end the entry, and it is compared
// from its last character, where the names of one program (MOD001.PRG,
// MOD002.PRG) differ soonest. Every DO line compares with the whole table.
bool sameFileName(std::string_view entry, std::string_view file) {
    if (entry.size() < file.size()) return false;
    for (std::size_t i = 1; i <= file.size(); ++i)
        if (entry[entry.size() - i] != file[file.size() - i]) return false;
    return FileNamePart(entry) == file;
}

}  // namespace

void resetModuleTables(Session& s) {
    ModuleState& m = s.modules;
    m.ModuleCount = 0;
    m.ModuleIndex = 0;
    m.ModuleName.clear();
    m.ProcedureCount = 0;
    m.ContentsCount = 0;
    m.ContentsDropped = false;
}

void addModule(Session& s, std::string_view given, int listLine) {
    ModuleState& m = s.modules;
    if (!options().modules && m.ModuleCount != 0) return;
    std::string name = UpperCase(given);
    if (!hasExtension(name)) {
        if (s.flow.LineFlags == LineKind::SetFormat) name += ".FMT";
        else name.append(".").append(setup().moduleExtension.view());
    }
    if (m.ModuleCount != 0 && setup().stripPath) name = std::string(FileNamePart(name));
    s.flow.LineFlags = LineKind::DoModule;
    std::string_view file = FileNamePart(name);
    int found = 0;
    for (int n = 1; n <= m.ModuleCount && found == 0; ++n)
        if (sameFileName(m.entry(n), file)) found = n;
    if (found == 0 && m.ModuleCount < MaxModules) {
        // The main program was found under its full name; cut, it could not be read.
        if (m.ModuleCount != 0) cutTo(name, ModuleNameLength);
        m.ModuleTable[std::size_t(m.ModuleCount++)] = std::move(name);
        found = m.ModuleCount;
    }
    if (s.observer && (m.ModuleIndex > 0 || listLine > 0)) s.observer->moduleNamed(s, found, listLine);
}

void loadModuleList(Session& s) {
    constexpr std::string_view ListFile = "MODULES.";
    if (!FileExists(ListFile)) return;
    TextInput input;
    input.openOrFault(ListFile);
    std::string_view line;
    while (input.readLine(line)) {
        const int listLine = input.linesRead();
        std::string name(line.substr(0, ModuleNameLength));
        if (name.empty()) continue;
        if (!hasExtension(name)) {
            name.append(".").append(setup().moduleExtension.view());
            cutTo(name, ModuleNameLength);
        }
        if (setup().stripPath) name = std::string(FileNamePart(name));
        addModule(s, name, listLine);
    }
    if (input.error() != 0) raiseFaultAt(input.error());
    input.close();
}

void handleDoStatement(Session& s) {
    // The name runs from word 2 to the word before WITH or "&&"; the pieces
    // the tokeniser split it into (MY-PROG, C:\LIB\PROG) are joined again.
    std::string name;
    for (int n = 2; n <= s.line.WordCount; ++n) {
        std::string_view word = Word(s, n);
        if (upperEquals(word, "WITH") || word == "&&") break;
        name += word;
    }
    addModule(s, name);
}

void handleSetStatement(Session& s) {
    std::string w = UpperCase(Word(s, 2));
    bool procedure = matchesKeyword(w, "PROCEDURE");
    if (!procedure && !matchesKeyword(w, "FORMAT")) {
        s.flow.LineFlags = LineKind::Set;
        return;
    }
    s.flow.LineFlags = procedure ? LineKind::SetProcedure : LineKind::SetFormat;
    if (!upperEquals(Word(s, 3), "TO")) {
        s.flow.BlockError = true;
        return;
    }
    addModule(s, setTargetName(s));
}

void handleProcedureStatement(Session& s) {
    ModuleState& m = s.modules;
    OptionDefaults& o = options();
    s.flow.LineFlags = LineKind::Procedure;

    if (o.crossReference && s.xref.LocalNameList.count > 0) {
        if (isPrintedOutput() && o.modules) recordContents(s, m.ModuleName, ContentsKind::CrossReference);
        sortLocalList(s);
        writeLocalXref(s, m.ModuleName);
        releaseLocalList(s);
    }

    const bool displaying = o.procedureToDisplay.length != 0;
    if (displaying && s.line.OutputEnabled) {
        s.line.OutputEnabled = false;
        s.run.RunState = 'P';
    }

    m.ModuleName = UpperCase(Word(s, 2));
    cutTo(m.ModuleName, s.line.Encoding.prefix(m.ModuleName, ModuleNameLength));
    if (o.modules) {
        addProcedureName(s, m.ModuleName);
        if (isPrintedOutput()) {
            std::string entry = m.ModuleName;
            entry.append("(").append(FileNamePart(m.currentEntry())).append(")");
            recordContents(s, entry, ContentsKind::Section);
        }
    }
    // The menu enters the name in upper case; a name given in lower case on
    // the command line selects the same procedure.
    if (displaying && UpperCase(o.procedureToDisplay.view()) == m.ModuleName)
        s.line.OutputEnabled = true;
}

bool isProcedureName(const Session& s, std::string_view name) {
    name = name.substr(0, s.line.Encoding.prefix(name, ProcedureNameLength));
    for (int n = 0; n < s.modules.ProcedureCount; ++n)
        if (s.modules.ProcedureNames[std::size_t(n)] == name) return true;
    return false;
}

std::string moduleFile(const Session& s, int index) {
    const std::string_view entry = s.modules.entry(index);
    if (entry.empty() || FileExists(entry)) return std::string(entry);
    std::string candidate = s.run.SourceDirectory;
    candidate += FileNamePart(entry);
    return FileExists(candidate) ? candidate : std::string();
}

bool locateModule(Session& s, int index) {
    std::string file = moduleFile(s, index);
    if (file.empty()) return false;
    // Kept whole: a source directory can make the name longer than an entry
    // holds, and the cut name would not open.
    std::string& entry = s.modules.ModuleTable[std::size_t(index - 1)];
    if (file != entry) entry = std::move(file);
    return true;
}

}  // namespace tarvo
