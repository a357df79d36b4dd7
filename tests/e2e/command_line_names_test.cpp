// Names on the command line of a batch run: the input file as the module
// banner shows it.
#include <gtest/gtest.h>

#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

TEST(CommandLineNames, TheBannerShowsTheInputFileWithSlashesWhateverWasTyped) {
    FixtureRun dir;
    dir.write("sub/ONE.PRG", "? 1\r\n");
    dir.write("sub/two.prg", "? 2\r\n");
    for (const auto& [typed, shown] : {std::pair{"sub\\one", "SUB/ONE.PRG"}, std::pair{"sub/one", "SUB/ONE.PRG"},
                                       std::pair{"SUB\\TWO.PRG", "SUB/TWO.PRG"}}) {
        const RunResult r = dir.run({typed, "S"});
        EXPECT_EQ(r.exitCode, 0) << typed;
        EXPECT_NE(r.out.find("■ Module " + std::string(shown) + "\n"), std::string::npos) << typed << "\n" << r.out;
    }
}

}  // namespace
}  // namespace tarvo::e2e
