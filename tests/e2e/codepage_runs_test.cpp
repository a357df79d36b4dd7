// Sources in the code pages of real applications, through the real binary:
// every source line, as the iconv command decodes the file, appears in the
// screen stream and in the UTF-8 program file, and those files are
// well-formed UTF-8 for the iconv command too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

struct Source {
    const char* file;
    const char* page;       // as --codepage takes it
    const char* iconvName;  // as the iconv command knows it
};

void PrintTo(const Source& source, std::ostream* out) { *out << source.file << " in " << source.page; }

constexpr Source Sources[] = {
    {"PT850.PRG", "850", "CP850"},   {"PL852.PRG", "852", "CP852"},   {"RU866.PRG", "866", "CP866"},
    {"ES1252.PRG", "1252", "CP1252"}, {"UTF8.PRG", "utf-8", "UTF-8"},
};

// The iconv command's output for a file of the run's directory, or "" when it fails.
std::string iconvOf(const FixtureRun& dir, const std::string& file, const std::string& from) {
    const std::string out = file + ".iconv";
    const std::string command = "cd '" + dir.path() + "' && iconv -f " + from + " -t UTF-8 '" + file + "' > '" +
                                out + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return "";
    return dir.read(out);
}

// The source's lines as the listing shows them: without their line ends and
// leading blanks, and with no trailing ';'-continuation in these sources.
std::vector<std::string> trimmedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos) lines.push_back(line.substr(start));
    }
    return lines;
}

class CodepageRun : public ::testing::TestWithParam<Source> {};

TEST_P(CodepageRun, StreamAndUtf8FilesShowWhatIconvReads) {
    const Source& source = GetParam();
    FixtureRun dir;
    std::ifstream in(fixturesDirectory() + "/codepages/" + source.file, std::ios::binary);
    dir.write(source.file, std::string(std::istreambuf_iterator<char>(in), {}));
    const std::string decoded = iconvOf(dir, source.file, source.iconvName);
    ASSERT_FALSE(decoded.empty());

    const RunResult screen = dir.run({"--codepage=" + std::string(source.page), source.file, "S"});
    ASSERT_EQ(screen.exitCode, 0) << screen.err;
    const RunResult files =
        dir.run({"--codepage=" + std::string(source.page), "--output-encoding=utf-8", source.file, "XF"});
    ASSERT_EQ(files.exitCode, 0) << files.err;
    const std::string base = std::string(source.file).substr(0, std::string(source.file).find('.'));
    const std::string listing = dir.read(base + ".FLO");
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(iconvOf(dir, base + ".FLO", "UTF-8"), listing) << "the program file is well-formed UTF-8";
    EXPECT_FALSE(iconvOf(dir, base + ".XRF", "UTF-8").empty()) << "so is the cross-reference";

    for (const std::string& line : trimmedLines(decoded)) {
        // A listed line goes on where the width breaks it: its first 60 bytes show whole.
        const std::string head = line.substr(0, 60);
        EXPECT_NE(screen.out.find(head), std::string::npos) << "stream: " << line;
        EXPECT_NE(listing.find(head), std::string::npos) << "program file: " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, CodepageRun, ::testing::ValuesIn(Sources),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace tarvo::e2e
