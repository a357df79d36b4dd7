// The modules a newer dialect brings into a run, through the real binary: a
// function's own file, and the project files of each kind beside the main
// program (or named by --project). The dBASE reading keeps the classic
// discovery exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

bool readsModule(const RunResult& result, const std::string& module) {
    return result.out.find(" Module " + module + "\n") != std::string::npos;
}

TEST(FunctionFile, JoinsTheRunInANewerDialect) {
    FixtureRun dir;
    dir.write("MAIN.PRG", "? Tax(1) + SumInvoice(2) + NoFile(3)\r\n");
    dir.write("TAX.PRG", "FUNCTION Tax\r\nPARAMETERS n\r\nRETURN n\r\n");
    // SumInvoice has ten letters, and its file is found under the first eight, SUMINVOI.PRG.
    // NoFile has no file at all.
    dir.write("SUMINVOI.PRG", "FUNCTION SumInvoice\r\nPARAMETERS n\r\nRETURN n\r\n");
    const RunResult result = dir.run({"--dialect=clipper", "--call-graph=G.TXT", "MAIN.PRG", "ME"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(readsModule(result, "TAX.PRG")) << result.out;
    EXPECT_TRUE(readsModule(result, "SUMINVOI.PRG")) << result.out;  // the name as DOS kept it
    EXPECT_EQ(result.out.find("NOFILE"), std::string::npos) << "no 'not found' line";
    // TAX is the tree's second line, shown with its module and the line of its FUNCTION. NOFILE
    // has no source, so it lands among the external calls, with one call from MAIN.PRG.
    EXPECT_NE(dir.read("G.TXT").find("    2     TAX(TAX.PRG) <TAX.PRG:1>\n"), std::string::npos);
    EXPECT_NE(dir.read("G.TXT").find("    NOFILE 1 from MAIN.PRG\n"), std::string::npos);
}

TEST(FunctionFile, JoinsOnceTheAutoReadingTurnsNewer) {
    FixtureRun dir;
    // Without --dialect the reading starts classic. The second line, with LOCAL and :=, turns it
    // newer, so only Rate, which is called there, joins.
    dir.write("MAIN.PRG", "? Tax(1)\r\nLOCAL nRate := Rate(2)\r\n");
    dir.write("TAX.PRG", "FUNCTION Tax\r\nRETURN 1\r\n");
    dir.write("RATE.PRG", "FUNCTION Rate\r\nRETURN 1\r\n");
    // The project file lists main.prg in lower case and still counts as this program's. So
    // EXTRA.PRG, which nothing calls, joins once the reading is newer.
    dir.write("APP.HBP", "main.prg\r\nextra.prg\r\n");
    dir.write("EXTRA.PRG", "? 2\r\n");
    const RunResult result = dir.run({"MAIN.PRG", "ME"});
    EXPECT_EQ(result.exitCode, 0);
    // The line before the first newer construct is read the classic way.
    EXPECT_FALSE(readsModule(result, "TAX.PRG")) << result.out;
    EXPECT_TRUE(readsModule(result, "RATE.PRG")) << result.out;
    EXPECT_TRUE(readsModule(result, "EXTRA.PRG")) << result.out;  // the main program read newer
}

TEST(FunctionFile, WithoutTheMOptionNothingJoins) {
    FixtureRun dir;
    dir.write("MAIN.PRG", "? Tax(1)\r\n");
    dir.write("TAX.PRG", "FUNCTION Tax\r\nRETURN 1\r\n");
    // Only the M in the options word lets function files join. With E alone, TAX.PRG stays out
    // even in the Clipper reading.
    const RunResult result = dir.run({"--dialect=clipper", "MAIN.PRG", "E"});
    EXPECT_FALSE(readsModule(result, "TAX.PRG")) << result.out;
}

TEST(FunctionFile, TheDbaseReadingKeepsTheClassicDiscovery) {
    FixtureRun dir;
    dir.write("MAIN.PRG", "? Tax(1)\r\nDO Sub\r\n");
    dir.write("TAX.PRG", "FUNCTION Tax\r\nRETURN 1\r\n");
    dir.write("SUB.PRG", "? 1\r\n");
    dir.write("APP.CLP", "main\r\ntax\r\n");
    // The same dBASE run twice, the second asking for a graph. Neither run reads TAX.PRG, though
    // APP.CLP lists it beside main, and the graph changes neither standard output nor the exit
    // code.
    const RunResult classic = dir.run({"--dialect=dbase", "MAIN.PRG", "XM"});
    const RunResult graphed = dir.run({"--dialect=dbase", "--call-graph=G.JSON", "MAIN.PRG", "XM"});
    EXPECT_FALSE(readsModule(classic, "TAX.PRG")) << classic.out;
    EXPECT_EQ(graphed.out, classic.out);
    EXPECT_EQ(graphed.exitCode, classic.exitCode);
}

// One project file per case: name becomes the instance's test name, file is the name the text is
// written under beside MAIN.PRG, and text is its content.
struct ProjectCase {
    const char* name;
    const char* file;
    const char* text;
};

// Each lists the main program and EXTRA, which nothing calls.
const ProjectCase ProjectCases[] = {
    {"CompileList", "APP.CLP", "main.prg\r\nextra\r\n"},
    {"MakeFile", "APP.RMK",
     "// RMAKE script\r\n.prg.obj:\r\n  clipper $< /m /n\r\nmain.obj: main.prg\r\nextra.obj: "
     "extra.prg\r\n"
     "app.exe: main.obj extra.obj\r\n  rtlink fi main, extra lib mylib\r\n"},
    {"LinkScript", "APP.LNK",
     "# link script\r\nOUTPUT app\r\nFILE main,\r\n  extra, cfunc\r\nLIB clipper\r\n"},
    {"HbmkProject", "app.hbp", "-w3 -es2\r\n-oapp\r\nmain.prg\r\n@more\r\n"},
};

class ProjectFile : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(ProjectFile, ThatListsTheMainProgramJoinsItsModules) {
    const ProjectCase& c = GetParam();
    FixtureRun dir;
    dir.write("MAIN.PRG", "? 1\r\n");
    dir.write("EXTRA.PRG", "? 2\r\n");
    // The HbmkProject case's @more line names this file. Its one line wraps extra.prg in a {win}
    // prefix and a -lmylib option, and EXTRA.PRG must still join. The other cases never name it.
    dir.write("more.hbm", "# nested\r\n{win}extra.prg -lmylib\r\n");
    dir.write(c.file, c.text);
    const RunResult result = dir.run({"--dialect=clipper", "--call-graph=G.TXT", "MAIN.PRG", "ME"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(readsModule(result, "EXTRA.PRG")) << result.out;
    EXPECT_EQ(result.out.find("not found"), std::string::npos)
        << result.out;  // CFUNC has no source
    EXPECT_NE(dir.read("G.TXT").find("    EXTRA.PRG <EXTRA.PRG:1>\n"), std::string::npos)
        << "never called";

    // A project file of another program is not this one's.
    FixtureRun other;
    other.write("OTHER.PRG", "? 1\r\n");
    other.write("EXTRA.PRG", "? 2\r\n");
    other.write("more.hbm", "extra.prg\r\n");
    other.write(c.file, c.text);
    // The same project file, but OTHER.PRG is the main program. The file names main, not other, so
    // EXTRA.PRG stays out. Here more.hbm names extra.prg plainly, so only the mismatch of the main
    // program keeps it out.
    EXPECT_FALSE(readsModule(other.run({"--dialect=clipper", "OTHER.PRG", "ME"}), "EXTRA.PRG"));
}

// The generator names each instance after its case, as in
// CallGraph/ProjectFile.ThatListsTheMainProgramJoinsItsModules/MakeFile.
INSTANTIATE_TEST_SUITE_P(CallGraph, ProjectFile, ::testing::ValuesIn(ProjectCases),
                         [](const ::testing::TestParamInfo<ProjectCase>& info) {
                             return info.param.name;
                         });

TEST(ProjectOption, NamesAProjectFileInAnyDialect) {
    FixtureRun dir;
    dir.write("MAIN.PRG", "? 1\r\n");
    dir.write("SRC/EXTRA.PRG", "? 2\r\n");
    dir.write("BUILD/APP.HBP", "../src/extra.prg\r\n");
    const RunResult result =
        dir.run({"--dialect=dbase", "--project=BUILD/APP.HBP", "MAIN.PRG", "ME"});
    EXPECT_EQ(result.exitCode, 0);
    // Entries are taken from the project file's own directory. BUILD plus ../src/extra.prg gives
    // the banner BUILD/../SRC/EXTRA.PRG, upper-cased with the .. kept, even under --dialect=dbase.
    EXPECT_TRUE(readsModule(result, "BUILD/../SRC/EXTRA.PRG")) << result.out;
}

TEST(ProjectOption, AMissingProjectFileFailsTheRun) {
    FixtureRun dir;
    dir.write("MAIN.PRG", "? 1\r\n");
    const RunResult result = dir.run({"--project=NONE.CLP", "MAIN.PRG", "ME"});
    EXPECT_EQ(result.exitCode, 2);  // ENOENT
    EXPECT_NE(result.out.find("Project file NONE.CLP not found"), std::string::npos) << result.out;
}

TEST(ProjectOption, AFoxProProjectTableIsNotRead) {
    FixtureRun dir;
    dir.write("MAIN.PRG", "? 1\r\n");
    dir.write("EXTRA.PRG", "? 2\r\n");
    // The length 21 keeps both trailing NUL bytes, which a plain literal would cut: one byte, the
    // 18 characters of the two names, then two NULs. Although both names stand in it as text, the
    // foxpro run does not take EXTRA.PRG from it.
    dir.write("APP.PJX", std::string("\x03main.prg extra.prg\0\0", 21));
    const RunResult result = dir.run({"--dialect=foxpro", "MAIN.PRG", "ME"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(readsModule(result, "EXTRA.PRG")) << result.out;
}

}  // namespace
}  // namespace tarvo::e2e
