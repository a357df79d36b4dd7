// Batch runs of tarvo compared byte for byte with expected results. Each
// folder under tests/e2e/fixtures that holds a file "args" is one test:
//
//   args              the command-line parameters, one per line
//   stdin             (optional) the bytes of standard input; else /dev/null
//   env               (optional) NAME=VALUE lines; "-NAME" removes a variable
//   input_from        (optional) a folder of the source tree, e.g. "examples",
//                     copied into a fresh working directory before the run
//   input/            (optional) copied there too, over it
//   expected/exit_code, expected/stdout
//   expected/files/   every file the run creates or changes, byte for byte
//
// After the run the working directory must hold exactly the input files and
// the expected files: nothing else may be left behind (a deleted partial
// listing, for instance). With TARVO_UPDATE_EXPECTED=1 the expected results
// are written from what the run produced instead: review them before use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_tarvo.h"

namespace fs = std::filesystem;

namespace tarvo::e2e {
namespace {

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> names;
    if (!fs::exists(root)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) names.insert(fs::relative(entry.path(), root).string());
    return names;
}

std::vector<std::string> fixtureNames() {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(fixturesDirectory(), ignored))
        if (fs::exists(entry.path() / "args")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Fixture : public ::testing::TestWithParam<std::string> {};

TEST_P(Fixture, MatchesExpectedResults) {
    const fs::path folder = fs::path(fixturesDirectory()) / GetParam();
    const fs::path expected = folder / "expected";
    RunSettings settings;
    if (fs::exists(folder / "stdin")) settings.input = readBytes(folder / "stdin");
    for (const std::string& line : lines(readBytes(folder / "env"))) {
        if (line.starts_with('-'))
            settings.env.emplace_back(line.substr(1), std::nullopt);
        else if (const size_t eq = line.find('='); eq != std::string::npos)
            settings.env.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }

    FixtureRun dir(GetParam());
    const RunResult result = dir.run(lines(readBytes(folder / "args")), settings);
    ASSERT_FALSE(result.timedOut) << "tarvo did not end within the time limit";

    // New and changed files of the run: compared with a second copy of the input.
    const FixtureRun untouched(GetParam());
    const std::vector<std::string> inputs = untouched.files();
    std::set<std::string> produced;
    for (const std::string& name : dir.files())
        if (std::find(inputs.begin(), inputs.end(), name) == inputs.end() ||
            dir.read(name) != untouched.read(name))
            produced.insert(name);
    for (const std::string& name : inputs)
        if (!dir.exists(name)) ADD_FAILURE() << "the run removed the input file " << name;

    if (std::getenv("TARVO_UPDATE_EXPECTED")) {
        fs::remove_all(expected);
        writeBytes(expected / "exit_code", std::to_string(result.exitCode) + "\n");
        writeBytes(expected / "stdout", result.out);
        for (const std::string& name : produced)
            writeBytes(expected / "files" / name, dir.read(name));
        GTEST_SKIP() << "expected results written for " << GetParam();
    }

    EXPECT_EQ(std::to_string(result.exitCode) + "\n", readBytes(expected / "exit_code"))
        << result.err;
    EXPECT_EQ(result.out, readBytes(expected / "stdout"));
    const std::set<std::string> wanted = filesUnder(expected / "files");
    EXPECT_EQ(produced, wanted) << "files created or changed by the run";
    for (const std::string& name : wanted) {
        if (produced.count(name)) {
            EXPECT_EQ(dir.read(name), readBytes(expected / "files" / name)) << name;
        }
    }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Fixture);
INSTANTIATE_TEST_SUITE_P(Tarvo, Fixture, ::testing::ValuesIn(fixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace tarvo::e2e
