// Whole command-line runs with the cross-reference and module options on under
// settings other than the factory ones, compared byte for byte with expected
// files worked out by hand: a short printed page (a local cross-reference that
// would start in the last five lines moves to a new page, module banners, the
// contents with its pages), a narrow file width (wrapped local and global
// cross-reference lines) and called modules that keep their directory.
//
// Each run uses a copy of tarvo whose stored Setup record is patched, in a
// scratch directory filled from tests/e2e/settings_fixtures/<name>/input; every
// file in .../expected must then be there with exactly these bytes ("stdout"
// stands for standard output).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings.h"
#include "config/settings_store.h"
#include "e2e/run_tarvo.h"

namespace fs = std::filesystem;

namespace tarvo::e2e {
namespace {

const fs::path Fixtures = fs::path(TARVO_SOURCE_DIR) / "tests/e2e/settings_fixtures";

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct SettingsRun {
    std::string name;  // folder under settings_fixtures
    std::vector<std::string> arguments;
    std::function<void(tarvo::Setup&)> change;
};

void PrintTo(const SettingsRun& run, std::ostream* os) { *os << run.name; }

class SettingsRuns : public ::testing::TestWithParam<SettingsRun> {};

TEST_P(SettingsRuns, OutputsMatchTheExpectedFiles) {
    const SettingsRun& run = GetParam();
    const FixtureRun dir;  // an empty scratch directory
    fs::copy(Fixtures / run.name / "input", dir.path(), fs::copy_options::recursive);

    // A copy of tarvo that starts with the changed settings.
    const std::string program = dir.path() + "/tarvo-under-test";
    fs::copy_file(TARVO_BINARY, program);
    const tarvo::Setup factory = setup();
    run.change(setup());
    const SaveResult saved = saveSetup(program);
    setup() = factory;
    ASSERT_TRUE(saved) << saved.message;

    const RunResult result = runProgram(program, run.arguments, dir.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Fixtures / run.name / "expected")) {
        if (entry.is_directory()) continue;
        const fs::path relative = fs::relative(entry.path(), Fixtures / run.name / "expected");
        const std::string wanted = readBytes(entry.path());
        if (relative == "stdout")
            EXPECT_EQ(result.out, wanted);
        else
            EXPECT_EQ(dir.read(relative.string()), wanted) << relative;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(
    StoredSettings, SettingsRuns,
    ::testing::Values(
        // 20 lines a page, no form feed per module: banners, a local report
        // moved to a new page, page breaks from a full page, the contents.
        SettingsRun{"pages", {"MAIN", "XMO"},
                    [](tarvo::Setup& st) {
                        st.printerPageLines = 20;
                        st.formFeedEachModule = 0;
                    }},
        // Files 40 columns wide: both reports wrap their entries.
        SettingsRun{"wrap", {"MAIN", "XMF"}, [](tarvo::Setup& st) { st.fileWidth = 40; }},
        // Called modules keep their directory; one that is not there is
        // found beside the main program and keeps that name.
        SettingsRun{"no_strip_path", {"MAIN", "XM"}, [](tarvo::Setup& st) { st.stripPath = 0; }}),
    [](const ::testing::TestParamInfo<SettingsRun>& info) { return info.param.name; });

}  // namespace
}  // namespace tarvo::e2e
