// Saving the settings into copies of the real program file that a save must
// refuse: read-only, without the tags, with a tag twice, cut short. Nothing
// may be written, not even a temporary file beside it, and the message
// names the file and says why. The real file itself takes the save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "config/settings.h"
#include "config/settings_image.h"
#include "config/settings_store.h"
#include "platform/temp_dir.h"

namespace tarvo {
namespace {

using testing::readFile;
using testing::TempDir;

class SettingsSaveRefusal : public ::testing::Test {
protected:
    SettingsSaveRefusal() : options_(options()), setup_(setup()) {}
    ~SettingsSaveRefusal() override {
        options() = options_;
        setup() = setup_;
    }

private:
    OptionDefaults options_;
    tarvo::Setup setup_;
};

size_t entries(const std::string& directory) {
    return size_t(std::distance(std::filesystem::directory_iterator(directory), {}));
}

TEST_F(SettingsSaveRefusal, RefusedProgramFilesStayUntouched) {
    const std::string program = readFile(TARVO_BINARY);
    const std::string optionTag(taggedOptionDefaults.tag, SettingsTagLength);
    const std::string setupTag(taggedSetup.tag, SettingsTagLength);
    ASSERT_NE(program.find(setupTag), std::string::npos);
    setup().screenLines = 43;  // something to write
    options().destination = 'F';

    const struct {
        const char* what;
        std::string bytes;
        mode_t mode;
        const char* message;
    } cases[] = {
        {"read-only", program, 0555, "read-only"},
        {"no tags", readFile(YESNO_BINARY), 0755, "is not a Tarvo program file"},
        {"a tag twice", program + setupTag + optionTag + std::string(3000, '\0'), 0755, "more than once"},
        {"cut short behind the tag", program.substr(0, program.find(setupTag) + SettingsTagLength + 100), 0755,
         "is not a Tarvo program file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("TARVO", c.bytes);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        for (SaveResult (*save)(std::string_view) : {saveSetup, saveOptionDefaults}) {
            if (std::string(c.what) == "cut short behind the tag" && save == saveOptionDefaults) continue;
            const SaveResult result = save(path);
            EXPECT_FALSE(result);
            EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
            EXPECT_NE(result.message.find("TARVO"), std::string::npos) << result.message;
        }
        EXPECT_EQ(readFile(path), c.bytes);
        EXPECT_EQ(entries(dir.path()), 1u) << "a file was left beside the program";
    }

    TempDir dir;
    const std::string path = dir.write("TARVO", program);
    ASSERT_TRUE(saveSetup(path));
    ASSERT_TRUE(saveOptionDefaults(path));
    const std::string saved = readFile(path);
    EXPECT_EQ(saved.size(), program.size());
    EXPECT_EQ(saved.compare(saved.find(setupTag) + SettingsTagLength, sizeof(tarvo::Setup),
                            reinterpret_cast<const char*>(&setup()), sizeof(tarvo::Setup)),
              0);
}

}  // namespace
}  // namespace tarvo
