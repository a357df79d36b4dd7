// Statement classification: the kind of each statement as a table, then the
// block stack and the margins for nested structures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "text/text_routines.h"

namespace tarvo {
namespace {

using K = LineKind;

class ClassifyTest : public EngineTest {
protected:
    // Lines go through feed one by one in order, so each line is classified against the block
    // stack and margins that the lines before it left.
    void feedAll(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) feed(line);
    }
};

// Each case runs alone: it gets a fresh FlowState, the opening lines go through feed, and then
// only the line under test goes through classifyLine, so a closer is judged against exactly the
// blocks its case opened.
TEST_F(ClassifyTest, StatementKinds) {
    struct Case {
        // Only the first of these lines shows up in the failure message built below.
        std::vector<std::string> before;  // lines that open the structure the line needs
        std::string line;
        // Expected LineFlags, the statement's own kind.
        K kind;
        // Expected BlockKind: the kind of block the line opens or closes, or the enclosing one for
        // a plain statement.
        K block;
        bool control;
        bool error;
    };
    // The table shows how keywords match. A word may be cut to four letters (ENDD, OTHE, RETU,
    // PRIN), but not to three (RET, PRI). A longer word than the keyword (IFF, ENDDOX, EXITS,
    // NOTES, PRINTJOB) is no statement at all. A keyword used as a variable in an assignment is
    // also no statement. A closer out of place still reports its kind and the block it would
    // close, and sets the error.
    const Case cases[] = {
        {{}, "IF x", K::If, K::If, true, false},
        {{}, "if x > 5", K::If, K::If, true, false},
        {{}, "IFF x", K::None, K::None, false, false},
        {{}, "DO WHILE .T.", K::DoWhile, K::DoWhile, true, false},
        {{}, "DO WHIL x", K::DoWhile, K::DoWhile, true, false},
        {{}, "do while x", K::DoWhile, K::DoWhile, true, false},
        {{}, "DO CASE", K::DoCase, K::DoCase, true, false},
        {{"DO WHILE x"}, "ENDD", K::EndDo, K::DoWhile, true, false},
        {{"DO WHILE x"}, "ENDDO", K::EndDo, K::DoWhile, true, false},
        {{"DO WHILE x"}, "enddo", K::EndDo, K::DoWhile, true, false},
        {{"DO WHILE x"}, "ENDDOX", K::None, K::DoWhile, false, false},
        {{"DO WHILE x"}, "END", K::EndPrintJob, K::PrintJob, true, true},  // END alone means END PRINTJOB
        {{"IF x"}, "ENDI", K::EndIf, K::If, true, false},
        {{"IF x"}, "ENDIF", K::EndIf, K::If, true, false},
        {{"IF x"}, "ENDIFS", K::None, K::If, false, false},
        {{"IF x"}, "END IF", K::None, K::If, false, false},
        {{"IF x"}, "ELSE", K::Else, K::If, true, false},
        {{"IF x"}, "ELSEIF", K::None, K::If, false, false},
        {{"DO CASE"}, "CASE x = 1", K::CaseClause, K::CaseClause, true, false},
        {{"DO CASE"}, "OTHE", K::CaseClause, K::CaseClause, true, false},
        {{"DO CASE"}, "OTHERWISE", K::CaseClause, K::CaseClause, true, false},
        {{"DO CASE"}, "ENDC", K::EndCase, K::DoCase, true, false},
        {{"DO CASE"}, "ENDCASE", K::EndCase, K::DoCase, true, false},
        {{}, "RETURN", K::Return, K::None, true, false},
        {{}, "RETU .T.", K::Return, K::None, true, false},
        {{}, "RETRY", K::Return, K::None, true, false},
        {{}, "RETR", K::Return, K::None, true, false},
        {{}, "RET", K::None, K::None, false, false},
        {{}, "EXIT", K::Exit, K::None, true, false},
        {{}, "EXITS", K::None, K::None, false, false},
        {{}, "LOOP", K::Loop, K::None, true, false},
        {{}, "TEXT", K::Text, K::None, false, false},
        {{"TEXT"}, "ENDT", K::None, K::Text, false, false},
        {{"TEXT"}, "ENDTEXT", K::None, K::Text, false, false},
        {{}, "FOR i = 1 TO 10", K::For, K::For, true, false},
        {{"FOR i = 1 TO 10"}, "NEXT", K::Next, K::For, true, false},
        {{"FOR i = 1 TO 10"}, "NEXT i", K::Next, K::For, true, false},
        {{}, "SCAN FOR x > 1", K::Scan, K::Scan, true, false},
        {{"SCAN"}, "ENDS", K::EndScan, K::Scan, true, false},
        {{"SCAN"}, "ENDSCAN", K::EndScan, K::Scan, true, false},
        {{}, "PRIN", K::PrintJob, K::PrintJob, true, false},
        {{}, "PRINT", K::PrintJob, K::PrintJob, true, false},
        {{}, "PRINTJOB", K::None, K::None, false, false},
        {{}, "PRI", K::None, K::None, false, false},
        {{"PRINT"}, "END", K::EndPrintJob, K::PrintJob, true, false},
        {{"PRINT"}, "END PRINTJOB", K::EndPrintJob, K::PrintJob, true, false},
        {{"PRINT"}, "end pri", K::EndPrintJob, K::PrintJob, true, false},
        {{"PRINT"}, "END PRINTJOBS", K::None, K::PrintJob, false, false},
        {{"PRINT"}, "END && done", K::None, K::PrintJob, false, false},
        {{}, "case = 1", K::None, K::None, false, false},
        {{}, "text = 'abc'", K::None, K::None, false, false},
        {{}, "IF = 1", K::None, K::None, false, false},
        {{}, "x = 1", K::None, K::None, false, false},
        {{}, "", K::Comment, K::None, false, false},
        {{}, " \t ", K::Comment, K::None, false, false},
        {{}, "&& note", K::Comment, K::None, false, false},
        {{}, "* note", K::Comment, K::None, false, false},
        {{}, "*note", K::Comment, K::None, false, false},
        {{}, "NOTE something", K::Comment, K::None, false, false},
        {{}, "note", K::Comment, K::None, false, false},
        {{}, "NOTES", K::None, K::None, false, false},
        {{}, "? 'hello'", K::None, K::None, false, false},
        // Closers, clauses and ELSE out of place.
        {{}, "ENDIF", K::EndIf, K::If, true, true},
        {{"IF x"}, "ENDDO", K::EndDo, K::DoWhile, true, true},
        {{"DO WHILE x"}, "ENDIF", K::EndIf, K::If, true, true},
        {{}, "CASE x", K::CaseClause, K::None, true, true},
        {{"IF x"}, "OTHERWISE", K::CaseClause, K::None, true, true},
        {{}, "ELSE", K::Else, K::If, true, true},
        {{"DO WHILE x"}, "ELSE", K::Else, K::If, true, true},
        {{}, "ENDTEXT", K::None, K::Text, false, true},
        {{}, "NEXT", K::Next, K::For, true, true},
        {{}, "ENDSCAN", K::EndScan, K::Scan, true, true},
        {{}, "END", K::EndPrintJob, K::PrintJob, true, true},
        {{}, "ENDCASE", K::EndCase, K::DoCase, true, true},
    };
    for (const Case& c : cases) {
        // Resets only the flow state; s.line and the options carry over between cases.
        s.flow = FlowState{};
        feedAll(c.before);
        // classifyLine rather than feed, so the tested line's kind is read before any later step
        // can change it (see the TEXT test below).
        classifyLine(c.line);
        const std::string where = "after {" + (c.before.empty() ? "" : c.before[0]) + "}: " + c.line;
        EXPECT_EQ(s.flow.LineFlags, c.kind) << where;
        EXPECT_EQ(s.flow.BlockKind, c.block) << where;
        EXPECT_EQ(s.flow.IsControlLine, c.control) << where;
        EXPECT_EQ(s.flow.BlockError, c.error) << where;
    }
}

// SET and PROCEDURE/FUNC lines get their own kinds. The test also expects BlockError after SET
// PROCEDURE, and a procedure line is no control line.
TEST_F(ClassifyTest, DiscoveryStatementsGoToTheirHandlers) {
    feed("SET TALK OFF");
    EXPECT_EQ(s.flow.LineFlags, K::Set);
    feed("SET PROCEDURE LIB");
    EXPECT_EQ(s.flow.LineFlags, K::SetProcedure);
    EXPECT_TRUE(s.flow.BlockError);
    feed("PROCEDURE Report");
    EXPECT_EQ(s.flow.LineFlags, K::Procedure);
    EXPECT_FALSE(s.flow.IsControlLine);
    feed("FUNC total");
    EXPECT_EQ(s.flow.LineFlags, K::Procedure);
    // DO followed by a word that is not WHILE or CASE opens nothing. WHI is too short to stand for
    // WHILE, CASES is longer than CASE, and the third is a call, so the stack top stays at 0.
    for (const char* call : {"DO WHI", "DO CASES", "DO report WITH x"}) {
        feed(call);
        EXPECT_FALSE(isAnyOf(s.flow.LineFlags, {K::DoWhile, K::DoCase})) << call;
        EXPECT_EQ(s.flow.Top, 0) << call;
        EXPECT_FALSE(s.flow.IsControlLine) << call;
    }
}

// A plain statement or a comment inside IF keeps the enclosing kind If in BlockKind while its own
// kind is None.
TEST_F(ClassifyTest, OrdinaryStatementsKeepTheBlockKind) {
    feed("IF x");
    feed("x = 1");
    EXPECT_EQ(s.flow.LineFlags, K::None);
    EXPECT_EQ(s.flow.BlockKind, K::If);
    feed("* note");
    EXPECT_EQ(s.flow.BlockKind, K::If);
}

// In the default graphic margins, the IF line is drawn with an empty LinePrefix, while
// DiagramPrefix already holds its bar for the lines that follow. The symbol column shows T on the
// true branch and F after ELSE, and ENDIF empties both.
TEST_F(ClassifyTest, GraphicMarginsOfIfElse) {
    feed("IF x");
    EXPECT_EQ(s.flow.LinePrefix, "");
    EXPECT_EQ(s.flow.DiagramPrefix, "\xb3   ");
    EXPECT_EQ(s.flow.SymbolColumn, "T   ");
    feed("? x");
    EXPECT_EQ(s.flow.LinePrefix, "\xb3   ");
    feed("ELSE");
    EXPECT_EQ(s.flow.ClausePrefix, "");
    EXPECT_EQ(s.flow.DiagramPrefix, "\xb3   ");
    EXPECT_EQ(s.flow.SymbolColumn, "F   ");
    feed("ENDIF");
    EXPECT_EQ(s.flow.DiagramPrefix, "");
    EXPECT_EQ(s.flow.SymbolColumn, "");
    EXPECT_EQ(s.flow.DiagramDepth, 0);
    EXPECT_EQ(s.flow.Top, 0);
}

// Three set-ups for the same four nested openers. Graphic with diagramming draws bars and a symbol
// column 4 wide per level. Text mode puts the letters in the margin and widens each symbol segment
// to 5. Graphic without diagramming leaves a blank margin but keeps the letters.
TEST_F(ClassifyTest, NestedMarginsGraphicAndText) {
    struct Case { bool graphic; bool diagramming; const char* prefix; const char* column; };
    const Case cases[] = {
        {true, true, "\xb3   \xba   \xba   \xb3   ", "T   W   S   P   "},
        {false, true, "T   W   S   P   ", "T    W    S    P    "},
        {true, false, "            ", "T   W   S   P   "},
    };
    for (const Case& c : cases) {
        s.flow = FlowState{};
        setup().graphicDiagrams = c.graphic;
        options().diagramming = c.diagramming;
        feedAll({"IF a", "DO WHILE b", "SCAN", "PRINT"});
        EXPECT_EQ(s.flow.DiagramPrefix, c.prefix);
        EXPECT_EQ(s.flow.SymbolColumn, c.column);
        EXPECT_EQ(s.flow.DiagramDepth, 4);
        EXPECT_EQ(s.flow.Top, 4);
        // The closers go in reverse order; END alone closes the PRINT block.
        feedAll({"END", "ENDSCAN", "ENDDO", "ENDIF"});
        EXPECT_EQ(s.flow.DiagramPrefix, "");
        EXPECT_EQ(s.flow.SymbolColumn, "");
        EXPECT_EQ(s.flow.Top, 0);
    }
}

// The stack is indexed from 1: the first opener sits at BlockStack[1], and OpenLine records 1, the
// first line fed.
TEST_F(ClassifyTest, ForUsesTheDoubleBarAndLetterL) {
    feed("FOR i = 1 TO 3");
    EXPECT_EQ(s.flow.DiagramPrefix, "\xba   ");
    EXPECT_EQ(s.flow.SymbolColumn, "L   ");
    EXPECT_EQ(s.flow.BlockStack[1].OpenLine, 1);
}

// In text mode, clauses are numbered 1, 2, 3 in their DO CASE, and OTHERWISE shows O. The "? 1"
// line is filtered out, since it is no clause. At the outermost level the clause prefix stays
// empty.
TEST_F(ClassifyTest, TextModeCaseClausesAreNumbered) {
    useTextDiagrams();
    feed("DO CASE");
    EXPECT_EQ(s.flow.DiagramPrefix, "C   ");
    EXPECT_TRUE(s.flow.NoDiagramGap);  // opened at the outermost level
    std::vector<std::string> prefixes, clauses;
    for (const char* line : {"CASE a", "? 1", "CASE b", "CASE c", "OTHERWISE"}) {
        feed(line);
        if (s.flow.LineFlags == K::CaseClause) {
            prefixes.push_back(s.flow.DiagramPrefix);
            clauses.push_back(s.flow.ClausePrefix);
        }
    }
    EXPECT_EQ(prefixes, (std::vector<std::string>{"1   ", "2   ", "3   ", "O   "}));
    EXPECT_EQ(clauses, (std::vector<std::string>(4, "")));
    feed("ENDCASE");
    EXPECT_EQ(s.flow.DiagramPrefix, "");
    EXPECT_EQ(s.flow.CaseDepth, 0);
}

// Inside IF, the clause number follows the T segment. In the symbol column the number is
// right-aligned in two places: "T     1   " for 1 and "T    10   " for 10. The clause line itself
// is drawn with only the IF margin.
TEST_F(ClassifyTest, TextModeCaseNumbersInsideAStructureKeepTwoColumns) {
    useTextDiagrams();
    feedAll({"IF x", "DO CASE", "CASE a"});
    EXPECT_EQ(s.flow.DiagramPrefix, "T   1   ");
    EXPECT_EQ(s.flow.SymbolColumn, "T     1   ");
    EXPECT_EQ(s.flow.ClausePrefix, "T   ");
    // Nine more clauses bring the count to 10, the first with two digits.
    for (int i = 2; i <= 10; ++i) feed("CASE a");
    EXPECT_EQ(s.flow.DiagramPrefix, "T   10   ");
    EXPECT_EQ(s.flow.SymbolColumn, "T    10   ");
    for (int i = 11; i <= 100; ++i) feed("CASE a");
    EXPECT_EQ(s.flow.DiagramPrefix, "T   10   ");  // 100 is cut to its first two characters
    feedAll({"ENDCASE", "ENDIF"});
    EXPECT_EQ(s.flow.DiagramPrefix, "");
    EXPECT_EQ(s.flow.SymbolColumn, "");
}

// Each nesting level counts its own clauses. The outer DO CASE is at clause 2 when the inner one
// starts at 1, and after the inner ENDCASE the outer count goes on from 2 to 3.
TEST_F(ClassifyTest, NestedCaseStructuresCountTheirOwnClauses) {
    useTextDiagrams();
    feedAll({"DO CASE", "CASE a", "CASE b", "DO CASE", "CASE c"});
    EXPECT_EQ(s.flow.CaseDepth, 2);
    EXPECT_EQ(s.flow.DiagramPrefix, "2   1   ");
    feedAll({"ENDCASE", "CASE d"});
    EXPECT_EQ(s.flow.DiagramPrefix, "3   ");
}

// A CASE clause gets the single bar even inside DO WHILE's double bar. The symbol column shows C,
// then O for OTHERWISE, and the clause line keeps only the enclosing margin.
TEST_F(ClassifyTest, GraphicCaseClausesUseTheSingleBar) {
    feedAll({"DO WHILE x", "DO CASE", "CASE a"});
    EXPECT_EQ(s.flow.DiagramPrefix, "\xba   \xb3   ");
    EXPECT_EQ(s.flow.SymbolColumn, "W   C   ");
    feed("OTHERWISE");
    EXPECT_EQ(s.flow.SymbolColumn, "W   O   ");
    EXPECT_EQ(s.flow.ClausePrefix, "\xba   ");
}

// The text after the opening keyword is saved as the condition. A closer alone on its line gets it
// appended as an && comment, in both RawLine and WorkLine. The five words are ENDIF, &&, x, > and
// 5, and WordKind is indexed from 1, so the && is at index 2.
TEST_F(ClassifyTest, ConditionCommentOnALoneCloser) {
    useTextDiagrams();
    feed("IF x > 5");
    EXPECT_EQ(s.flow.BlockStack[1].Condition, "x > 5");
    EXPECT_EQ(s.flow.DiagramPrefix, "T   ");
    feed("ENDIF");
    EXPECT_EQ(s.line.RawLine, "ENDIF && x > 5");
    EXPECT_EQ(s.line.WorkLine, "ENDIF && x > 5");
    EXPECT_EQ(s.line.WordCount, 5);
    EXPECT_EQ(s.line.WordKind[2], TokenKind::CommentMark);
    EXPECT_EQ(s.line.FirstWord, "ENDIF");

    // For DO WHILE the saved text starts after DO, so it keeps the word "while".
    feed("do while .not. eof()");
    EXPECT_EQ(s.flow.BlockStack[1].Condition, "while .not. eof()");
    feed("enddo");
    EXPECT_EQ(s.line.RawLine, "enddo && while .not. eof()");
}

// Cases where nothing is saved or appended: a one-word condition, a closer that has its own
// comment, DO CASE, and conditions cut by length.
TEST_F(ClassifyTest, ConditionsThatAreNotSavedOrNotShown) {
    feed("IF found");  // a one-word condition
    EXPECT_EQ(s.flow.BlockStack[1].Condition, "");
    feed("ENDIF");
    EXPECT_EQ(s.line.RawLine, "ENDIF");

    feed("IF a = b");
    feed("ENDIF && mine");  // not alone on its line
    EXPECT_EQ(s.line.RawLine, "ENDIF && mine");

    feed("DO CASE");
    EXPECT_EQ(s.flow.BlockStack[1].Condition, "");
    feed("ENDCASE");

    // A condition of 62 characters is saved only up to its first 40.
    feed("IF " + std::string(60, 'c') + " > 1");
    EXPECT_EQ(s.flow.BlockStack[1].Condition, std::string(40, 'c'));
    feed("ENDIF");

    // The saved part leaves room for the closer: 251 minus the line's length.
    feed("IF x > " + std::string(238, '9'));  // 245 characters: 6 may be saved
    // Worked: the line has 7 + 238 = 245 characters, 251 - 245 = 6, so only the first six
    // characters "x > 99" are saved.
    EXPECT_EQ(s.flow.BlockStack[1].Condition, "x > 99");
    feed("ENDIF");
    feed("IF x > " + std::string(244, '9'));  // 251 characters: nothing
    EXPECT_EQ(s.flow.BlockStack[1].Condition, "");
    feed("ENDIF");

    // With commentCondition at 0, no condition is saved and closers stay as written.
    options().commentCondition = 0;
    feed("IF x > 5");
    EXPECT_EQ(s.flow.BlockStack[1].Condition, "");
    feed("ENDIF");
    EXPECT_EQ(s.line.RawLine, "ENDIF");
}

// A closer or clause that does not fit the open IF only sets the error; the stack top, the kind
// and the margin stay as they were.
TEST_F(ClassifyTest, MismatchesLeaveStackAndMarginsAlone) {
    feed("IF x");
    const std::string prefix = s.flow.DiagramPrefix;
    for (const char* line : {"ENDDO", "NEXT", "ENDCASE", "ENDSCAN", "ENDTEXT", "CASE 1", "OTHERWISE"}) {
        feed(line);
        EXPECT_TRUE(s.flow.BlockError) << line;
        EXPECT_EQ(s.flow.Top, 1) << line;
        EXPECT_EQ(s.flow.BlockStack[1].Kind, K::If) << line;
        EXPECT_EQ(s.flow.DiagramPrefix, prefix) << line;
    }
    // The next plain line clears the error again.
    feed("x = 1");
    EXPECT_FALSE(s.flow.BlockError);  // an error belongs to its own line
}

// ELSE inside a DO WHILE is an error. It draws its own line with the current margin as
// ClausePrefix and leaves the margins and both stack entries alone.
TEST_F(ClassifyTest, ElseWithoutIfChangesNothing) {
    useTextDiagrams();
    feedAll({"IF x", "DO WHILE y"});
    const std::string prefix = s.flow.DiagramPrefix, column = s.flow.SymbolColumn;
    feed("ELSE");
    EXPECT_TRUE(s.flow.BlockError);
    EXPECT_EQ(s.flow.ClausePrefix, prefix);
    EXPECT_EQ(s.flow.DiagramPrefix, prefix);
    EXPECT_EQ(s.flow.SymbolColumn, column);
    EXPECT_EQ(s.flow.Top, 2);
}

// TEXT goes onto the stack, and every line until ENDTEXT is InText whatever it says, even one that
// would open or close a block. The spaces around ENDTEXT are trimmed off in RawLine, and the IF
// beneath is then closed without error.
TEST_F(ClassifyTest, TextBlocks) {
    feed("IF x");
    const std::string prefix = s.flow.DiagramPrefix;
    feed("TEXT");
    EXPECT_EQ(s.flow.Top, 2);
    EXPECT_EQ(s.flow.BlockStack[2].Kind, K::Text);
    EXPECT_EQ(s.flow.DiagramPrefix, prefix);  // TEXT adds no segment
    for (const char* line : {"IF you wish", "", "ENDIF", "   DO WHILE x"}) {
        feed(line);
        EXPECT_EQ(s.flow.LineFlags, K::InText) << line;
        EXPECT_EQ(s.flow.Top, 2) << line;
    }
    feed("   ENDTEXT  ");
    EXPECT_EQ(s.line.RawLine, "ENDTEXT");
    EXPECT_EQ(s.flow.LineFlags, K::None);
    EXPECT_EQ(s.flow.Top, 1);
    EXPECT_EQ(s.flow.DiagramPrefix, prefix);
    feed("ENDIF");
    EXPECT_FALSE(s.flow.BlockError);
}

// classifyLine alone is enough to open and close a text block, so the block rules do not depend on
// the rendering step that feed adds.
TEST_F(ClassifyTest, AnUnlistedTextStatementStillStartsATextBlock) {
    classifyLine("TEXT");  // not rendered: keeps the kind Text
    EXPECT_EQ(s.flow.LineFlags, K::Text);
    EXPECT_TRUE(InTextBlock(s));
    classifyLine("IF you wish");
    EXPECT_EQ(s.flow.LineFlags, K::InText);
    EXPECT_EQ(s.flow.Top, 1);
    classifyLine("ENDTEXT");
    EXPECT_EQ(s.flow.Top, 0);
    EXPECT_FALSE(InTextBlock(s));
}

// An assignment to a variable named endtext does not close the block.
TEST_F(ClassifyTest, AnAssignmentToEndtextInsideTextStaysText) {
    feed("TEXT");
    feed("endtext = 1");
    EXPECT_EQ(s.flow.LineFlags, K::InText);
    EXPECT_EQ(s.flow.Top, 1);
}

// Worked: 300 IF lines fill the stack to MaxOpenBlocks, while DiagramDepth counts all 300. Both
// margin strings are cut to 255 characters, though 300 segments of 4 would need 1200. The 255
// ENDIFs that follow each match a stacked IF, which leaves 300 - 255 = 45 segments with nothing on
// the stack, so one more ENDIF is an error.
TEST_F(ClassifyTest, DeepNestingStaysWithinTheTables) {
    for (int i = 0; i < 300; ++i) feed("IF x");
    EXPECT_EQ(s.flow.Top, MaxOpenBlocks);
    EXPECT_EQ(s.flow.DiagramDepth, 300);
    EXPECT_EQ(s.flow.DiagramPrefix.size(), 255u);
    EXPECT_EQ(s.flow.SymbolColumn.size(), 255u);
    int errors = 0;
    for (int i = 0; i < 255; ++i) {
        feed("ENDIF");
        errors += s.flow.BlockError;
    }
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(s.flow.Top, 0);
    EXPECT_EQ(s.flow.DiagramDepth, 45);  // the 45 openers beyond the stack kept their segments
    // The rebuilt margin holds 45 single-bar segments, 180 characters.
    EXPECT_EQ(s.flow.DiagramPrefix, std::string() + [] {
        std::string margin;
        for (int i = 0; i < 45; ++i) margin += "\xb3   ";
        return margin;
    }());
    feed("ENDIF");
    EXPECT_TRUE(s.flow.BlockError);

    s.flow = FlowState{};
    // The case depth stops at MaxCaseDepth, and 300 ENDCASEs bring it back to zero.
    for (int i = 0; i < 300; ++i) feedAll({"DO CASE", "CASE a"});
    EXPECT_EQ(s.flow.CaseDepth, MaxCaseDepth);
    for (int i = 0; i < 300; ++i) feed("ENDCASE");
    EXPECT_EQ(s.flow.CaseDepth, 0);
}

// A mismatched ENDCASE still lowers CaseDepth to 0 while DO CASE stays on the stack. The following
// CASE is accepted and counts in CaseCounter[0], so it is numbered 1.
TEST_F(ClassifyTest, CaseAfterAMismatchedEndcaseUsesCounterZero) {
    useTextDiagrams();
    feedAll({"DO CASE", "IF x", "ENDCASE"});
    EXPECT_TRUE(s.flow.BlockError);
    EXPECT_EQ(s.flow.CaseDepth, 0);
    feedAll({"ENDIF", "CASE a"});
    EXPECT_FALSE(s.flow.BlockError);
    EXPECT_EQ(s.flow.CaseCounter[0], 1);
    EXPECT_EQ(s.flow.DiagramPrefix, "1   ");
}

// OutputLineLength adds the line's text, its prefix, the line-number width and one separator. For
// the IF line that is 4 + 0 + 5 + 1, and for "? x" under the IF bar it is 3 + 4 + 5 + 1.
// controlsOnly hides the plain line but still shows ELSE.
TEST_F(ClassifyTest, LineShownAndOutputLineLength) {
    s.layout.LineNumberWidth = 5;
    feed("IF x");
    EXPECT_TRUE(LineShown(s));
    EXPECT_EQ(OutputLineLength(s), 4 + 0 + 5 + 1);  // drawn with LinePrefix
    feed("? x");
    EXPECT_EQ(OutputLineLength(s), 3 + 4 + 5 + 1);
    options().controlsOnly = 1;
    EXPECT_FALSE(LineShown(s));
    feed("ELSE");
    EXPECT_TRUE(LineShown(s));
    EXPECT_EQ(OutputLineLength(s), 4 + 0 + 5 + 1);  // drawn with ClausePrefix

    // At the outermost level in text mode, with no line numbers, the length is just the 4
    // characters of "IF x".
    useTextDiagrams();
    s.flow = FlowState{};
    s.layout.LineNumberWidth = 0;
    feed("IF x");
    EXPECT_TRUE(s.flow.NoDiagramGap);
    EXPECT_EQ(OutputLineLength(s), 4);
}

}  // namespace
}  // namespace tarvo
