// Variable capture: which words of a line become occurrences, in which order,
// and with which assignment mark, section and case mask.
#include <gtest/gtest.h>

#include "engine/user_reserved.h"
#include "xref_fixture.h"

namespace tarvo {
namespace {

using CaptureTest = XrefTest;

// Each case feeds one line and lists what it records in capture order, "=" marking an assignment.
// Names are cut to ten characters ("APPLICATION" gives "APPLICATIO"), and a read before an
// assignment on the same line comes first ("STORE X + 1 TO X" gives "X:1|X:=1").
TEST_F(CaptureTest, LinesAndTheOccurrencesTheyRecord) {
    struct Case { std::string_view line; std::string_view recorded; };
    const Case cases[] = {
        {"X = 5", "X:=1"},
        {"IF X > 5", "X:1"},
        {"STORE 0 TO A, B", "A:=1|B:1"},
        {"STORE X + 1 TO X", "X:1|X:=1"},
        {"X = X + 1", "X:=1|X:1"},
        {"REPLACE A->NAME WITH X", "A:1|NAME:1|X:1"},
        {"IF LEN(NAME) > 0", "NAME:1"},
        {"USE CUSTOMER INDEX CUSTNAME", ""},
        {"USE &DBFILE", "DBFILE:1"},
        {"SET COLOR TO &C", "C:1"},
        {"DO WHILE COUNT < 10", ""},
        {"DO PRINTIT WITH A", ""},
        {"S = X + 1", "S:=1"},
        {"END = 5", ""},
        {"? DATA", ""},
        {"? DESC", ""},
        {"? HEAD", ""},
        {"? TOTAL", "TOTAL:1"},
        {"? APPLICATION", "APPLICATIO:1"},
        {"x = .T.", "X:=1"},
        {"RETURN", ""},
        {"CLEAR", ""},
        {"? 'text' + NAME", "NAME:1"},
        {"? NAME + 'text'", "NAME:1"},
        {"? 'a' 'b'", ""},
        {"? \"x\" && note here", ""},
        {"? A && B", "A:1"},
        {"STORE 1 TO M->X", "M:=1|X:1"},
        {"&cmd WITH y", "CMD:=1|Y:1"},
        {"USE MY-FILE", ""},
        {"USE &A-B", "A-B:1"},
        {"SELECT &AREA-1", "AREA:1"},
        {"? 123 + _x", "X:1"},
        {"@ 1,2 SAY name GET amount PICTURE '999'", "NAME:1|AMOUNT:1"},
        {"ENDDO x", ""},
        {"E x", ""},
        {"CASE x = 1", "X:1"},
    };
    for (const Case& c : cases) {
        releaseLocalList(s);
        s.line.LineNumber = 0;
        feed(c.line);
        EXPECT_EQ(localList(), c.recorded) << c.line;
    }
}

TEST_F(CaptureTest, NamesAreCutAndKeepTheCaseMaskOfTwelveCharacters) {
    // The stored name is upper case and cut to ten characters, but the case mask is built from the
    // first twelve characters; applying it to the ten kept characters gives them back in their
    // written case.
    feed("? aVeryLongNameHere");
    const VariableOccurrence* r = s.xref.LocalNameList.head;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name.view(), "AVERYLONGN");
    EXPECT_EQ(r->caseMask, caseMask("aVeryLongNam"));
    EXPECT_EQ(applyCaseMask(r->caseMask, r->name.view()), "aVeryLongN");
}

TEST_F(CaptureTest, ProcedureLinesAreNotCapturedAndStartASection) {
    // The PROCEDURE line records nothing itself. Only b, the third line fed, is left, and its
    // section is the procedure name in upper case.
    feed("? a");
    feed("PROCEDURE Print1");
    feed("? b");
    // The report of the main section released the list at the PROCEDURE line.
    const VariableOccurrence* r = s.xref.LocalNameList.head;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name.view(), "B");
    EXPECT_EQ(r->line, 3);
    EXPECT_EQ(r->section.view(), "PRINT1");
    EXPECT_EQ(r->next, nullptr);
}

TEST_F(CaptureTest, TheModulesOwnCodeHasNoSection) {
    // Code before any PROCEDURE line belongs to no section, so the section is empty.
    feed("? a");
    ASSERT_NE(s.xref.LocalNameList.head, nullptr);
    EXPECT_EQ(s.xref.LocalNameList.head->section.view(), "");
}

TEST_F(CaptureTest, UserReservedWordsAreNotRecordedWhileTheOptionIsOn) {
    // The RESERVED file is written into the scratch directory, then checked and loaded before any
    // line is fed.
    ScratchDirectory dir;
    dir.write("RESERVED", "MYVAR\n");
    checkUserReservedFile(s);
    loadUserReservedWords(s);
    feed("? MYVAR + AMOUNT");
    EXPECT_EQ(localList(), "AMOUNT:1");
    options().yourReservedWords = 0;
    feed("? MYVAR");
    EXPECT_EQ(localList(), "AMOUNT:1|MYVAR:2");
}

TEST_F(CaptureTest, WithWordFixUpTheMaskIsThatOfTheFixedUpLine) {
    // With fix-up on and variables set to upper case, the captured mask is 0, so capture sees the
    // fixed-up line; with fix-up off, the mask gives back "myVar".
    options().wordFixup = 1;
    setup().variableCase = 'U';
    feed("? myVar");
    ASSERT_NE(s.xref.LocalNameList.head, nullptr);
    EXPECT_EQ(s.xref.LocalNameList.head->caseMask, 0);
    releaseLocalList(s);
    options().wordFixup = 0;
    feed("? myVar");
    ASSERT_NE(s.xref.LocalNameList.head, nullptr);
    EXPECT_EQ(applyCaseMask(s.xref.LocalNameList.head->caseMask, "MYVAR"), "myVar");
}

TEST_F(CaptureTest, CommentAndTextLinesAreNotCaptured) {
    // Star and && comment lines give nothing, and neither do TEXT, ENDTEXT or the line between
    // them, even though "a = b" would otherwise be an assignment.
    feed("* x = 1");
    feed("&& y");
    feed("TEXT");
    feed("a = b");
    feed("ENDTEXT");
    EXPECT_EQ(localList(), "");
}

}  // namespace
}  // namespace tarvo
