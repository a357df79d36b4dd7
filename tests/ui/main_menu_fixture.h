// A fresh main menu for each test: a headless screen, a scripted keyboard that
// can look at the screen whenever a key is read, the settings records put back
// afterwards, and (for the file prompts) a scratch directory made current.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "platform/keyboard_script.h"
#include "platform/screen_grid.h"
#include "run/session.h"

namespace tarvo::menu_test {

// Calls the hook before each key is handed out, so a test can see what the
// screen showed while the program waited.
class WatchedKeyboard : public ScriptKeyboard {
public:
    std::function<void()> beforeRead;
    int readKey() override {
        if (beforeRead) beforeRead();
        return ScriptKeyboard::readKey();
    }
};

class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest();
    ~MainMenuTest() override;

    // Draws the menu for InputFileName "MAIN.PRG".
    void drawMenu();
    // Runs the menu on the keys given so far; returns its MenuKey.
    int runMenu(std::string_view keys);

    // The text of cells column..column+length-1 of a row.
    std::string textAt(int column, int row, int length) const;
    // Every cell of text at (column, row) holds its character in attribute attr.
    ::testing::AssertionResult shows(int column, int row, std::string_view text, uint8_t attr) const;
    // A field of width cells: the text in textAttr, then blanks in padAttr.
    ::testing::AssertionResult showsField(int column, int row, std::string_view text, int width, uint8_t textAttr,
                                          uint8_t padAttr) const;
    uint8_t attrAt(int column, int row) const { return screen.cell(column, row).attr; }

    // A scratch directory made current for the test; files are created in it.
    void useScratchDirectory();
    void makeFile(const std::string& name, const std::string& bytes = "x");
    std::string readFile(const std::string& name) const;

    GridScreen screen;
    WatchedKeyboard keys;
    Session s{screen, keys};

private:
    OptionDefaults savedOptions_;
    tarvo::Setup savedSetup_;
    std::string savedDirectory_;
    std::string scratch_;
};

}  // namespace tarvo::menu_test
