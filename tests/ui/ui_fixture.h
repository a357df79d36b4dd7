// A fresh session for the tests of the interactive building blocks: a
// headless screen, a scripted keyboard that can look at the screen whenever a
// key is read, and the settings records (Extras too) put back after each test. Keys are
// written as codes: characters as themselves, extended keys as 256 + scan
// code (the KeyHome ... KeyDel constants).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/extras.h"
#include "config/settings.h"
#include "platform/keyboard_script.h"
#include "platform/screen_grid.h"
#include "run/session.h"

namespace tarvo::ui_test {

// Calls beforeRead when the program waits for a key press (not for the second
// read of an extended key), so a test can see what the screen showed then.
class SpyKeyboard : public ScriptKeyboard {
   public:
    std::function<void()> beforeRead;
    int readKey() override {
        if (beforeRead && !extendedPending_) beforeRead();
        int key = ScriptKeyboard::readKey();
        extendedPending_ = key == 0;
        return key;
    }

   private:
    bool extendedPending_ = false;
};

// Characters of a text as key codes.
inline std::vector<int> typed(std::string_view text) {
    return std::vector<int>(text.begin(), text.end());
}

class UiTest : public ::testing::Test {
   protected:
    UiTest() : savedOptions_(options()), savedSetup_(setup()), savedExtras_(extras()) {}
    ~UiTest() override {
        options() = savedOptions_;
        setup() = savedSetup_;
        extras() = savedExtras_;
    }

    // Queues key codes; those above 255 go in as 0 and their scan code.
    void press(const std::vector<int>& codes) {
        for (int code : codes) {
            if (code > 255)
                keys.pushExtended(code - 256);
            else
                keys.pushKey(code);
        }
    }
    void press(std::string_view text) { press(typed(text)); }

    // The characters of cells column..column+length-1 of a screen row.
    std::string textAt(int column, int row, int length) const {
        std::string text;
        for (int c = column; c < column + length; ++c) text += char(screen.cell(c, row).ch);
        return text;
    }
    uint8_t attrAt(int column, int row) const { return screen.cell(column, row).attr; }

    GridScreen screen;
    SpyKeyboard keys;
    Session s{screen, keys};

   private:
    OptionDefaults savedOptions_;
    tarvo::Setup savedSetup_;
    Extras savedExtras_;
};

}  // namespace tarvo::ui_test
