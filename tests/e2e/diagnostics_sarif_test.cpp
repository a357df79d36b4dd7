// --diagnostics=sarif through the real binary: the log validates against
// the SARIF 2.1.0 JSON schema (tests/e2e/node/validate_sarif.mjs), and its
// results carry the same rules and positions as the gnu lines, with the end
// of a structure left open as a related location.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/node_tools.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

// The validator's report of the log in file name of dir.
RunResult validated(const FixtureRun& dir, const std::string& name) {
    return runProgram(findOnPath("node"), {nodeToolsDirectory() + "/validate_sarif.mjs", dir.path() + "/" + name},
                      dir.path());
}

// Runs tarvo with arguments, expects exitCode, and gives the validator's
// report of the log it wrote ("valid" and its results when valid).
std::string validatedRun(const FixtureRun& dir, const std::vector<std::string>& arguments, int exitCode) {
    const RunResult result = dir.run(arguments);
    EXPECT_EQ(result.exitCode, exitCode) << result.err;
    dir.write("run.sarif", result.out);
    const RunResult check = validated(dir, "run.sarif");
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    return check.out;
}

class SarifLog : public ::testing::Test {
protected:
    void SetUp() override {
        if (findOnPath("node").empty()) GTEST_SKIP() << "node is not installed: the SARIF schema check needs it";
    }
};

TEST_F(SarifLog, TheExamplesValidateWithTheirFindings) {
    FixtureRun dir("examples_xm");
    EXPECT_EQ(validatedRun(dir, {"--diagnostics=sarif", "MAIN.PRG", "XM"}, 1),
              "valid\n"
              "tarvo-open-while error BACKUP.PRG:7:1 -> 16:1\n"
              "tarvo-after-return warning CUSTOMER.PRG:61:1\n"
              "tarvo-enddo-without-do-while error REPORTS.PRG:54:4\n"
              "tarvo-endcase-without-do-case error REPORTS.PRG:57:1\n"
              "tarvo-open-if error REPORTS.PRG:49:7 -> 58:1\n"
              "tarvo-open-while error REPORTS.PRG:44:4 -> 58:1\n"
              "tarvo-open-case error REPORTS.PRG:13:1 -> 58:1\n"
              "tarvo-module-not-found warning MAIN.PRG:41:10\n"
              "tarvo-never-called warning BACKUP.PRG:1:1\n");
    const std::string log = dir.read("run.sarif");
    for (const char* part : {"\"informationUri\"", "\"primaryLocationLineHash\"", "\"shortDescription\"",
                             "\"fullDescription\"", "\"id\": \"tarvo-redundant-loop\""})
        EXPECT_NE(log.find(part), std::string::npos) << part;
}

TEST_F(SarifLog, URIsAreRelativeAndEncoded) {
    FixtureRun dir;
    dir.write("sub dir/A+B.PRG", "IF x\n? \"\xB0\"\n");
    EXPECT_EQ(validatedRun(dir, {"--diagnostics=sarif", "sub dir/A+B.PRG"}, 1),
              "valid\ntarvo-open-if error sub%20dir/A%2BB.PRG:1:1 -> 2:1\n");
}

TEST_F(SarifLog, AnEmptyLogIsValidToo) {
    FixtureRun dir;
    dir.write("CLEAN.PRG", "x = 1\n");
    EXPECT_EQ(validatedRun(dir, {"--diagnostics=sarif", "CLEAN.PRG"}, 0), "valid\n");
}

TEST_F(SarifLog, TheValidatorRefusesWhatTheSchemaForbids) {
    FixtureRun dir;
    dir.write("bad.sarif", R"({"version": "2.1.0", "runs": [{"tool": {"driver": {"name": "x"}},
        "results": [{"message": {"text": "m"}, "level": "fatal"}]}]})");
    EXPECT_NE(validated(dir, "bad.sarif").exitCode, 0);
}

}  // namespace
}  // namespace tarvo::e2e
