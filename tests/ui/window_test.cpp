// The window stack: frames, windows moved back onto the screen, the screen,
// cursor and colour put back by closeWindow, and the refused second window.
#include "ui/window.h"

#include <cstdio>
#include <cstring>

#include "platform/program.h"
#include "ui/ui_fixture.h"

namespace tarvo::ui_test {
namespace {

// Tests drawFrame, openWindow and closeWindow; coordinates are 1-based columns and rows, and both
// corners given are inclusive.
class WindowTest : public UiTest {};

TEST_F(WindowTest, SingleFrameOfTheConfigurationBox) {
    // Columns 54 to 79 make 26 cells, so the top and bottom rows are read 26 characters wide: one
    // corner, 24 edge cells, one corner.
    drawFrame(s, 54, 5, 79, 24, SingleFrame, 0x1F);
    EXPECT_EQ(textAt(54, 5, 26), "\xDA" + std::string(24, '\xC4') + "\xBF");
    EXPECT_EQ(textAt(54, 24, 26), "\xC0" + std::string(24, '\xC4') + "\xD9");
    // Rows 6 to 23 lie between the top row 5 and the bottom row 24; only columns 54 and 79 get a
    // side character.
    for (int row = 6; row <= 23; ++row) {
        EXPECT_EQ(screen.cell(54, row).ch, 0xB3) << row;
        EXPECT_EQ(screen.cell(79, row).ch, 0xB3) << row;
        EXPECT_EQ(screen.cell(55, row).ch, ' ') << "the inside is not drawn";
    }
    // The attribute argument colours the frame cells, checked here at the bottom-right corner.
    EXPECT_EQ(attrAt(79, 24), 0x1F);
    // The rows just above and below the box stay blank, so nothing is drawn outside it.
    EXPECT_EQ(screen.cell(54, 4).ch, ' ');
    EXPECT_EQ(screen.cell(54, 25).ch, ' ');
}

TEST_F(WindowTest, DrawFrameEndsWithTheFullScreenAndTheCursorTopLeft) {
    // Besides the corners, the state drawFrame leaves behind is checked: a full 80x25 window, the
    // cursor at 1,1 and the frame's colour 0x0F as the text attribute.
    drawFrame(s, 1, 4, 51, 24, DoubleFrame, 0x0F);
    EXPECT_EQ(textAt(1, 4, 2), "\xC9\xCD");
    EXPECT_EQ(screen.cell(51, 4).ch, 0xBB);
    EXPECT_EQ(screen.cell(1, 10).ch, 0xBA);
    EXPECT_EQ(screen.cell(1, 24).ch, 0xC8);
    EXPECT_EQ(screen.cell(51, 24).ch, 0xBC);
    TextWindow w = screen.window();
    EXPECT_EQ(w.left, 1);
    EXPECT_EQ(w.top, 1);
    EXPECT_EQ(w.right, 80);
    EXPECT_EQ(w.bottom, 25);
    EXPECT_EQ(screen.whereX(), 1);
    EXPECT_EQ(screen.whereY(), 1);
    EXPECT_EQ(screen.textAttr(), 0x0F);
}

TEST_F(WindowTest, FrameInTheBottomRightCornerDoesNotScroll) {
    // Row 1 must still read "top" after the cell at 80,25 is written, which shows that writing the
    // last cell did not scroll the screen.
    screen.gotoXY(1, 1);
    screen.write("top");
    drawFrame(s, 70, 20, 80, 25, SingleFrame, 0x07);
    EXPECT_EQ(screen.rowText(1), "top");
    EXPECT_EQ(screen.cell(80, 25).ch, 0xD9);
    EXPECT_EQ(screen.cell(70, 20).ch, 0xDA);
}

TEST_F(WindowTest, FrameTypeZeroDrawsNothing) {
    // With NoFrame, every row stays empty, even rows 24 and 25 below the box.
    drawFrame(s, 1, 1, 80, 23, NoFrame, 0x00);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.rowText(row), "");
}

TEST_F(WindowTest, WindowStickingOutIsMovedBackWhole) {
    // Columns 60 to 90 are 31 wide; moving the window 10 columns left gives 50 to 80 with the
    // width kept. Below, rows 20 to 30 move up 5 to rows 15 to 25.
    openWindow(s, 60, 4, 90, 10, 0x07, SingleFrame);
    EXPECT_EQ(screen.cell(50, 4).ch, 0xDA);
    EXPECT_EQ(screen.cell(80, 4).ch, 0xBF);
    EXPECT_EQ(screen.cell(80, 10).ch, 0xD9);
    closeWindow(s);
    openWindow(s, 10, 20, 20, 30, 0x07, SingleFrame);
    EXPECT_EQ(screen.cell(10, 15).ch, 0xDA);
    EXPECT_EQ(screen.cell(20, 25).ch, 0xD9);
    closeWindow(s);
}

TEST_F(WindowTest, WindowThatCannotBeMovedBackIsCut) {
    // Columns 5 to 95 are 91 wide, more than the 80 the screen has, so the left edge stays at 5
    // and the right edge is cut at 80.
    openWindow(s, 5, 1, 95, 5, 0x07, SingleFrame);
    EXPECT_EQ(screen.cell(5, 1).ch, 0xDA);
    EXPECT_EQ(screen.cell(80, 1).ch, 0xBF);
    EXPECT_EQ(screen.cell(80, 5).ch, 0xD9);
    closeWindow(s);
}

TEST_F(WindowTest, CloseWindowPutsBackScreenCursorAndTheColourUnderTheCursor) {
    // Each row gets its row number as its attribute, so the colour of a cell tells which row it
    // came from.
    for (int row = 1; row <= 25; ++row) {
        screen.setTextAttr(uint8_t(row));
        screen.gotoXY(1, row);
        screen.write("row " + std::to_string(row));
    }
    screen.gotoXY(3, 7);  // on "w" of "row 7", attribute 7
    // 0x4E differs from the 7 under the cursor, so the final check shows where the restored colour
    // comes from.
    screen.setTextAttr(0x4E);
    uint8_t before[ScreenBytes];
    screen.readScreen(before);

    // Inside the window the test narrows the screen window, clears it and writes, which changes
    // the screen, window and cursor that closeWindow has to undo.
    openWindow(s, 1, 4, 51, 24, 0x0F, SingleFrame);
    EXPECT_EQ(s.ui.WindowDepth, 1);
    screen.setWindow({3, 5, 50, 23});
    screen.clearWindow();
    screen.write("inside the window");
    closeWindow(s);

    uint8_t after[ScreenBytes];
    screen.readScreen(after);
    // The whole screen buffer must be byte for byte what it was before openWindow.
    EXPECT_EQ(std::memcmp(before, after, ScreenBytes), 0);
    TextWindow w = screen.window();
    EXPECT_EQ(w.left, 1);
    EXPECT_EQ(w.top, 1);
    EXPECT_EQ(w.right, 80);
    EXPECT_EQ(w.bottom, 25);
    EXPECT_EQ(screen.whereX(), 3);
    EXPECT_EQ(screen.whereY(), 7);
    // 7, not 0x4E: the attribute is taken from the cell under the restored cursor at 3,7.
    EXPECT_EQ(screen.textAttr(), 7);
    EXPECT_EQ(s.ui.WindowDepth, 0);
    EXPECT_FALSE(s.ui.savedScreen);
}

TEST_F(WindowTest, WindowsCanBeOpenedAgainAfterClosing) {
    // Three open and close pairs in a row leave the depth at 0, so the refusal depends on nesting,
    // not on how many windows were opened.
    for (int i = 0; i < 3; ++i) {
        openWindow(s, 1, 1, 80, 23, 0x00, NoFrame);
        closeWindow(s);
    }
    EXPECT_EQ(s.ui.WindowDepth, 0);
}

// The second window ends the program; an end handler shows what the screen
// held by then.
GridScreen* endScreen = nullptr;
// The end handler takes no arguments, so it reaches the screen through the endScreen pointer; it
// prints each row and then the bell count to stderr, where EXPECT_EXIT looks.
void printScreenRows() {
    for (int row = 1; row <= 25; ++row)
        std::fprintf(stderr, "%s\n", endScreen->rowText(row).c_str());
    std::fprintf(stderr, "bells %d\n", endScreen->bellCount());
}

TEST_F(WindowTest, SecondWindowEndsTheProgramWithItsMessage) {
    // The threadsafe style runs the test body in a fresh child process, so the exit and the
    // handler's output do not end the test run itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Stderr must show the message on a line of its own and later "bells 1", with any printed
    // screen rows between; the exit code must be 0.
    EXPECT_EXIT(
        {
            endScreen = &screen;
            installEndHandler(printScreenRows);
            openWindow(s, 1, 1, 80, 23, 0x00, NoFrame);
            screen.gotoXY(1, 5);
            openWindow(s, 1, 4, 51, 24, 0x0F, SingleFrame);
        },
        ::testing::ExitedWithCode(0), "\n Windows nested too deep\n(.|\n)*bells 1");
}

}  // namespace
}  // namespace tarvo::ui_test
