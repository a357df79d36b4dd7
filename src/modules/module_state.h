// The module tables of one analysis run: the modules to analyse (the main
// program first, then every module found called or listed), the names of the
// procedures and functions met so far, the name of the current section, and
// the table-of-contents entries collected for printed output. All of it is
// emptied at the start of every run (startModuleRun, modules/discovery.h).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "engine/lexicon.h"

namespace tarvo {

constexpr int MaxModules = 300;
constexpr std::size_t ModuleNameLength = 40;
constexpr int MaxProcedures = 200;
constexpr std::size_t ProcedureNameLength = 10;
constexpr int MaxContents = 200;
constexpr std::size_t ContentsTextLength = 20;
// Slots of the index of module file names: a power of two well above
// MaxModules, so that probe runs stay short.
constexpr std::size_t ModuleNameSlots = 1024;

// What a contents entry marks: the start of a module or procedure, the start of
// the global cross-reference, or (not an entry of its own) the page on which the
// latest entry's local cross-reference begins.
enum class ContentsKind { Section, Global, CrossReference };

struct ContentsEntry {
    std::string text;     // at most ContentsTextLength characters
    Codepage page = Codepage::Cp437;  // of the module the text comes from
    int listingPage = 0;  // PageNumber when the entry was made
    int xrefPage = 0;     // PageNumber when its local cross-reference began; 0 when none
};

struct ModuleState {
    // Entry n (1-based) is ModuleTable[n - 1]; upper case, with an extension.
    // Names added from the code or the module list are cut to ModuleNameLength;
    // the main program and a module found in the source directory keep their
    // whole path, which must stay openable. Use entry() to read by number.
    std::array<std::string, MaxModules> ModuleTable;
    int ModuleCount = 0;
    // The entries by the hash of their file-name part (open addressing,
    // entry numbers, 0 for a free slot), so that each DO line finds its
    // module without comparing with the whole table. An entry's file-name
    // part never changes once it is in the table.
    std::array<int16_t, ModuleNameSlots> ModuleNameIndex{};
    // 1-based number of the module being read; 0 before the first.
    int ModuleIndex = 0;
    // The current section: the module's file-name part, or the procedure name
    // after a PROCEDURE or FUNCTION line. At most ModuleNameLength characters.
    std::string ModuleName;
    // The routine whose section is current: its kind and the line it starts
    // at; RoutineLine is 0 in the module's own code before any routine.
    RoutineKind Routine = RoutineKind::Procedure;
    int RoutineLine = 0;

    // Procedure and function names met in this run, upper case, at most
    // ProcedureNameLength characters each, in the order met.
    std::array<std::string, MaxProcedures> ProcedureNames;
    int ProcedureCount = 0;

    // The project files whose modules joined the table, as found.
    std::vector<std::string> projectFiles;

    // Contents entry n (1-based) is ContentsTable[n - 1].
    std::array<ContentsEntry, MaxContents> ContentsTable;
    int ContentsCount = 0;
    // The latest section was not entered (table full), so its cross-reference
    // page must not go to the entry before it.
    bool ContentsDropped = false;

    // Entry n of ModuleTable, or an empty text when n is outside 1..ModuleCount.
    std::string_view entry(int n) const {
        return n >= 1 && n <= ModuleCount ? std::string_view(ModuleTable[std::size_t(n - 1)])
                                          : std::string_view("", 0);
    }
    // The entry being read (ModuleIndex), or an empty text before the first.
    std::string_view currentEntry() const { return entry(ModuleIndex); }
};

}  // namespace tarvo
