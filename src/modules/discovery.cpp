// Module discovery. Called modules are taken from DO, SET PROCEDURE TO and SET
// FORMAT TO lines on every classified line, listed or not; each new file name
// goes once into the module table, which the module pass works through while
// it grows. PROCEDURE and FUNCTION lines split a module into sections.
#include "modules/discovery.h"

#include <algorithm>

#include "config/settings.h"
#include "engine/routines.h"
#include "engine/tokens.h"
#include "modules/contents.h"
#include "platform/program.h"
#include "platform/text_input.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// w equals the first max(length of w, 4) characters of keyword.
bool matchesKeyword(std::string_view w, std::string_view keyword) {
    std::size_t n = w.size() < 4 ? 4 : w.size();
    return n <= keyword.size() && w == keyword.substr(0, n);
}

// A dot in a directory (..\LIB\PROG) is not the extension of the file.
bool hasExtension(std::string_view name) { return FileNamePart(name).find('.') != std::string_view::npos; }

constexpr std::size_t nextSlot(std::size_t slot) { return (slot + 1) & (ModuleNameSlots - 1); }

// The first slot of a file name's probe run.
std::size_t fileNameSlot(std::string_view file) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : file) hash = (hash ^ uint8_t(c)) * 16777619u;
    return hash & (ModuleNameSlots - 1);
}

// Enters the table's last entry into the index; the index has far more slots
// than the table has entries, so a free one is always found.
void indexLastModule(ModuleState& m) {
    std::size_t slot = fileNameSlot(FileNamePart(m.entry(m.ModuleCount)));
    while (m.ModuleNameIndex[slot] != 0) slot = nextSlot(slot);
    m.ModuleNameIndex[slot] = int16_t(m.ModuleCount);
}

// Appends name unless an entry has its file name or the table is full: the
// number of the entry of that file name, 0 when the table had no room.
// Names the code gave are cut to what an entry holds; the main program and
// the modules the run found keep their whole path, which must stay openable.
// Entries of one file name (names cut alike) lie on the probe run in the
// order of their numbers, so the first one found is the lowest.
int appendModule(ModuleState& m, std::string name, bool cut) {
    const std::string_view file = FileNamePart(name);
    std::size_t slot = fileNameSlot(file);
    for (; m.ModuleNameIndex[slot] != 0; slot = nextSlot(slot))
        if (FileNamePart(m.entry(m.ModuleNameIndex[slot])) == file) return m.ModuleNameIndex[slot];
    if (m.ModuleCount >= MaxModules) return 0;
    if (cut) cutTo(name, ModuleNameLength);
    m.ModuleTable[std::size_t(m.ModuleCount++)] = std::move(name);
    indexLastModule(m);
    return m.ModuleCount;
}

}  // namespace

void resetModuleTables(Session& s) {
    ModuleState& m = s.modules;
    m.ModuleCount = 0;
    m.ModuleNameIndex.fill(0);
    m.ModuleIndex = 0;
    m.ModuleName.clear();
    m.ProcedureCount = 0;
    m.ContentsCount = 0;
    m.ContentsDropped = false;
    m.projectFiles.clear();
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
    const int entry = appendModule(m, std::move(name), m.ModuleCount != 0);
    if (m.ModuleIndex > 0 || listLine > 0) s.observers.moduleNamed(s, entry, listLine);
}

void addFoundModule(Session& s, std::string_view name) {
    ModuleState& m = s.modules;
    if (!options().modules) return;
    const int entry = appendModule(m, UpperCase(name), false);
    if (m.ModuleIndex > 0) s.observers.moduleNamed(s, entry, 0);
}

bool readsNewerDialect(const Session& s) { return s.reading.lexicon != &ClassicLexicon; }

void addFunctionModule(Session& s, std::string_view name) {
    // DOS kept eight characters of a file name: a function SumInvoice lived
    // in SUMINVOI.PRG there.
    constexpr std::size_t DosNameLength = 8;
    const std::string extension = std::string(".").append(setup().moduleExtension.view());
    for (std::size_t length : {name.size(), std::min(name.size(), DosNameLength)}) {
        const std::string file = std::string(name.substr(0, length)) + extension;
        if (FileExists(s.run.SourceDirectory + file)) {
            addFoundModule(s, file);
            return;
        }
        if (length <= DosNameLength) return;
    }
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

int doNameEnd(const Session& s, int first) {
    int n = first;
    for (; n <= s.line.WordCount; ++n) {
        std::string_view word = Word(s, n);
        if (equalsUpper(word, "WITH") || word == "&&") break;
    }
    return n;
}

void handleDoStatement(Session& s) {
    // The pieces the tokeniser split the name into (MY-PROG, C:\LIB\PROG)
    // are joined again.
    std::string name;
    const int end = doNameEnd(s, 2);
    for (int n = 2; n < end; ++n) name += Word(s, n);
    addModule(s, name);
}

SetFile setFileKind(const Session& s) {
    std::string w = UpperCase(Word(s, 2));
    if (matchesKeyword(w, "PROCEDURE")) return SetFile::Procedure;
    return matchesKeyword(w, "FORMAT") ? SetFile::Format : SetFile::None;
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

void handleSetStatement(Session& s) {
    const SetFile kind = setFileKind(s);
    if (kind == SetFile::None) {
        s.flow.LineFlags = LineKind::Set;
        return;
    }
    s.flow.LineFlags = kind == SetFile::Procedure ? LineKind::SetProcedure : LineKind::SetFormat;
    if (!equalsUpper(Word(s, 3), "TO")) {
        s.flow.BlockError = true;
        return;
    }
    addModule(s, setTargetName(s));
}

void addProcedureName(Session& s, std::string_view name) {
    ModuleState& m = s.modules;
    if (m.ProcedureCount >= MaxProcedures) return;
    m.ProcedureNames[std::size_t(m.ProcedureCount++)] =
        name.substr(0, s.line.Encoding.prefix(name, ProcedureNameLength));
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
    // The same name again (no source directory) needs no second look.
    return candidate != entry && FileExists(candidate) ? candidate : std::string();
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
