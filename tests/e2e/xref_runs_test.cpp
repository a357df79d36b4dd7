// Whole command-line runs of tarvo over a small multi-module program with the
// cross-reference and module options on: the screen listing, the per-module
// cross-reference files and the global one, the print-style file with its
// table of contents, word fix-up, the procedure to display, and the user's
// RESERVED file. Outputs are compared byte for byte with expected files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path Fixtures = fs::path(TARVO_SOURCE_DIR) / "tests/e2e/xref_fixtures";
const fs::path Expected = fs::path(TARVO_SOURCE_DIR) / "tests/e2e/xref_expected";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy of a fixture in a fresh directory, removed again afterwards.
class FixtureCopy {
public:
    explicit FixtureCopy(const std::string& fixture) {
        std::string pattern = (fs::temp_directory_path() / "tarvo-xref-e2e-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        for (const auto& file : fs::directory_iterator(Fixtures / fixture))
            fs::copy_file(file.path(), dir_ / file.path().filename());
    }
    ~FixtureCopy() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // Runs tarvo in the directory with no standard input; standard output
    // (and error) go to stdout.txt. Returns the exit code.
    int run(const std::string& input, const std::string& options) const {
        const std::string command = "cd '" + dir_.string() + "' && timeout 60 '" + TARVO_BINARY + "' " + input +
                                    " '" + options + "' </dev/null >stdout.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
};

struct XrefRun {
    std::string name;      // folder of the expected files
    std::string fixture;
    std::string input;
    std::string options;
    std::vector<std::string> absent;  // files the run must not write
};

void PrintTo(const XrefRun& run, std::ostream* os) { *os << run.input << ' ' << run.options; }

class XrefRuns : public ::testing::TestWithParam<XrefRun> {};

TEST_P(XrefRuns, OutputsMatchTheExpectedFiles) {
    const XrefRun& run = GetParam();
    FixtureCopy copy(run.fixture);
    ASSERT_EQ(copy.run(run.input, run.options), 0) << readFile(copy.path() / "stdout.txt");
    int compared = 0;
    for (const auto& expected : fs::directory_iterator(Expected / run.name)) {
        const fs::path produced = copy.path() / expected.path().filename();
        ASSERT_TRUE(fs::exists(produced)) << produced;
        EXPECT_EQ(readFile(produced), readFile(expected.path())) << expected.path();
        ++compared;
    }
    EXPECT_GT(compared, 0);
    for (const std::string& name : run.absent) EXPECT_FALSE(fs::exists(copy.path() / name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Program, XrefRuns,
    ::testing::Values(
        // The screen: listings, local reports per section, "not found" only
        // for a module that is no known procedure, the global report.
        XrefRun{"program_XM", "program", "MAIN", "XM", {"MAIN.GBL", "MAIN.TOC"}},
        // One file per module: local reports in .XRF files, the global one in
        // MAIN.GBL, no table of contents.
        XrefRun{"program_XMF", "program", "MAIN", "XMF", {"MAIN.TOC", "MISSING.XRF", "PRINTIT.XRF"}},
        // One print-style file: pages, the global report and the contents.
        XrefRun{"program_XMO", "program", "MAIN", "XMO", {"MAIN.GBL", "MAIN.TOC", "MAIN.XRF"}},
        // Word fix-up: the re-cased program and the spelling it gives the reports.
        XrefRun{"program_XMFW", "program", "MAIN", "XMFW", {}},
        // Only PRINTIT is listed and cross-referenced.
        XrefRun{"program_display", "program", "MAIN", "XM=PRINTIT/", {}},
        // RESERVED switches Y on; its words are not recorded, unless Y is toggled off.
        XrefRun{"reserved_X", "reserved", "PROG", "X", {}},
        XrefRun{"reserved_XY", "reserved", "PROG", "XY", {}}),
    [](const ::testing::TestParamInfo<XrefRun>& info) { return info.param.name; });

}  // namespace
