// The in-memory screen: window-relative writes, wrapping, scrolling, clipping,
// clearing, the whole-screen image and the hardware cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen_grid.h"

namespace tarvo {
namespace {

TEST(GridScreen, StartsBlankInPlainTextWithCursorHome) {
    GridScreen s;
    // A new grid starts with attribute 7 and the cursor in the top-left cell.
    EXPECT_EQ(s.textAttr(), 7);
    EXPECT_EQ(s.whereX(), 1);
    EXPECT_EQ(s.whereY(), 1);
    // rowText leaves out trailing blanks, so a blank row reads as "", yet the cell check shows the
    // blanks still carry attribute 7.
    for (int r = 1; r <= ScreenRows; ++r) EXPECT_EQ(s.rowText(r), "");
    EXPECT_EQ(s.cell(80, 25), (ScreenCell{' ', 7}));
}

TEST(GridScreen, WritesAtCursorInCurrentAttribute) {
    GridScreen s;
    s.gotoXY(5, 3);
    s.setTextAttr(0x1E);
    s.write("Tarvo");
    // gotoXY(5, 3) leaves four blanks in front of the text, which rowText keeps because they are
    // not trailing.
    EXPECT_EQ(s.rowText(3), "    Tarvo");
    EXPECT_EQ(s.cell(5, 3), (ScreenCell{'T', 0x1E}));
    EXPECT_EQ(s.attrAt(9, 3), 0x1E);
    // The attribute goes only to the written cells: columns 5 to 9 get 0x1E, and column 10 keeps
    // 7.
    EXPECT_EQ(s.attrAt(10, 3), 7);
    EXPECT_EQ(s.whereX(), 10);
    EXPECT_EQ(s.whereY(), 3);
}

TEST(GridScreen, ForegroundAndBackgroundSetSeparately) {
    GridScreen s;
    // 0x80|0x17 is 0x97. setForeground(14) replaces the low four bits, giving 0x9E, and
    // setBackground(4) replaces the next three, giving 0xCE; the top bit survives both.
    s.setTextAttr(0x80 | 0x17);
    s.setForeground(14);
    EXPECT_EQ(s.textAttr(), 0x80 | 0x1E);
    s.setBackground(4);
    EXPECT_EQ(s.textAttr(), 0x80 | 0x4E);
}

TEST(GridScreen, WindowPositionsAreRelativeAndSettingAWindowHomesTheCursor) {
    GridScreen s;
    s.gotoXY(30, 20);
    // The window fields run left, top, right, bottom, so this window spans columns 10 to 20 and
    // rows 5 to 8; setting it also moves the cursor to window position 1,1.
    s.setWindow({10, 5, 20, 8});
    EXPECT_EQ(s.whereX(), 1);
    EXPECT_EQ(s.whereY(), 1);
    s.gotoXY(2, 3);
    s.write("ab");
    // Window position (2, 3) maps to screen position (10+2-1, 5+3-1), which is (11, 7).
    EXPECT_EQ(s.cell(11, 7).ch, 'a');
    EXPECT_EQ(s.cell(12, 7).ch, 'b');
    int column = 0, row = 0;
    // hardwareCursor reports screen coordinates: after "ab" from column 11, the cursor sits at
    // column 13 on row 7.
    s.hardwareCursor(column, row);
    EXPECT_EQ(column, 13);
    EXPECT_EQ(row, 7);
}

TEST(GridScreen, PositionOutsideTheWindowLeavesTheCursor) {
    GridScreen s;
    s.setWindow({10, 5, 20, 8});
    s.gotoXY(3, 2);
    // The window is 11 columns by 4 rows. Each pair has a column of 0, 12 or below zero, or a row
    // of 0 or 5, or uses the screen's own size, so every move is ignored and the cursor stays at
    // 3,2.
    for (auto [c, r] : std::vector<std::pair<int, int>>{{0, 1}, {12, 1}, {1, 0}, {1, 5}, {-3, 2}, {80, 25}}) {
        s.gotoXY(c, r);
        EXPECT_EQ(s.whereX(), 3) << c << "," << r;
        EXPECT_EQ(s.whereY(), 2) << c << "," << r;
    }
}

TEST(GridScreen, ImpossibleWindowIsIgnored) {
    GridScreen s;
    s.setWindow({2, 2, 9, 9});
    // The rejected windows have a left edge of 0, a right edge of 81, left past right, top past
    // bottom, and a bottom of 26; each leaves the {2,2,9,9} window in place.
    for (TextWindow w : std::vector<TextWindow>{{0, 1, 80, 25}, {1, 1, 81, 25}, {5, 1, 4, 25}, {1, 9, 80, 8},
                                                 {1, 1, 80, 26}}) {
        s.setWindow(w);
        EXPECT_EQ(s.window().left, 2);
        EXPECT_EQ(s.window().bottom, 9);
    }
}

TEST(GridScreen, WritingPastTheRightEdgeContinuesOnTheNextWindowRow) {
    GridScreen s;
    s.setWindow({10, 5, 14, 8});
    // The window is five columns wide (10 to 14), so "abcde" fills row 5 and "fgh" continues on
    // row 6, leaving the cursor at window position 4,2.
    s.write("abcdefgh");
    EXPECT_EQ(s.rowText(5), std::string(9, ' ') + "abcde");
    EXPECT_EQ(s.rowText(6), std::string(9, ' ') + "fgh");
    EXPECT_EQ(s.whereX(), 4);
    EXPECT_EQ(s.whereY(), 2);
    EXPECT_EQ(s.cell(15, 5).ch, ' ');  // nothing beyond the window's edge
}

TEST(GridScreen, FillingARowThenEndingTheLineGivesNoEmptyRow) {
    GridScreen s;
    s.write(std::string(80, 'x'));
    // A full row leaves the cursor at column 81, with the wrap pending.
    EXPECT_EQ(s.whereX(), 81);  // wrap pending
    EXPECT_EQ(s.whereY(), 1);
    // The lineEnd performs the pending move to row 2 only once, so no empty row appears between
    // the full row and the next text.
    s.lineEnd();
    s.write("next");
    EXPECT_EQ(s.rowText(2), "next");
}

TEST(GridScreen, FillingTheBottomRightCellDoesNotScroll) {
    GridScreen s;
    s.gotoXY(1, 1);
    s.write("top");
    s.gotoXY(1, 25);
    // Filling the last cell of the screen leaves the wrap pending instead of scrolling, so row 1
    // keeps "top".
    s.write(std::string(80, '='));
    EXPECT_EQ(s.rowText(1), "top");
    EXPECT_EQ(s.rowText(25), std::string(80, '='));
    int column = 0, row = 0;
    s.hardwareCursor(column, row);
    // Even with the wrap pending, the hardware cursor stays on the last cell, 80,25.
    EXPECT_EQ(column, 80);
    EXPECT_EQ(row, 25);
}

TEST(GridScreen, LineEndOnTheBottomRowScrollsOnlyTheWindow) {
    GridScreen s;
    // Each row gets its own letter, from A on row 1 to Y on row 25, so the checks can show which
    // row's cells moved where.
    for (int r = 1; r <= 25; ++r) {
        s.gotoXY(1, r);
        s.write(std::string(80, char('A' + r - 1)));
    }
    // The window spans columns 3 to 6 and rows 2 to 4. Window row 3 is screen row 4, so "xy" lands
    // in columns 3 and 4 of the D row.
    s.setWindow({3, 2, 6, 4});
    s.setTextAttr(0x20);
    s.gotoXY(1, 3);
    s.write("xy");
    // Because the cursor is on the window's bottom row, lineEnd scrolls only columns 3 to 6: row 2
    // takes "CCCC", row 3 takes "xyDD", and row 4 is blanked in attribute 0x20. The cursor goes to
    // window position 1,3.
    s.lineEnd();
    EXPECT_EQ(s.whereX(), 1);
    EXPECT_EQ(s.whereY(), 3);
    EXPECT_EQ(s.rowText(1), std::string(80, 'A'));
    EXPECT_EQ(s.rowText(2), "BB" + std::string(4, 'C') + std::string(74, 'B'));
    EXPECT_EQ(s.rowText(3), "CCxyDD" + std::string(74, 'C'));
    EXPECT_EQ(s.rowText(4), "DD    " + std::string(74, 'D'));
    EXPECT_EQ(s.attrAt(3, 4), 0x20);  // the new row is blank in the current attribute
    EXPECT_EQ(s.rowText(5), std::string(80, 'E'));
}

TEST(GridScreen, FullWidthWindowScrollKeepsRowsOutsideIt) {
    GridScreen s;
    s.gotoXY(1, 1);
    s.write("title");
    s.gotoXY(1, 25);
    s.write("footer");
    // This window keeps rows 1 and 25 out, leaving 23 rows, 2 to 24.
    s.setWindow({1, 2, 80, 24});
    for (int i = 0; i < 30; ++i) {
        s.write("line " + std::to_string(i));
        s.lineEnd();
    }
    EXPECT_EQ(s.rowText(1), "title");
    EXPECT_EQ(s.rowText(25), "footer");
    EXPECT_EQ(s.rowText(2), "line 8");
    EXPECT_EQ(s.rowText(23), "line 29");
    EXPECT_EQ(s.rowText(24), "");
    EXPECT_EQ(s.whereY(), 23);

    // The image is in screen order whatever the storage order after scrolling.
    uint8_t image[ScreenBytes];
    s.readScreen(image);
    // The image is row by row with two bytes per cell, the character and then the attribute.
    // Offset 80*2 is row 2, column 1, and offset 24*80*2 is row 25, column 1.
    EXPECT_EQ(image[(1 * 80) * 2], 'l');
    EXPECT_EQ(image[(24 * 80) * 2], 'f');
}

TEST(GridScreen, WritingAcrossTheBottomEdgeScrolls) {
    GridScreen s;
    s.setWindow({1, 1, 4, 2});
    // "abcd" and "efgh" fill the 4x2 window. Writing "i" with the wrap pending on the bottom row
    // scrolls, so "abcd" is lost and "ij" starts the new row.
    s.write("abcdefghij");
    EXPECT_EQ(s.rowText(1), "efgh");
    EXPECT_EQ(s.rowText(2), "ij");
}

TEST(GridScreen, BellSoundsAndMovesNothing) {
    GridScreen s;
    // A bell byte in the text and a call to bell() each count once. Neither takes a cell, so "ab"
    // stays together and the cursor ends at column 3.
    s.write("a\ab");
    s.bell();
    EXPECT_EQ(s.rowText(1), "ab");
    EXPECT_EQ(s.whereX(), 3);
    EXPECT_EQ(s.bellCount(), 2);
}

TEST(GridScreen, ClearWindowBlanksInCurrentAttributeAndHomesTheCursor) {
    GridScreen s;
    for (int r = 1; r <= 25; ++r) {
        s.gotoXY(1, r);
        s.write(std::string(80, '#'));
    }
    // The window covers columns 5 to 10 on rows 5 and 6.
    s.setWindow({5, 5, 10, 6});
    s.gotoXY(3, 2);
    s.setTextAttr(0x4F);
    // clearWindow blanks only those six cells per row, in the current attribute 0x4F, and homes
    // the cursor. Column 4 and row 7 keep their '#' and attribute 7.
    s.clearWindow();
    EXPECT_EQ(s.whereX(), 1);
    EXPECT_EQ(s.whereY(), 1);
    EXPECT_EQ(s.rowText(5), "####      " + std::string(70, '#'));
    EXPECT_EQ(s.rowText(6), "####      " + std::string(70, '#'));
    EXPECT_EQ(s.rowText(7), std::string(80, '#'));
    EXPECT_EQ(s.attrAt(5, 5), 0x4F);
    EXPECT_EQ(s.attrAt(4, 5), 7);
}

TEST(GridScreen, ClearToEndOfRowStopsAtTheWindowEdge) {
    GridScreen s;
    s.write(std::string(80, '#'));
    s.setWindow({1, 1, 40, 25});
    s.gotoXY(11, 1);
    // Clearing from column 11 blanks columns 11 to 40, the window's right edge, and leaves the
    // cursor where it was.
    s.clearToEndOfRow();
    EXPECT_EQ(s.rowText(1), std::string(10, '#') + std::string(30, ' ') + std::string(40, '#'));
    EXPECT_EQ(s.whereX(), 11);
}

TEST(GridScreen, ScreenImageRoundTrips) {
    GridScreen s;
    s.setTextAttr(0x1F);
    s.gotoXY(1, 1);
    // Bytes above 0x7F are stored as given. The last cell of the image is at ScreenBytes-2, with
    // its attribute after it.
    s.write("\xC9\xCD\xBB");
    s.gotoXY(80, 25);
    s.write("\xFE");
    uint8_t saved[ScreenBytes];
    s.readScreen(saved);
    EXPECT_EQ(saved[0], 0xC9);
    EXPECT_EQ(saved[1], 0x1F);
    EXPECT_EQ(saved[ScreenBytes - 2], 0xFE);
    EXPECT_EQ(saved[ScreenBytes - 1], 0x1F);

    s.setTextAttr(7);
    s.clearWindow();
    EXPECT_EQ(s.rowText(1), "");
    // writeScreen puts back every character and attribute, so a second readScreen gives the same
    // bytes as the first.
    s.writeScreen(saved);
    EXPECT_EQ(s.rowText(1), "\xC9\xCD\xBB");
    EXPECT_EQ(s.cell(80, 25), (ScreenCell{0xFE, 0x1F}));
    uint8_t again[ScreenBytes];
    s.readScreen(again);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(saved), ScreenBytes),
              std::string(reinterpret_cast<char*>(again), ScreenBytes));
}

