// What each kind of project file names: the kind by extension, and the
// entries of a written example of each (sources, object files whose sources
// count when they exist, nested project files).
#include "modules/project_files.h"

#include <gtest/gtest.h>

namespace tarvo {

// Lets googletest print an entry in a failure message as its name and role number.
void PrintTo(const ProjectEntry& e, std::ostream* os) {
    *os << e.name << "/" << int(e.role);
}

namespace {

// Only the last extension decides the kind, in any case: a dot in a directory name is ignored, and
// APP.CLP.BAK is not a compile list.
TEST(ProjectKind, IsTheExtensionInAnyCase) {
    EXPECT_EQ(projectKindOf("APP.CLP"), ProjectKind::CompileList);
    EXPECT_EQ(projectKindOf("dir.x/app.rmk"), ProjectKind::MakeFile);
    EXPECT_EQ(projectKindOf("APP.Lnk"), ProjectKind::LinkScript);
    EXPECT_EQ(projectKindOf("app.hbp"), ProjectKind::Hbmk);
    EXPECT_EQ(projectKindOf("common.hbm"), ProjectKind::Hbmk);
    EXPECT_EQ(projectKindOf("APP.PJX"), ProjectKind::FoxProTable);
    EXPECT_EQ(projectKindOf("APP"), ProjectKind::None);
    EXPECT_EQ(projectKindOf("APP.CLP.BAK"), ProjectKind::None);
}

using Role = ProjectEntry::Role;

// One named case: the kind to read as, the file's text, and the entries expected in order.
struct EntriesCase {
    const char* name;
    ProjectKind kind;
    const char* text;
    std::vector<ProjectEntry> entries;
};

// Compile list: one trimmed name per line, skipping blank and /option lines. Make file: comments
// and rule lines skipped, a dependency's right side gives a source, the link line's list gives
// object files across its continuation line. Link script: FILE and FI lists only, a trailing comma
// continues onto the next line. Hbmk: options, ${...}, .c and .rc are skipped, {filter} prefixes
// removed, @name and .hbm name includes. A FoxPro table gives nothing.
const EntriesCase EntriesCases[] = {
    {"CompileListOneFilePerLine",
     ProjectKind::CompileList,
     "main\n\n  report.prg  \n/m\nutil\\tools\n",
     {{"main", Role::Source}, {"report.prg", Role::Source}, {"util\\tools", Role::Source}}},
    {"MakeFileSourcesAndLinkLine",
     ProjectKind::MakeFile,
     "// comment main2.prg\n.prg.obj:\n  clipper $< /m\nmain.obj : main.prg\napp.exe: main.obj\n"
     "  blinker fi main,report, # objects\n   cfunc\n",
     {{"main.prg", Role::Source},
      {"main", Role::ObjectFile},
      {"report", Role::ObjectFile},
      {"cfunc", Role::ObjectFile}}},
    {"LinkScriptFileLists",
     ProjectKind::LinkScript,
     "# app\nOUTPUT app\nFILE main.obj, report\nFI tools\nLIB clipper, extend\nBLINKER OVERLAY "
     "OPSIZE 40\n",
     {{"main", Role::ObjectFile}, {"report", Role::ObjectFile}, {"tools", Role::ObjectFile}}},
    {"LinkScriptListGoesOnAfterAComma",
     ProjectKind::LinkScript,
     "FILE main,\n  report\nsearch x\nother\n",
     {{"main", Role::ObjectFile}, {"report", Role::ObjectFile}}},
    {"HbmkSourcesAmongOptions",
     ProjectKind::Hbmk,
     "# project\n-w3 -es2 -oapp\nsrc/main.prg {win}win.prg {unix}unix.prg\nrest ${HB_ROOT}/x.prg\n"
     "cfuncs.c app.rc\n@common\nmore.hbm\n*.prg\n",
     {{"src/main.prg", Role::Source},
      {"win.prg", Role::Source},
      {"unix.prg", Role::Source},
      {"rest", Role::Source},
      {"common", Role::Include},
      {"more.hbm", Role::Include},
      {"*.prg", Role::Source}}},
    {"FoxProTableIsNotRead", ProjectKind::FoxProTable, "main.prg\n", {}},
};

class ProjectEntries : public ::testing::TestWithParam<EntriesCase> {};

TEST_P(ProjectEntries, AreReadAsTheKindWritesThem) {
    EXPECT_EQ(projectEntries(GetParam().kind, GetParam().text), GetParam().entries);
}

// Names each instance after its case so a failure shows which file kind went wrong.
INSTANTIATE_TEST_SUITE_P(ProjectFiles, ProjectEntries, ::testing::ValuesIn(EntriesCases),
                         [](const ::testing::TestParamInfo<EntriesCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace tarvo
