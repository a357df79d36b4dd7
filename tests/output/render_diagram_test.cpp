// Flow diagrams beside the listed lines: margins, corners, the LOOP, EXIT and
// RETURN arrows, graphic and text diagrams, line numbers, colours, text
// blocks and the options that leave parts out.
#include "render_harness.h"

namespace tarvo {
namespace {

// One program with every structure, LOOP and EXIT nested inside others and a closing RETURN,
// listed by both the graphic and the text test so that their rows line up one for one.
const std::vector<std::string> Structures = {
    "DO WHILE .T.", "IF x",  "LOOP",     "ENDIF", "DO CASE", "CASE a",       "? 1",
    "OTHERWISE",    "EXIT",  "ENDCASE",  "ENDDO", "FOR i = 1 TO 3",          "? i",
    "NEXT",         "SCAN",  "EXIT",     "ENDSCAN", "PRINT", "? z", "END PRINTJOB", "RETURN",
};

class DiagramTest : public RenderTest {
protected:
    // Condition comments are off, so closing lines end with the source text;
    // ConditionCommentOnTheClosingLine turns them on.
    DiagramTest() { options().commentCondition = 0; }
};

TEST_F(DiagramTest, WorkedExampleWithTheDefaultSettings) {
    // Each open structure adds a 4-column margin and then comes one corner column: "? x" starts at
    // column 6, behind "│", three spaces and a blank corner.
    EXPECT_EQ(listing({"IF x", "? x", "ELSE", "? y", "ENDIF"}),
              cpLines({"┌IF x", "│    ? x", "├ELSE", "│    ? y", "└ENDIF"}));
}

TEST_F(DiagramTest, GraphicDiagramsOfEveryStructure) {
    // DO WHILE and SCAN take double-line corners, FOR a double frame, DO CASE mixed ones, and IF
    // and PRINT single ones; LOOP and EXIT draw ▲ or ▼ and then ═ up to the statement.
    EXPECT_EQ(listing(Structures), cpLines({
                                       "╓DO WHILE .T.",
                                       "║   ┌IF x",
                                       "▲════════LOOP",
                                       "║   └ENDIF",
                                       "║   ╒DO CASE",
                                       "║   ╞CASE a",
                                       "║   │    ? 1",
                                       "║   ╞OTHERWISE",
                                       "▼════════EXIT",
                                       "║   ╘ENDCASE",
                                       "╙ENDDO",
                                       "╔FOR i = 1 TO 3",
                                       "║    ? i",
                                       "╚NEXT",
                                       "╓SCAN",
                                       "▼════EXIT",
                                       "╙ENDSCAN",
                                       "┌PRINT",
                                       "│    ? z",
                                       "└END PRINTJOB",
                                       "◄RETURN",
                                   }));
}

TEST_F(DiagramTest, TextDiagramsOfEveryStructure) {
    // W marks a DO WHILE margin, L a FOR and P a PRINT, while ^, v, = and < with - draw the arrows
    // as text.
    setup().graphicDiagrams = 0;
    // At the outermost level text diagrams have no corner column; a nested
    // DO CASE numbers its clauses in the margin.
    EXPECT_EQ(listing(Structures), cpLines({
                                       "DO WHILE .T.",
                                       "W    IF x",
                                       "^========LOOP",
                                       "W    ENDIF",
                                       "W    DO CASE",
                                       "W    CASE a",
                                       "W   1    ? 1",
                                       "W    OTHERWISE",
                                       "v========EXIT",
                                       "W    ENDCASE",
                                       "ENDDO",
                                       "FOR i = 1 TO 3",
                                       "L    ? i",
                                       "NEXT",
                                       "SCAN",
                                       "v====EXIT",
                                       "ENDSCAN",
                                       "PRINT",
                                       "P    ? z",
                                       "END PRINTJOB",
                                       "RETURN",
                                   }));
}

TEST_F(DiagramTest, TextDiagramsNumberTheCaseClauses) {
    setup().graphicDiagrams = 0;
    // Clauses are numbered 1 and 2 in order in the margin, and the body of OTHERWISE gets O; CASE
    // c has no body, so 3 never shows. Inside the IF every row carries T.
    EXPECT_EQ(listing({"DO CASE", "CASE a", "? 1", "CASE b", "? 2", "CASE c", "OTHERWISE", "? 3", "ENDCASE",
                       "IF x", "DO CASE", "CASE a", "? 1", "CASE b", "? 2", "ENDCASE", "ENDIF"}),
              cpLines({"DO CASE", "CASE a", "1    ? 1", "CASE b", "2    ? 2", "CASE c", "OTHERWISE", "O    ? 3",
                       "ENDCASE", "IF x", "T    DO CASE", "T    CASE a", "T   1    ? 1", "T    CASE b",
                       "T   2    ? 2", "T    ENDCASE", "ENDIF"}));
}

// On the LOOP row, ▲ stands at column 5, the column of the DO WHILE, and 12 ═ cross the DO WHILE,
// SCAN and IF margins and the corner, so LOOP starts at 18; the ▼ of EXIT stands at 9, the column
// of the SCAN, with 8 ═.
TEST_F(DiagramTest, LoopArrowsStandInTheLoopsOwnColumn) {
    // EXIT leaves the SCAN inside the DO WHILE; LOOP goes back to the DO WHILE
    // through the SCAN and the IF.
    EXPECT_EQ(listing({"IF a", "DO WHILE b", "SCAN", "IF c", "EXIT", "ELSE", "LOOP", "ENDIF", "ENDSCAN", "ENDDO",
                       "ENDIF"}),
              cpLines({
                  "┌IF a",
                  "│   ╓DO WHILE b",
                  "│   ║   ╓SCAN",
                  "│   ║   ║   ┌IF c",
                  "│   ║   ▼════════EXIT",
                  "│   ║   ║   ├ELSE",
                  "│   ▲════════════LOOP",
                  "│   ║   ║   └ENDIF",
                  "│   ║   ╙ENDSCAN",
                  "│   ╙ENDDO",
                  "└ENDIF",
              }));
}

TEST_F(DiagramTest, LoopOutsideADoWhileIsDrawnPlainAndReported) {
    // The LOOP row carries its message after the diagram, so only its first 9 characters are
    // compared.
    const std::vector<std::string> rows = listing({"SCAN", "LOOP", "EXIT", "ENDSCAN"});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], cp("╓SCAN"));
    EXPECT_EQ(rows[1].substr(0, 9), cp("║    LOOP"));
    EXPECT_NE(rows[1].find("Line 2: Not within a DO WHILE"), std::string::npos) << rows[1];
    EXPECT_EQ(rows[2].substr(0, 9), cp("▼════EXIT"));  // and "Follows LOOP never executed"
    EXPECT_EQ(rows[3], cp("╙ENDSCAN"));
}