TEST(GridScreen, HardwareCursorCanBeHiddenAndFollowsTheNextMove) {
    GridScreen s;
    // Row 32 lies below the 25 screen rows, and hardwareCursor reports it as set.
    s.setHardwareCursor(0, 32);
    int column = 0, row = 0;
    s.hardwareCursor(column, row);
    EXPECT_EQ(row, 32);
    // The next gotoXY moves the hardware cursor back to the logical cursor.
    s.gotoXY(4, 2);
    s.hardwareCursor(column, row);
    EXPECT_EQ(column, 4);
    EXPECT_EQ(row, 2);
}

TEST(GridScreen, OffScreenInspectionIsSafe) {
    GridScreen s;
    // Coordinates off the screen read as attribute 0 and empty text rather than as a cell.
    EXPECT_EQ(s.attrAt(0, 1), 0);
    EXPECT_EQ(s.attrAt(81, 1), 0);
    EXPECT_EQ(s.attrAt(1, 26), 0);
    EXPECT_EQ(s.rowText(0), "");
    EXPECT_EQ(s.rowText(26), "");
}

TEST(GridScreen, DecodedTextShowsItsCharactersAndKeepsStandInBytes) {
    GridScreen s;
    s.setTextAttr(0x1E);
    s.write("\xb3 ");
    // writeDecoded takes UTF-32 text and applies its attribute to those cells only. Cells store a
    // code page byte, or '?' where there is none, while rowUtf8 and shownGlyph show the decoded
    // character. The two bytes before plus ten characters bring the cursor to column 13.
    s.writeDecoded(U"Atenção Ж\t", 0x07);
    EXPECT_EQ(s.textAttr(), 0x1E) << "the current attribute stays";
    EXPECT_EQ(s.rowText(1), "\xb3 Aten\x87?o ?\t") << "code page 437 stand-ins, '?' for none";
    EXPECT_EQ(s.rowUtf8(1), "│ Atenção Ж○") << "a tab shows as the PC's glyph";
    EXPECT_EQ(s.cell(3, 1), (ScreenCell{'A', 0x07}));
    // Columns 1 and 2 hold the own bytes, so 'A' through 'n' take columns 3 to 6 and 'ç' is in
    // column 7.
    EXPECT_EQ(s.shownGlyph(7, 1), U'ç');
    EXPECT_EQ(s.whereX(), 13);
}

