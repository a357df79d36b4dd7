// Comments, directives and statements of the newer dialects: block and line
// comments, '#' directives and conditional compilation, ';' between
// statements, the two continuation rules, and keywords used as names. Each
// row is a small program with the messages it raises (or the listing, where
// the rule is about drawing).
#include <gtest/gtest.h>

#include "dialect_fixture.h"

namespace tarvo {
namespace {

using DialectCommentsTest = DialectTest;

TEST_F(DialectCommentsTest, BlockAndLineCommentsHoldNothing) {
    const Row rows[] = {
        // Nothing inside /* */ opens or closes; a line wholly inside is a comment.
        {'C', {"/*", "IF x", "ENDDO", "*/", "RETURN"}, {}},
        {'C', {"x := 1 /* IF y", "   ENDIF */", "RETURN"}, {}},
        {'C', {"/* one */ IF x /* two */", "ENDIF"}, {}},
        // Not after "//", "&&" or a leading "*": there it opens nothing.
        {'C', {"// see /* here", "IF x", "ENDIF"}, {}},
        {'C', {"* see /* here", "IF x", "ENDIF"}, {}},
        {'C', {"x := 1 && see /* here", "IF x", "ENDIF"}, {}},
        // Inside a literal, "/*" and "//" are text.
        {'C', {"? \"/*\"", "IF x", "ENDIF"}, {}},
        {'C', {"? 'a // b'; IF x", "ENDIF"}, {}},
        // "//" runs to the end of the line.
        {'C', {"RETURN // ENDIF", "x := 1"}, {"2: After RETURN never executed"}},
        {'C', {"// IF x", "ENDIF"}, {"2: ENDIF without IF or ELSE"}},
        // A comment line is no statement: dead code stays dead across it.
        {'C', {"RETURN", "/* note */", "// note", "x := 1"}, {"4: After RETURN never executed"}},
        // FoxPro reads them too (they are no conflict).
        {'F', {"/*", "ENDIF", "*/", "x = 1 // ENDDO"}, {}},
        // The classic reading knows none of them.
        {'D', {"/*", "ENDIF", "*/"}, {"2: ENDIF without IF or ELSE"}},
    };
    for (const Row& row : rows) expectMessages(row);
}

TEST_F(DialectCommentsTest, DirectivesAndConditionalBranches) {
    const Row rows[] = {
        // A directive is neither a statement nor dead code.
        {'C', {"RETURN", "#define X 1", "x := 1"}, {"3: After RETURN never executed"}},
        {'C', {"RETURN", "#include \"x.ch\""}, {}},
        {'C', {"DO CASE", "#define X 1", "CASE x", "ENDCASE"}, {}},
        // #if 0 ... #endif is a comment block, nested #if counted.
        {'C', {"#if 0", "IF x", "#ifdef Y", "ENDDO", "#endif", "#endif", "RETURN"}, {}},
        {'C', {"#if 0", "ENDIF", "#else", "IF x", "#endi", "ENDIF"}, {}},
        // Every branch is read from the state at the #if, and the code after
        // #endif from the end of the first branch.
        {'C', {"#ifdef X", "IF a", "#else", "IF b", "#endif", "   ? 1", "ENDIF"}, {}},
        {'C', {"#ifdef X", "RETURN 1", "#elif Y", "RETURN 2", "#else", "RETURN 3", "#endif", "x := 1"},
         {"8: After RETURN never executed"}},
        {'C', {"IF a", "#ifndef X", "ENDIF", "#endif", "RETURN"}, {}},
        // The code after #endif is dead only where every branch ends dead.
        {'C', {"#ifdef X", "RETURN 1", "#endif", "RETURN 0"}, {}},
        {'C', {"#ifdef X", "RETURN 1", "#else", "x := 1", "#endif", "RETURN 0"}, {}},
        // The C code of #pragma BEGINDUMP is listed like a TEXT block.
        {'C', {"#pragma BEGINDUMP", "if (x) {", "   return;", "}", "#pragma ENDDUMP", "RETURN"}, {}},
        {'C', {"#pragma BEGINDUMP", "int x;"}, {"2: Open TEXT from line 1"}},
    };
    for (const Row& row : rows) expectMessages(row);
}

TEST_F(DialectCommentsTest, DirectiveBranchesAreDrawnFromTheStateAtTheIf) {
    expectListing({'C',
                   {"#ifdef X", "IF a", "#else", "IF b", "#endif", "? 1", "ENDIF"},
                   {"#ifdef X", "IF a", "#else", "IF b", "T    #endif", "T    ? 1", "ENDIF"}});
    expectListing({'C',
                   {"#pragma BEGINDUMP", "  int x;", "#pragma ENDDUMP"},
                   {"#pragma BEGINDUMP", "  int x;", "#pragma ENDDUMP"}});
}

TEST_F(DialectCommentsTest, SemicolonsSeparateStatements) {
    const Row rows[] = {
        // Statements that open and close the same structure leave it unchanged.
        {'C', {"IF x; y := 1; ENDIF", "RETURN"}, {}},
        {'C', {"DO WHILE c; ENDDO", "ENDDO"}, {"2: ENDDO without DO WHILE"}},
        {'C', {"IF x; y := 1", "ENDIF"}, {}},
        {'C', {"IF x", "y := 1; ENDIF", "ENDIF"}, {"3: ENDIF without IF or ELSE"}},
        {'C', {"x := 1; RETURN", "y := 2"}, {"2: After RETURN never executed"}},
        {'C', {"DO CASE", "CASE a; x := 1", "CASE b; x := 2", "ENDCASE"}, {}},
        {'C', {"IF x; ENDDO"}, {"1: ENDDO without DO WHILE", "1: Open IF from line 1"}},
        // A ';' in a literal or a comment separates nothing.
        {'C', {"? 'a;ENDIF'"}, {}},
        {'F', {"x = 1 && a; ENDIF"}, {}},
    };
    for (const Row& row : rows) expectMessages(row);
    // A line that opens and closes is drawn as an ordinary statement.
    expectListing({'C', {"IF a", "IF x; y := 1; ENDIF", "ENDIF"}, {"IF a", "T    IF x; y := 1; ENDIF", "ENDIF"}});
}

TEST_F(DialectCommentsTest, ContinuationByDialect) {
    // Line numbers count logical lines: a joined line moves the ENDDO up.
    const Row rows[] = {
        // Clipper: ';' before a "//" or "&&" comment continues; ';' inside a comment does not.
        {'C', {"x := 1 + ; // more", "2", "ENDDO"}, {"2: ENDDO without DO WHILE"}},
        {'C', {"x := 1 + ; && more", "2", "ENDDO"}, {"2: ENDDO without DO WHILE"}},
        {'C', {"* note ;", "IF y", "ENDIF"}, {}},
        {'C', {"x := 1 // note ;", "IF y", "ENDIF"}, {}},
        // FoxPro and dBASE: a comment ending in ';' continues, ';' before one does not.
        {'F', {"* note ;", "IF y", "ENDIF"}, {"2: ENDIF without IF or ELSE"}},
        {'F', {"x = 1 && note ;", "IF y", "ENDIF"}, {"2: ENDIF without IF or ELSE"}},
        {'F', {"x = 1 + ; && more", "2", "ENDDO"}, {"3: ENDDO without DO WHILE"}},
        {'D', {"* note ;", "IF y", "ENDIF"}, {"2: ENDIF without IF or ELSE"}},
    };
    for (const Row& row : rows) expectMessages(row);
    expectListing({'C', {"x := 1 + ; // more", "   2"}, {"x := 1 +  2"}});
}

TEST_F(DialectCommentsTest, KeywordsUsedAsNames) {
    const Row rows[] = {
        {'C', {"print()", "next := 1", "exit := 2", "case := 3", "end->name := 4", "text[1] := 5", "loop++"}, {}},
        {'C', {"set(1, .T.)", "endif += 1", "return"}, {}},
        // IF( c, a, b ) as a whole statement is the inline IF.
        {'C', {"IF( x > 1, Foo(), Bar() )", "RETURN"}, {}},
        {'C', {"IF (x > 1)", "ENDIF"}, {}},
        {'C', {"IF( x, a, b ) > 1", "ENDIF"}, {}},
        {'C', {"RETURN (x)", "y := 1"}, {"2: After RETURN never executed"}},
        {'C', {"CASE [a] $ x"}, {"1: Missing DO CASE statement"}},
        // The classic reading takes them for keywords.
        {'D', {"print()"}, {"1: Open PRINT from line 1"}},
    };
    for (const Row& row : rows) expectMessages(row);
}

}  // namespace
}  // namespace tarvo
