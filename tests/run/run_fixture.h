// A fresh session for tests of the program entry, the run and the writer: a
// headless screen, a scripted keyboard, a temporary working directory (made
// the current directory for the test, as tarvo works in the current one) and
// the settings records restored afterwards. SnoopKeyboard also keeps the
// screen row that was showing each time a key was waited for (not the reads
// of keys announced as waiting, nor the second half of an extended key), so a
// test sees the prompts, which are cleared again once answered.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/keyboard_script.h"
#include "platform/screen_grid.h"
#include "platform/temp_dir.h"
#include "run/session.h"

namespace tarvo::testing {

class SnoopKeyboard : public ScriptKeyboard {
   public:
    explicit SnoopKeyboard(const GridScreen& screen) : screen_(screen) {}

    // While false, keys of the script are not yet "pressed": keyPressed is
    // false (a waiting read still gets them). Lets a test press a key in the
    // middle of a run.
    std::function<bool()> releaseWhen;

    bool keyPressed() override {
        announced_ = (!releaseWhen || releaseWhen()) && ScriptKeyboard::keyPressed();
        return announced_;
    }
    int readKey() override {
        if (!announced_ && !extendedPending_) {
            const TextWindow w = screen_.window();
            prompts.push_back(screen_.rowText(w.top + screen_.whereY() - 1));
        }
        announced_ = false;
        const int key = ScriptKeyboard::readKey();
        extendedPending_ = key == 0 && !extendedPending_;
        return key;
    }

    // The screen row under the cursor at each waiting read.
    std::vector<std::string> prompts;

   private:
    const GridScreen& screen_;
    bool announced_ = false;
    bool extendedPending_ = false;
};

class SessionTest : public ::testing::Test {
   protected:
    SessionTest()
        : savedOptions_(options()),
          savedSetup_(setup()),
          savedDirectory_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path());
    }
    ~SessionTest() override {
        options() = savedOptions_;
        setup() = savedSetup_;
        std::error_code ignored;
        std::filesystem::current_path(savedDirectory_, ignored);
    }

    // The screen rows 1..last, trailing blanks removed.
    std::vector<std::string> rows(int last) const {
        std::vector<std::string> out;
        for (int row = 1; row <= last; ++row) out.push_back(screen.rowText(row));
        return out;
    }
    // How often text occurs on the whole screen.
    int countOnScreen(std::string_view text) const {
        int count = 0;
        for (int row = 1; row <= ScreenRows; ++row)
            for (size_t at = screen.rowText(row).find(text); at != std::string::npos;
                 at = screen.rowText(row).find(text, at + 1))
                ++count;
        return count;
    }

    TempDir dir;
    GridScreen screen;
    SnoopKeyboard keyboard{screen};
    Session s{screen, keyboard};

   private:
    OptionDefaults savedOptions_;
    tarvo::Setup savedSetup_;
    std::filesystem::path savedDirectory_;
};

}  // namespace tarvo::testing