TEST(GridScreen, OwnTextOverDecodedCellsShowsItsGlyphsAgain) {
    GridScreen s;
    s.writeDecoded(U"жжжж", 0x07);
    s.gotoXY(2, 1);
    // Cells 2 and 3, overwritten with own bytes, show those bytes' glyphs; cells 1 and 4 keep
    // their decoded character.
    s.write("\xc4\xc4");
    EXPECT_EQ(s.rowUtf8(1), "ж──ж");
    s.gotoXY(4, 1);
    // Clearing from column 4 removes the decoded character there along with the cell.
    s.clearToEndOfRow();
    EXPECT_EQ(s.rowUtf8(1), "ж──");
    s.clearWindow();
    s.write("abcd");
    EXPECT_EQ(s.rowUtf8(1), "abcd") << "a cleared row shows no decoded character again";
}

TEST(GridScreen, OwnTextThatWrapsOverDecodedCellsClearsExactlyTheCellsItCovers) {
    GridScreen s;
    // Twelve characters exactly fill the 4x3 window, leaving the wrap pending on its last cell.
    s.setWindow({11, 1, 14, 3});  // four columns, three rows
    s.writeDecoded(U"жжжжжжжжжжжж", 0x07);
    s.gotoXY(3, 1);
    s.write("ab\x07" "cd");  // the bell takes no cell
    // From window column 3, "ab" takes columns 13 and 14 of row 1, and "cd" wraps to columns 11
    // and 12 of row 2; only those four cells lose their decoded character.
    EXPECT_EQ(s.rowUtf8(1), "          жжab");
    EXPECT_EQ(s.rowUtf8(2), "          cdжж");
    s.gotoXY(3, 3);
    s.write("xyz");  // the last row: the write scrolls, and its new row is blank
    // "xy" fills the rest of row 3, and "z" scrolls the window, so each row moves up with its
    // decoded cells and row 3 holds only "z".
    EXPECT_EQ(s.rowUtf8(1), "          cdжж");
    EXPECT_EQ(s.rowUtf8(2), "          жжxy");
    EXPECT_EQ(s.rowUtf8(3), "          z");
}

TEST(GridScreen, DecodedTextWrapsScrollsAndIsGoneAfterARestoredImage) {
    GridScreen s;
    s.setWindow({11, 1, 14, 2});  // four columns, two rows
    s.writeDecoded(U"ПриветМир", 0x07);  // three rows: the first scrolls away
    // Nine characters in a 4x2 window run as four, four and one, so the first four scroll away.
    EXPECT_EQ(s.rowUtf8(1), "          етМи");
    EXPECT_EQ(s.rowUtf8(2), "          р");
    uint8_t image[ScreenBytes];
    s.readScreen(image);
    s.writeScreen(image);
    EXPECT_EQ(s.rowUtf8(1), "          ????") << "the image holds the stand-in bytes";
}

}  // namespace
}  // namespace tarvo