TEST_F(DiagramTest, ReturnLinesLeadOutOfTheProgram) {
    // RETURN and RETRY draw ◄ in column 1 and ─ across every margin they leave, 8 inside two IFs
    // and 4 inside one; at the outermost level ◄ takes the corner column.
    EXPECT_EQ(listing({"IF x", "IF y", "RETURN", "ENDIF", "RETRY", "ENDIF", "RETURN"}),
              cpLines({"┌IF x", "│   ┌IF y", "◄────────RETURN", "│   └ENDIF", "◄────RETRY", "└ENDIF", "◄RETURN"}));
    setup().graphicDiagrams = 0;
    // As text the arrow is < with - over 4 columns.
    EXPECT_EQ(listing({"IF x", "RETURN", "ENDIF", "RETURN"}), cpLines({"IF x", "<----RETURN", "ENDIF", "RETURN"}));
}

TEST_F(DiagramTest, WithoutDiagrammingOnlyTheIndentationRemains) {
    // With no diagram each level indents 3 spaces, and LOOP and EXIT get no arrow.
    options().diagramming = 0;
    EXPECT_EQ(listing({"DO WHILE .T.", "IF x", "LOOP", "ELSE", "EXIT", "ENDIF", "ENDDO", "RETURN"}),
              cpLines({"DO WHILE .T.", "   IF x", "      LOOP", "   ELSE", "      EXIT", "   ENDIF", "ENDDO",
                       "RETURN"}));
}

