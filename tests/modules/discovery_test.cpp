// Module discovery: the names DO, SET PROCEDURE TO and SET FORMAT TO add to
// the module table, the module list file, procedure sections and the
// procedure to display, and finding a module's file.
#include <gtest/gtest.h>

#include <filesystem>

#include "modules/discovery.h"
#include "xref/xref_fixture.h"

namespace tarvo {
namespace {

// Fixture with the cross-reference off, directories stripped from called names, PRG as the default
// extension, and MAIN.PRG as module 1, so entries from 2 on are exactly what the fed lines added.
class DiscoveryTest : public XrefTest {
protected:
    DiscoveryTest() {
        options().crossReference = 0;
        setup().stripPath = 1;
        setup().moduleExtension.assign("PRG");
        resetModuleTables(s);
        addModule(s, "MAIN.PRG");
    }
    // The entries after the main program, "|" between them.
    std::string added() const {
        std::string out;
        // Starts at 2 to leave out the main program; entries are numbered from 1.
        for (int n = 2; n <= s.modules.ModuleCount; ++n) {
            if (n > 2) out += '|';
            out += s.modules.entry(n);
        }
        return out;
    }
    // Clears the tables between table rows so each case starts from MAIN.PRG alone.
    void restart() {
        resetModuleTables(s);
        addModule(s, "MAIN.PRG");
    }
};

// Names are uppercased, get .PRG unless they carry an extension, lose any directory and any &&
// comment. "DO WH" and "DO CASES" call modules, while "DO WHIL" and "DO CASE" open blocks; "DO
// main" adds nothing because MAIN.PRG is already module 1; "DO WITH x" adds a bare ".PRG".
TEST_F(DiscoveryTest, DoLinesAndTheModulesTheyAdd) {
    struct Case { std::string_view line; std::string_view added; LineKind kind; };
    const Case cases[] = {
        {"DO PROG1", "PROG1.PRG", LineKind::DoModule},
        {"DO prog1 WITH a, b", "PROG1.PRG", LineKind::DoModule},
        {"do prog1 with a", "PROG1.PRG", LineKind::DoModule},
        {"DO MY-PROG", "MY-PROG.PRG", LineKind::DoModule},
        {"DO LIB.X", "LIB.X", LineKind::DoModule},
        {"DO C:\\LIB\\PROG", "PROG.PRG", LineKind::DoModule},
        {"DO ../lib/prog WITH x", "PROG.PRG", LineKind::DoModule},
        {"DO prog && call it", "PROG.PRG", LineKind::DoModule},
        {"DO WH", "WH.PRG", LineKind::DoModule},
        {"DO CASES", "CASES.PRG", LineKind::DoModule},
        {"DO WHILE x", "", LineKind::DoWhile},
        {"DO WHIL x", "", LineKind::DoWhile},
        {"DO CASE", "", LineKind::DoCase},
        {"DO main", "", LineKind::DoModule},
        {"DO WITH x", ".PRG", LineKind::DoModule},
    };
    // Each row checks both the names added and the kind given to the line.
    for (const Case& c : cases) {
        restart();
        feed(c.line);
        EXPECT_EQ(added(), c.added) << c.line;
        EXPECT_EQ(s.flow.LineFlags, c.kind) << c.line;
    }
}

// With stripPath off, only a dot after the last backslash counts as an extension: "..\LIB\UTIL"
// still gets .PRG, while "..\LIB\TOOLS.X" keeps .X.
TEST_F(DiscoveryTest, WithoutStripPathACalledModuleKeepsItsDirectory) {
    setup().stripPath = 0;
    feed("DO C:\\LIB\\PROG");
    // A dot in a directory name is not the module's extension.
    feed("DO ..\\LIB\\UTIL");
    feed("DO ..\\LIB\\TOOLS.X");
    EXPECT_EQ(added(), "C:\\LIB\\PROG.PRG|..\\LIB\\UTIL.PRG|..\\LIB\\TOOLS.X");
}

// PROC and FORM are accepted for PROCEDURE and FORMAT and give PRG or FMT; ADDITIVE and a &&
// comment are dropped, and an empty name still adds the bare extension. Without TO the line keeps
// its SetProcedure or SetFormat kind and sets BlockError; "PRO" is too short and reads as a plain
// SET.
TEST_F(DiscoveryTest, SetLinesAndTheModulesTheyAdd) {
    struct Case { std::string_view line; std::string_view added; LineKind kind; bool error; };
    const Case cases[] = {
        {"SET PROC TO PROCS", "PROCS.PRG", LineKind::DoModule, false},
        {"set procedure to procs", "PROCS.PRG", LineKind::DoModule, false},
        {"SET FORMAT TO SCREEN1", "SCREEN1.FMT", LineKind::DoModule, false},
        {"SET FORM TO SCREEN1.SCR", "SCREEN1.SCR", LineKind::DoModule, false},
        {"SET PROCEDURE TO C:\\LIB\\PROCS", "PROCS.PRG", LineKind::DoModule, false},
        {"SET PROCEDURE TO PROCS ADDITIVE", "PROCS.PRG", LineKind::DoModule, false},
        {"SET PROCEDURE TO procs&&note", "PROCS.PRG", LineKind::DoModule, false},
        {"SET PROCEDURE TO", ".PRG", LineKind::DoModule, false},
        {"SET FORMAT TO", ".FMT", LineKind::DoModule, false},
        {"SET PROCEDURE PROCS", "", LineKind::SetProcedure, true},
        {"SET FORMAT SCREEN1", "", LineKind::SetFormat, true},
        {"SET PRO TO X", "", LineKind::Set, false},
        {"SET TALK OFF", "", LineKind::Set, false},
    };
    for (const Case& c : cases) {
        restart();
        // Reset by hand because restart does not touch BlockError.
        s.flow.BlockError = false;
        feed(c.line);
        EXPECT_EQ(added(), c.added) << c.line;
        EXPECT_EQ(s.flow.LineFlags, c.kind) << c.line;
        EXPECT_EQ(s.flow.BlockError, c.error) << c.line;
    }
}

// With modules off, lines are still classified and a PROCEDURE line still sets ModuleName, but
// neither the module table nor the procedure table grows.
TEST_F(DiscoveryTest, WithoutTheModulesOptionNothingIsAddedAndTheKindStays) {
    options().modules = 0;
    feed("DO PROG1");
    feed("SET PROCEDURE TO PROCS");
    EXPECT_EQ(s.modules.ModuleCount, 1);
    EXPECT_EQ(s.flow.LineFlags, LineKind::SetProcedure);
    feed("PROCEDURE P1");
    EXPECT_EQ(s.modules.ProcedureCount, 0);
    EXPECT_EQ(s.modules.ModuleName, "P1");
}

// Duplicates are found by file name without its directory, so LIB\UTIL and OTHER\UTIL.PRG match
// UTIL.PRG even with stripPath off, and MAIN matches module 1.
TEST_F(DiscoveryTest, EachFileNameIsAddedOnceUnderTheFirstName) {
    feed("DO UTIL");
    setup().stripPath = 0;
    feed("DO LIB\\UTIL");
    feed("DO OTHER\\UTIL.PRG");
    feed("DO MAIN");
    EXPECT_EQ(added(), "UTIL.PRG");
}

// Adds names 2..301: the 301st is dropped and an entry past the count reads empty. A 45-letter
// name is cut to 40 characters, with no extension after it.
TEST_F(DiscoveryTest, TheTableHoldsThreeHundredModulesOfFortyCharacters) {
    for (int n = 2; n <= 301; ++n) addModule(s, "M" + std::to_string(n));
    EXPECT_EQ(s.modules.ModuleCount, 300);
    EXPECT_EQ(s.modules.entry(300), "M300.PRG");
    EXPECT_EQ(s.modules.entry(301), "");
    restart();
    addModule(s, std::string(45, 'A'));
    EXPECT_EQ(s.modules.entry(2), std::string(40, 'A'));
}

// loadModuleList reads MODULES from the current directory: one name per line, blank lines skipped,
// given extensions kept, directories stripped, names uppercased. Without the file nothing is
// added.
TEST_F(DiscoveryTest, TheModuleListFileFollowsTheMainProgram) {
    ScratchDirectory dir;
    dir.write("MODULES", "utils\r\n\r\nreport.frm\r\nsub\\deep\r\n");
    loadModuleList(s);
    EXPECT_EQ(added(), "UTILS.PRG|REPORT.FRM|DEEP.PRG");
    restart();
    std::filesystem::remove(dir.path() / "MODULES");
    loadModuleList(s);
    EXPECT_EQ(added(), "");
}

// Procedure names are uppercased and end at '('. isProcedureName is case-sensitive; the ten-letter
// VERYLONGFU still matches VERYLONGFUNCTIONNAME, while the shorter PRINT does not match PRINTIT.
// The table holds 200: the two names plus P0..P197 fill it, so P198 is not kept.
TEST_F(DiscoveryTest, ProcedureLinesNameSectionsAndAreRemembered) {
    feed("PROCEDURE PrintIt");
    EXPECT_EQ(s.flow.LineFlags, LineKind::Procedure);
    EXPECT_EQ(s.modules.ModuleName, "PRINTIT");
    feed("FUNC VeryLongFunctionName(x)");
    EXPECT_EQ(s.modules.ModuleName, "VERYLONGFUNCTIONNAME");
    EXPECT_TRUE(isProcedureName(s, "PRINTIT"));
    EXPECT_TRUE(isProcedureName(s, "VERYLONGFUNCTIONNAME"));
    EXPECT_TRUE(isProcedureName(s, "VERYLONGFU"));
    EXPECT_FALSE(isProcedureName(s, "PRINT"));
    EXPECT_FALSE(isProcedureName(s, "printit"));
    for (int n = 0; n < 250; ++n) feed("PROCEDURE P" + std::to_string(n));
    EXPECT_EQ(s.modules.ProcedureCount, 200);
    EXPECT_FALSE(isProcedureName(s, "P198"));
    EXPECT_TRUE(isProcedureName(s, "P197"));
}

// The named procedure, given in either case, turns output on at its own PROCEDURE line; the next
// PROCEDURE or FUNCTION line turns it off and sets RunState to 'P'. DO lines add modules whether
// output is on or not, and the second pass adds nothing new.
TEST_F(DiscoveryTest, TheProcedureToDisplaySwitchesOutputOnAndStopsAfterIt) {
    for (std::string_view given : {"PRINTIT", "printit"}) {
        options().procedureToDisplay.assign(given);
        s.run.RunState = ' ';
        s.line.OutputEnabled = false;
        feed("DO BEFORE");
        feed("PROCEDURE FIRST");
        EXPECT_FALSE(s.line.OutputEnabled);
        feed("PROCEDURE PRINTIT");
        EXPECT_TRUE(s.line.OutputEnabled) << given;
        EXPECT_EQ(s.run.RunState, ' ');
        feed("DO INSIDE");
        feed("FUNCTION NEXTONE");
        EXPECT_FALSE(s.line.OutputEnabled);
        EXPECT_EQ(s.run.RunState, 'P');
    }
    EXPECT_EQ(added(), "BEFORE.PRG|INSIDE.PRG");
}

// locateModule tries the current directory first, then SourceDirectory, and on a find there puts
// that directory in front of the entry. src/util.prg is found under SRC\UTIL.PRG; a module found
// nowhere returns false and keeps its entry.
TEST_F(DiscoveryTest, ModulesAreLookedForInTheSourceDirectoryToo) {
    ScratchDirectory dir;
    std::filesystem::create_directory(dir.path() / "src");
    dir.write("src/util.prg", "? 1\r\n");
    dir.write("HERE.PRG", "? 1\r\n");
    s.run.SourceDirectory = "SRC\\";
    addModule(s, "HERE");
    addModule(s, "UTIL");
    addModule(s, "NONE");
    EXPECT_TRUE(locateModule(s, 2));
    EXPECT_EQ(s.modules.entry(2), "HERE.PRG");
    EXPECT_TRUE(locateModule(s, 3));
    EXPECT_EQ(s.modules.entry(3), "SRC\\UTIL.PRG");
    EXPECT_FALSE(locateModule(s, 4));
    EXPECT_EQ(s.modules.entry(4), "NONE.PRG");
    // A long source directory is kept whole, so the module can still be read.
    s.run.SourceDirectory = (dir.path() / "src").string() + std::string(30, '/');
    restart();
    addModule(s, "UTIL");
    EXPECT_TRUE(locateModule(s, 2));
    EXPECT_EQ(s.modules.entry(2), s.run.SourceDirectory + "UTIL.PRG");
}

}  // namespace
}  // namespace tarvo
