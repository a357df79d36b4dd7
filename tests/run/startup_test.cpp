// Resolving the input file from the command line: a name with or without its
// extension, a directory, a pattern, a name that is not there.
#include "run/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_fixture.h"

namespace tarvo::testing {
namespace {

class StartupTest : public SessionTest {
   protected:
    StartupTest() {
        dir.write("MAIN.PRG", "? 1\r\n");
        dir.write("MAIN.TXT", "? 2\r\n");
        dir.write("lower.prg", "? 3\r\n");
        dir.write("SUBDIR/A.PRG", "? 4\r\n");
        dir.write("PROGS.V2/MAIN.PRG", "? 5\r\n");
        setup().moduleExtension.assign("PRG");
    }
    bool resolve(std::vector<std::string_view> parameters) {
        return resolveInputFileName(s, std::span<const std::string_view>(parameters));
    }
};

TEST_F(StartupTest, NamesThatResolve) {
    struct Case {
        std::vector<std::string_view> parameters;
        const char* resolved;
    };
    const Case cases[] = {
        {{}, "*.PRG"},
        {{"main"}, "MAIN.PRG"},
        {{"main", "X"}, "MAIN.PRG"},
        {{"main.txt"}, "MAIN.TXT"},  // no extension added to a name that has one
        {{"lower"}, "LOWER.PRG"},    // found whatever the case on disk
        {{"subdir"}, "SUBDIR/*.*"},  // a directory: a pattern for the file prompt
        {{"subdir/"}, "SUBDIR/*.*"},
        {{"subdir", "X"}, "SUBDIR/*.*"},
        {{"progs.v2/main"}, "PROGS.V2/MAIN.PRG"},
        {{"nofile"}, "NOFILE"},  // one parameter: left for the file prompt as typed
        {{"*.prg"}, "*.PRG"},
        {{"main", "X", "third"}, "MAIN.PRG"},
    };
    for (const Case& c : cases) {
        s.run.InputFileName.clear();
        EXPECT_TRUE(resolve(c.parameters)) << (c.parameters.empty() ? "" : c.parameters[0]);
        EXPECT_EQ(s.run.InputFileName, c.resolved);
    }
}

TEST_F(StartupTest, TheModuleExtensionComesFromTheSetup) {
    setup().moduleExtension.assign("TXT");
    EXPECT_TRUE(resolve({"main"}));
    EXPECT_EQ(s.run.InputFileName, "MAIN.TXT");
    EXPECT_TRUE(resolve({}));
    EXPECT_EQ(s.run.InputFileName, "*.TXT");
}

TEST_F(StartupTest, InCommandLineModeANameThatIsNotThereIsReported) {
    struct Case {
        const char* parameter;
        const char* message;
    };
    const Case cases[] = {{"nofile", "NOFILE.PRG not found."},
                          {"*.PRG", "*.PRG not found."},
                          {"main.?rg", "MAIN.?RG not found."}};
    int row = 1;
    for (const Case& c : cases) {
        EXPECT_FALSE(resolve({c.parameter, "X"}));
        EXPECT_EQ(screen.rowText(row++), c.message);
    }
}

}  // namespace
}  // namespace tarvo::testing
