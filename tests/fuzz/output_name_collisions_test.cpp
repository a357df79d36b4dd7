// Output names that the settings can make collide. The configuration takes
// any three letters as the program-file and the cross-reference extension,
// so both can be the same (a module's listing and its cross-reference then
// name one file, and two channels write it at once), or GBL, the global
// cross-reference's own extension.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_case.h"
#include "platform/temp_dir.h"

namespace tarvo::fuzz {
namespace {

// Whether any file in directory holds text.
bool anyFileHolds(const std::string& directory, const std::string& text) {
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (bytes.str().find(text) != std::string::npos) return true;
    }
    return false;
}

// Either the run refuses the names (and stops, as it does for an output over
// its own source), or nothing of the listing or the cross-references is
// lost: the channel or report written last must not overwrite the other's
// bytes (the listing the local cross-reference with one extension for both,
// the global cross-reference the main module's local one with the
// cross-reference extension GBL).
TEST(OutputNameCollisions, CollidingExtensionsLoseNothing) {
    const struct {
        const char* listing;
        const char* xref;
        const char* switches;
        std::vector<std::string> kept;
    } cases[] = {
        {"XRF", "XRF", "DX", {"? 'listed'", "\nVARIABLES CROSS-REFERENCE FOR MAIN.PRG"}},
        {"FLO", "GBL", "DXM", {"? 'listed'", "\nVARIABLES CROSS-REFERENCE FOR MAIN.PRG", "GLOBAL VARIABLES"}},
    };
    for (const auto& names : cases) {
        SCOPED_TRACE(std::string(names.listing) + " and " + names.xref);
        FuzzCase c;
        c.settings.destination = 'F';
        c.settings.outputFileName = "*.FLO";
        c.settings.switches = names.switches;
        c.settings.listingExtension = names.listing;
        c.settings.xrefExtension = names.xref;
        c.files = {{"MAIN.PRG", "IF total > 0\r\n   ? 'listed'\r\n   total = 0\r\nENDIF\r\n"}};
        testing::TempDir dir;
        const CaseResult result = runCase(c, dir.path());
        EXPECT_TRUE(result.problems.empty());
        if (result.quit) continue;
        for (const std::string& text : names.kept) EXPECT_TRUE(anyFileHolds(dir.path(), text)) << text << " was lost";
    }
}

// A program file and a format file of one name (DO SCREEN1, SET FORMAT TO
// SCREEN1) give one listing name: the second listing continues the file the
// first one wrote, and the run goes on to the end.
TEST(OutputNameCollisions, ModulesOfOneNameKeepBothListings) {
    FuzzCase c;
    c.settings.destination = 'F';
    c.settings.outputFileName = "*.FLO";
    c.settings.switches = "XM";
    c.files = {{"MAIN.PRG", "DO SCREEN1\r\nSET FORMAT TO SCREEN1\r\n"},
               {"SCREEN1.PRG", "? 'screen one'\r\n"},
               {"SCREEN1.FMT", "@ 1,1 SAY 'format'\r\n"}};
    testing::TempDir dir;
    const CaseResult result = runCase(c, dir.path());
    EXPECT_TRUE(result.problems.empty());
    EXPECT_FALSE(result.quit);
    std::ifstream in(dir.path() + "/SCREEN1.FLO", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string listing = bytes.str();
    EXPECT_LT(listing.find("? 'screen one'"), listing.find("@ 1,1 SAY 'format'")) << listing;
    EXPECT_NE(listing.find("@ 1,1 SAY 'format'"), std::string::npos) << listing;
    EXPECT_TRUE(anyFileHolds(dir.path(), "GLOBAL VARIABLES"));
}

}  // namespace
}  // namespace tarvo::fuzz
