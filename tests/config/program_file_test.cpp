// The built tarvo program file carries each settings record exactly once,
// behind its tag, with the factory defaults; saving into a copy of it
// changes only the record's bytes, and the copy then starts with the saved
// values behind its tags.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "config/settings_file.h"
#include "config/settings_store.h"
#include "platform/temp_dir.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;

// This test program is built from the same settings source: its records,
// as they are before any test runs, are the factory defaults.
const std::string factoryOptions = optionBytes();
const std::string factorySetup = setupBytes();

const char* const NotLinked =
    " (the records are linked into tarvo only when its code references options() or setup())";

TEST(ProgramFile, HoldsEachTagOnceFollowedByTheFactoryDefaults) {
    std::string binary = readFile(TARVO_BINARY);
    ASSERT_FALSE(binary.empty()) << TARVO_BINARY;
    for (auto [tag, factory] : {std::pair{optionTag(), factoryOptions}, std::pair{setupTag(), factorySetup}}) {
        SCOPED_TRACE(tag);
        std::vector<size_t> at = occurrences(binary, tag);
        ASSERT_EQ(at.size(), 1u) << "tag count in " << TARVO_BINARY << NotLinked;
        EXPECT_EQ(binary.substr(at[0] + tag.size(), factory.size()), factory);
    }
    // A few defaults read straight from the file, as the next start sees them.
    size_t optionsStart = occurrences(binary, optionTag())[0] + SettingsTagLength;
    EXPECT_EQ(binary[optionsStart], 'S');
    EXPECT_EQ(binary.substr(optionsStart + 270, 9), "\x08(screen)");
    size_t heading = occurrences(binary, setupTag())[0] + SettingsTagLength + ReportHeadingOffset;
    EXPECT_EQ(uint8_t(binary[heading]), 67);
}

TEST(ProgramFile, SavingIntoACopyChangesOnlyTheListedBytes) {
    std::string original = readFile(TARVO_BINARY);
    std::vector<size_t> optionsAt = occurrences(original, optionTag());
    std::vector<size_t> setupAt = occurrences(original, setupTag());
    ASSERT_TRUE(optionsAt.size() == 1 && setupAt.size() == 1) << NotLinked;
    size_t optionsStart = optionsAt[0] + SettingsTagLength, setupStart = setupAt[0] + SettingsTagLength;

    SettingsGuard guard;
    TempDir dir;
    std::string copy = dir.write("TARVO.EXE", original);
    ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
    options().destination = 'O';
    options().crossReference = 1;
    options().reserved = 0x77;
    options().outputFileName.assign("ALL.PRN");
    options().firstLine = 10;
    setup().clipperDialect = 1;
    setup().moduleExtension.assign("PRX");
    setup().footerColor = 0x1F;

    SaveResult saved = saveOptionDefaults(copy);
    ASSERT_TRUE(saved) << saved.message;
    std::string afterOptions = readFile(copy);
    for (size_t offset : differingOffsets(original, afterOptions)) {
        EXPECT_TRUE(offset >= optionsStart && offset < optionsStart + OptionsSize) << offset;
        EXPECT_NE(offset, optionsStart + 13);
    }
    saved = saveSetup(copy);
    ASSERT_TRUE(saved) << saved.message;
    std::string afterBoth = readFile(copy);
    for (size_t offset : differingOffsets(afterOptions, afterBoth))
        EXPECT_TRUE(offset >= setupStart && offset < setupStart + SetupSize) << offset;

    // What the copy starts with.
    std::string expectedOptions = optionBytes();
    expectedOptions[13] = original[optionsStart + 13];
    EXPECT_EQ(afterBoth.substr(optionsStart, OptionsSize), expectedOptions);
    EXPECT_EQ(afterBoth.substr(setupStart, SetupSize), setupBytes());
    EXPECT_EQ(afterBoth.size(), original.size());
}

}  // namespace
}  // namespace tarvo