TEST_F(DiagramTest, LineNumbersComeFirst) {
    options().lineNumbers = 1;
    // A line number takes 4 right-aligned columns and a space, the 5 that the harness sets as
    // LineNumberWidth.
    EXPECT_EQ(listing({"IF x", "? x", "ENDIF"}), cpLines({"   1 ┌IF x", "   2 │    ? x", "   3 └ENDIF"}));
}

TEST_F(DiagramTest, ConditionCommentOnTheClosingLine) {
    options().commentCondition = 1;
    // ENDIF repeats the IF condition after &&; ENDDO repeats the DO WHILE condition behind the
    // word WHILE.
    EXPECT_EQ(listing({"DO WHILE n < 10", "IF x > 5", "? x", "ENDIF", "ENDDO"}),
              cpLines({"╓DO WHILE n < 10", "║   ┌IF x > 5", "║   │    ? x", "║   └ENDIF && x > 5",
                       "╙ENDDO && WHILE n < 10"}));
}

TEST_F(DiagramTest, EachPartInItsColour) {
    options().lineNumbers = 1;
    tarvo::Setup& st = setup();
    st.lineNumberColor = 0x0E;
    st.diagramColor = 0x0B;
    st.sourceLineColor = 0x02;
    listing({"IF x", "? x", "ENDIF"});
    // Row 2: "   2 " number, "│   " margin, " " corner, "? x" text.
    for (int column = 1; column <= 5; ++column) EXPECT_EQ(screen.cell(column, 2).attr, 0x0E) << column;
    // The corner column 10 takes the diagram colour too.
    for (int column = 6; column <= 10; ++column) EXPECT_EQ(screen.cell(column, 2).attr, 0x0B) << column;
    for (int column = 11; column <= 13; ++column) EXPECT_EQ(screen.cell(column, 2).attr, 0x02) << column;
}

TEST_F(DiagramTest, TextBlockLinesAreWrittenAsRead) {
    // The lines between TEXT and ENDTEXT get no margin, and the IF and DO inside them open no
    // structure.
    EXPECT_EQ(listing({"IF x", "TEXT", "   IF you wish, DO it", "ENDTEXT", "ENDIF"}),
              cpLines({"┌IF x", "│    TEXT", "   IF you wish, DO it", "│    ENDTEXT", "└ENDIF"}));
}

TEST_F(DiagramTest, ControlsOnlyListsTheControlLines) {
    // The "? x" lines are dropped, while the corners of the remaining lines stay as drawn.
    options().controlsOnly = 1;
    EXPECT_EQ(listing({"IF x", "? x", "ELSE", "? y", "ENDIF", "RETURN"}),
              cpLines({"┌IF x", "├ELSE", "└ENDIF", "◄RETURN"}));
}

TEST_F(DiagramTest, ErrorsOnlyDrawsNothingButMessages) {
    // With errorsOnly and no diagram only the messages remain, one for the ENDDO with no DO WHILE
    // and one for LOOP outside a loop; the IF closes with no message.
    options().errorsOnly = 1;
    options().diagramming = 0;
    EXPECT_EQ(listing({"IF x", "? x", "ENDDO", "LOOP", "ENDIF"}),
              cpLines({"Line 3: ENDDO without DO WHILE", "Line 4: Not within a DO WHILE"}));
}

}  // namespace
}  // namespace tarvo
