// Names on the command line of a batch run: the input file as the module
// banner shows it, output names that name no file, the DOS devices PRN, NUL
// and AUX, and a name that ends the run, which a batch job whose output goes
// to a file also finds on standard error.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "e2e/menu_terminal.h"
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

TEST(CommandLineNames, OutputNamesThatNameNoFileAreRefusedBeforeTheRun) {
    FixtureRun dir;
    dir.write("MAIN.PRG", "? 1\r\n");
    const std::string tooLong(300, 'A');
    const struct {
        std::string word, message;
    } cases[] = {
        {"O()", "The output file name is empty"},
        {"O(   )", "The output file name is empty"},
        {"XMO(", "The output file name is empty"},
        {"F(" + tooLong + ".FLO)", "The output file name is longer than 255 characters"},
        {"O(aux)", "AUX is the serial port: it cannot take the output"},
    };
    for (const auto& c : cases) {
        const RunResult r = dir.run({"MAIN", c.word});
        EXPECT_EQ(r.exitCode, 2) << c.word;
        EXPECT_EQ(r.out, c.message + ".\n") << c.word;
        EXPECT_EQ(r.err, "tarvo: " + c.message + "\n") << c.word;
        EXPECT_EQ(dir.files(), std::vector<std::string>{"MAIN.PRG"}) << c.word;
    }
    // Where the output is the screen or the printer, the name is not used.
    EXPECT_EQ(dir.run({"MAIN", "()S"}).exitCode, 0);
}

TEST(CommandLineNames, PrnIsTheFirstPrinterAndNulTakesEverything) {
    FixtureRun dir;
    dir.write("MAIN.PRG", "? 1\r\n");
    dir.write("nul", "a file that NUL must not touch");
    RunSettings printer;
    printer.env = {{"TARVO_LPT1", dir.path() + "/printed.txt"}};
    const RunResult viaLpt1 = dir.run({"MAIN", "O(LPT1)"}, printer);
    ASSERT_EQ(viaLpt1.exitCode, 0) << viaLpt1.out;
    const std::string printed = dir.read("printed.txt");
    EXPECT_NE(printed.find("? 1"), std::string::npos);
    const RunResult viaPrn = dir.run({"MAIN", "O(prn)"}, printer);
    EXPECT_EQ(viaPrn.exitCode, 0) << viaPrn.out;
    EXPECT_EQ(dir.read("printed.txt"), printed + printed);

    const RunResult nul = dir.run({"MAIN", "O(NUL)"});
    EXPECT_EQ(nul.exitCode, 0) << nul.out;
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"MAIN.PRG", "nul", "printed.txt"}));
    EXPECT_EQ(dir.read("nul"), "a file that NUL must not touch");
}

TEST(CommandLineNames, ErrorsThatEndABatchJobAreOnStandardErrorToo) {
    FixtureRun dir;
    dir.write("MAIN.PRG", "? 1\r\n");
    const RunResult missing = dir.run({"NOFILE", "S"});
    EXPECT_EQ(missing.exitCode, 11);
    EXPECT_EQ(missing.out, "NOFILE.PRG not found.\n");
    EXPECT_EQ(missing.err, "tarvo: NOFILE.PRG not found\n");

    // An output file that cannot be created ends with the fault report.
    const RunResult fault = dir.run({"MAIN", "O(NODIR/OUT.PRN)"});
    EXPECT_EQ(fault.exitCode, 2);
    EXPECT_NE(fault.out.find("Tarvo v3.0 error 2 at "), std::string::npos) << fault.out;
    EXPECT_TRUE(std::regex_match(fault.err, std::regex("tarvo: error 2 at [0-9]+:[0-9]+ \\(No such file or directory\\)\n")))
        << fault.err;
}

TEST(CommandLineNames, OnATerminalTheErrorIsShownThereOnly) {
    if (!MenuTerminal::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    FixtureRun dir;
    // The shell stays a moment after tarvo, so that its last screen can be read.
    MenuTerminal terminal(dir.path(), {"-c", std::string(TARVO_BINARY) + " NOFILE S 2>err.txt; s=$?; sleep 2; exit $s"},
                          "/bin/sh");
    EXPECT_TRUE(terminal.waitForText("NOFILE.PRG not found."));
    EXPECT_EQ(terminal.waitForExit(), 11);
    std::ifstream err(dir.path() + "/err.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(err), {}), "");
}

}  // namespace
}  // namespace tarvo::e2e
