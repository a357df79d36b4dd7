// Routines of the newer dialects: STATIC FUNCTION and PROCEDURE, INIT and
// EXIT PROCEDURE and METHOD ... CLASS start routines (sections, procedure
// names, the procedure to display); in the newer readings a routine start,
// ENDFUNC and ENDPROC end the routine before it; CLASS ... ENDCLASS holds
// declarations.
#include <gtest/gtest.h>

#include "dialect_fixture.h"

namespace tarvo {
namespace {

using DialectRoutinesTest = DialectTest;

TEST_F(DialectRoutinesTest, RoutineStartsOfEveryKind) {
    options().modules = 1;
    const Lines program = {"STATIC FUNCTION Foo( a )", "RETURN a",    "STATIC PROC Bar",      "RETURN",
                           "INIT PROCEDURE Start",     "RETURN",      "EXIT PROCEDURE Stop",  "RETURN",
                           "CLASS T",                  "METHOD New()", "ENDCLASS",            "METHOD New() CLASS T",
                           "RETURN Self",              "FUNCTION Baz()", "RETURN 1",          "PROCEDURE Qux",
                           "RETURN"};
    EXPECT_EQ(messages('C', program), Lines{});
    const Lines names(s.modules.ProcedureNames.begin(), s.modules.ProcedureNames.begin() + s.modules.ProcedureCount);
    EXPECT_EQ(names, (Lines{"FOO", "BAR", "START", "STOP", "NEW", "BAZ", "QUX"}));
    EXPECT_EQ(s.modules.Routine, RoutineKind::Procedure);
    EXPECT_EQ(s.modules.RoutineLine, 16);

    // The classic reading knows PROCEDURE and FUNCTION only; EXIT PROCEDURE is an EXIT there.
    EXPECT_EQ(messages('D', {"STATIC FUNCTION Foo", "EXIT PROCEDURE Stop"}), Lines{"2: Not within a DO WHILE"});
}

TEST_F(DialectRoutinesTest, TheProcedureToDisplayIsAnyRoutine) {
    options().procedureToDisplay.assign("BAR");
    EXPECT_EQ(listing('C', {"FUNCTION Foo()", "RETURN 1", "STATIC PROCEDURE Bar", "? 1", "RETURN", "METHOD X() CLASS T",
                            "RETURN Self"}),
              (Lines{"STATIC PROCEDURE Bar", "? 1", "RETURN"}));
}

TEST_F(DialectRoutinesTest, ARoutineStartEndsTheRoutineBefore) {
    const Row rows[] = {
        // What a routine leaves open is reported at the next routine start,
        // and the next routine starts with nothing open.
        {'C', {"FUNCTION A", "IF x", "RETURN 1", "FUNCTION B", "IF y", "ENDIF", "RETURN 2"},
         {"4: Open IF from line 2"}},
        {'C', {"PROCEDURE A", "DO WHILE x", "FOR i := 1 TO 2", "STATIC PROCEDURE B", "ENDDO"},
         {"4: Open FOR from line 3", "4: Open WHILE from line 2", "5: ENDDO without DO WHILE"}},
        {'F', {"FUNCTION A", "RETURN 1", "ENDFUNC", "PROCEDURE B", "IF x", "ENDPROC", "ENDIF"},
         {"6: Open IF from line 5", "7: ENDIF without IF or ELSE"}},
        // The classic rule: structures run on through the routines.
        {'D', {"FUNCTION A", "IF x", "RETURN 1", "FUNCTION B", "IF y", "ENDIF", "RETURN 2"},
         {"7: Open IF from line 2"}},
        // Auto: a module without newer constructs keeps the classic rule ...
        {'A', {"PROCEDURE A", "IF x", "PROCEDURE B", "ENDIF"}, {}},
        // ... one with a newer construct ends its routines from there on.
        {'A', {"x := 1", "PROCEDURE A", "IF x", "PROCEDURE B", "ENDIF"},
         {"4: Open IF from line 3", "5: ENDIF without IF or ELSE"}},
        {'A', {"PROCEDURE A", "IF x", "PROCEDURE B", "ENDIF", "x := 1"}, {}},
    };
    for (const Row& row : rows) expectMessages(row);
    // The report stands before the routine start (from the middle of a
    // program file's 255 columns), which is drawn at the outer margin again.
    expectListing({'C', {"FUNCTION A", "IF x", "? 1", "FUNCTION B", "? 2"},
                   {"FUNCTION A", "IF x", "T    ? 1", std::string(127, ' ') + "&& Line 4: Open IF from line 2",
                    "FUNCTION B", "? 2"}});
}

TEST_F(DialectRoutinesTest, ClassBlocksHoldDeclarations) {
    const Row rows[] = {
        {'C', {"CLASS TFoo FROM TBar", "DATA x INIT 0", "METHOD Exit()", "METHOD Loop() INLINE 1", "ENDCLASS", "? 1"},
         {}},
        {'C', {"CREATE CLASS TFoo", "VAR x", "END CLASS"}, {}},
        {'C', {"RETURN", "CLASS TFoo", "ENDCLASS"}, {}},
        {'C', {"CLASS TFoo", "DATA x"}, {"2: Open CLASS from line 1"}},
        // A class left open ends at the next routine start.
        {'C', {"CLASS TFoo", "DATA x", "FUNCTION F", "IF x", "ENDIF"}, {"3: Open CLASS from line 1"}},
        {'C', {"ENDCLASS"}, {"1: ENDCLASS without CLASS"}},
    };
    for (const Row& row : rows) expectMessages(row);
    expectListing({'C', {"CLASS TFoo", "DATA x", "ENDCLASS"}, {"CLASS TFoo", "K    DATA x", "ENDCLASS"}});
    // A class after a routine left open opens at the outer margin.
    expectListing({'C', {"FUNCTION F", "IF x", "CLASS TFoo", "ENDCLASS"},
                   {"FUNCTION F", "IF x", std::string(127, ' ') + "&& Line 3: Open IF from line 2", "CLASS TFoo",
                    "ENDCLASS"}});
}

}  // namespace
}  // namespace tarvo
