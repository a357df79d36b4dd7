// The man pages tarvo(1) and yesno(1): groff reads them without a warning,
// they carry the programs' version, and tarvo(1) describes every long option
// that tarvo --help lists.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

// The pages are read from here, and the programs run with it as their working directory.
const std::string ManDirectory = std::string(TARVO_SOURCE_DIR) + "/man";

// A page that cannot be opened gives an empty text, so the searches on it then fail instead of
// throwing.
std::string readPage(const std::string& name) {
    std::ifstream in(ManDirectory + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What --version says, less its line end: "tarvo 3.0".
std::string versionOf(const char* program) {
    std::string line = runProgram(program, {"--version"}, ManDirectory).out;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// The shell script below exits with 77 when groff is not on the path, which turns the test into a
// skip.
constexpr int NoGroff = 77;

TEST(ManPages, GroffFindsNothingToWarnAbout) {
    for (const char* page : {"tarvo.1", "yesno.1"}) {
        SCOPED_TRACE(page);
        // With sh -c, the page name after the script becomes "$0"; -ww turns on all warnings and
        // -z drops the output, so only warnings reach stderr.
        const RunResult r = runProgram(
            "/bin/sh", {"-c", "command -v groff >/dev/null || exit 77; groff -ww -z -man \"$0\"", page},
            ManDirectory);
        if (r.exitCode == NoGroff) GTEST_SKIP() << "groff is not installed";
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
}

TEST(ManPages, CarryTheVersionOfThePrograms) {
    const std::string version = versionOf(TARVO_BINARY);
    // Both programs must report the same text after the name, e.g. "tarvo 3.0" needs "yesno 3.0".
    ASSERT_EQ(versionOf(YESNO_BINARY), "yesno" + version.substr(version.find(' ')));
    EXPECT_NE(readPage("tarvo.1").find(".TH TARVO 1 \"2026\" \"" + version + "\""), std::string::npos);
    EXPECT_NE(readPage("yesno.1").find(".TH YESNO 1 \"2026\" \"" + version + "\""), std::string::npos);
}

TEST(ManPages, TarvoPageDescribesEveryLongOptionOfTheHelp) {
    const std::string page = readPage("tarvo.1");
    std::istringstream help(runProgram(TARVO_BINARY, {"--help"}, ManDirectory).out);
    int options = 0;
    for (std::string line; std::getline(help, line);) {
        // A bare "--" entry, followed by a space, is not an option.
        if (!line.starts_with("  --") || line.starts_with("  -- ")) continue;
        // The name stops at '=' or a space: "  --dialect=NAME" gives "dialect".
        const std::string name = line.substr(4, line.find_first_of("= ", 4) - 4);
        std::string roffName = "\\-\\-";
        // roff writes each hyphen as \-, so "--dialect" is searched as \-\-dialect.
        for (char c : name) roffName += c == '-' ? std::string("\\-") : std::string(1, c);
        // An option taking a value ('=' after its name) must appear as ".BI ", any other as ".B ".
        EXPECT_NE(page.find(".B" + std::string(line[4 + name.size()] == '=' ? "I " : " ") + roffName),
                  std::string::npos)
            << name;
        ++options;
    }
    // This keeps an empty or reshaped help text from passing because no line was checked.
    EXPECT_GE(options, 3);
}

}  // namespace
}  // namespace tarvo::e2e
