// The structures of the newer dialects: END and its closers, WHILE, ENDFOR
// and FOR EACH, ELSEIF, SWITCH, BEGIN SEQUENCE, TRY, WITH OBJECT, EXIT and
// LOOP in FOR, SCAN and SWITCH, PRINTJOB, and the keywords' abbreviations.
// Each row is a small program with the messages it raises; the drawing rows
// give the listing with text diagrams.
#include <gtest/gtest.h>

#include "dialect_fixture.h"
#include "engine/lexicon.h"

namespace tarvo {
namespace {

using DialectStructuresTest = DialectTest;

TEST_F(DialectStructuresTest, EndClosesTheInnermostOrItsOwnKind) {
    const Row rows[] = {
        {'C', {"IF x", "END"}, {}},
        {'C', {"DO WHILE x", "END"}, {}},
        {'C', {"DO CASE", "CASE a", "END"}, {}},
        {'C', {"FOR i := 1 TO 3", "END LOOP"}, {}},
        {'C', {"PRINT", "END"}, {}},
        {'C', {"IF x", "END IF"}, {}},
        {'C', {"DO WHILE x", "END WHILE"}, {}},
        {'C', {"DO CASE", "CASE a", "END CASE"}, {}},
        {'C', {"IF x", "END WHILE"}, {"2: ENDDO without DO WHILE", "2: Open IF from line 1"}},
        {'C', {"DO WHILE x", "END IF"}, {"2: ENDIF without IF or ELSE", "2: Open WHILE from line 1"}},
        {'C', {"END"}, {"1: END without a structure"}},
        {'F', {"SCAN", "END"}, {}},
        // The classic END closes a PRINT block only.
        {'D', {"IF x", "END"}, {"2: END PRINT without PRINT", "2: Open IF from line 1"}},
    };
    for (const Row& row : rows) expectMessages(row);
}

TEST_F(DialectStructuresTest, WhileForEachEndforAndElseif) {
    const Row rows[] = {
        {'C', {"WHILE x < 3", "x++", "ENDDO"}, {}},
        {'C', {"WHIL x", "END"}, {}},
        {'F', {"FOR i = 1 TO 3", "? i", "ENDFOR"}, {}},
        {'F', {"FOR i = 1 TO 3", "ENDF"}, {}},
        {'C', {"FOR EACH x IN a", "? x", "NEXT"}, {}},
        {'C', {"FOR EACH x IN a", "ENDFOR"}, {}},
        {'C', {"IF a", "x := 1", "ELSEIF b", "x := 2", "ELSEIF c", "x := 3", "ELSE", "x := 4", "ENDIF"}, {}},
        // ELSEIF is a new branch: the dead code of one branch ends there.
        {'C', {"IF a", "RETURN 1", "ELSEIF b", "RETURN 2", "ELSE", "RETURN 3", "ENDIF"}, {}},
        {'C', {"ELSEIF b"}, {"1: ELSE without IF"}},
        {'D', {"WHILE x", "ENDDO"}, {"2: ENDDO without DO WHILE"}},
        {'D', {"FOR i = 1 TO 3", "ENDFOR"}, {"2: Open FOR from line 1"}},
    };
    for (const Row& row : rows) expectMessages(row);
    expectListing({'C', {"IF a", "x := 1", "ELSEIF b", "x := 2", "ENDIF"},
                   {"IF a", "T    x := 1", "ELSEIF b", "F    x := 2", "ENDIF"}});
}

TEST_F(DialectStructuresTest, SwitchSequenceTryAndWith) {
    const Row rows[] = {
        {'C', {"SWITCH n", "CASE 1", "? 1", "EXIT", "CASE 2", "? 2", "OTHERWISE", "? 0", "ENDSWITCH"}, {}},
        {'C', {"SWITCH n", "CASE 1", "END SWITCH"}, {}},
        {'C', {"SWITCH n", "CASE 1", "ENDSW"}, {}},
        {'C', {"SWITCH n", "CASE 1"}, {"2: Open SWITCH from line 1"}},
        {'C', {"ENDSWITCH"}, {"1: ENDSWITCH without SWITCH"}},
        {'C', {"BEGIN SEQUENCE", "BREAK", "RECOVER USING e", "? e", "ALWAYS", "? 1", "END SEQUENCE"}, {}},
        {'C', {"BEGIN SEQUENCE", "x := 1", "ENDSEQ"}, {}},
        {'C', {"BEGIN SEQUENCE", "RETURN", "RECOVER", "x := 1", "END"}, {}},
        {'C', {"RECOVER"}, {"1: RECOVER without SEQUENCE"}},
        {'C', {"TRY", "x := 1", "CATCH e", "? e", "FINALLY", "? 2", "END"}, {}},
        {'C', {"TRY", "x := 1", "ENDTRY"}, {}},
        {'C', {"CATCH e"}, {"1: CATCH without TRY"}},
        {'C', {"WITH OBJECT o", ":x := 1", "END WITH"}, {}},
        {'C', {"WITH OBJECT o", ":x := 1", "ENDWITH"}, {}},
        {'C', {"WITH OBJECT o"}, {"1: Open WITH from line 1"}},
        {'C', {"BEGIN SEQUENCE", "ENDTRY"}, {"2: ENDTRY without TRY", "2: Open BEGIN from line 1"}},
    };
    for (const Row& row : rows) expectMessages(row);
    // SWITCH is drawn like DO CASE; SEQUENCE and TRY like IF/ELSE.
    expectListing({'C', {"SWITCH n", "CASE 1", "? 1", "OTHERWISE", "? 0", "ENDSWITCH"},
                   {"SWITCH n", "CASE 1", "1    ? 1", "OTHERWISE", "O    ? 0", "ENDSWITCH"}});
    expectListing({'C', {"BEGIN SEQUENCE", "x := 1", "RECOVER", "x := 2", "END"},
                   {"BEGIN SEQUENCE", "B    x := 1", "RECOVER", "R    x := 2", "END"}});
}

TEST_F(DialectStructuresTest, ExitAndLoopInEveryLoop) {
    const Row rows[] = {
        {'C', {"FOR i := 1 TO 3", "IF i > 1", "EXIT", "ENDIF", "NEXT"}, {}},
        {'C', {"FOR i := 1 TO 3", "IF i > 1", "LOOP", "ENDIF", "NEXT"}, {}},
        {'C', {"FOR EACH x IN a", "IF x", "LOOP", "ENDIF", "NEXT"}, {}},
        {'F', {"SCAN", "IF x", "LOOP", "ENDIF", "ENDSCAN"}, {}},
        {'C', {"DO WHILE .T.", "SWITCH n", "CASE 1", "EXIT", "ENDSWITCH", "ENDDO"}, {}},
        {'C', {"IF x", "EXIT", "ENDIF"}, {"2: Not within a DO WHILE"}},
        {'C', {"SWITCH n", "CASE 1", "LOOP", "ENDSWITCH"}, {"3: Not within a DO WHILE"}},
        // The next statement in the same loop body is dead, as after a DO WHILE's EXIT.
        {'C', {"FOR i := 1 TO 3", "EXIT", "? i", "NEXT"}, {"3: Follows EXIT never executed"}},
        {'D', {"FOR i = 1 TO 3", "IF i > 1", "EXIT", "ENDIF", "NEXT"}, {"3: Not within a DO WHILE"}},
        {'D', {"SCAN", "LOOP", "ENDSCAN"}, {"2: Not within a DO WHILE"}},
    };
    for (const Row& row : rows) expectMessages(row);
    // The arrows go to the loop that EXIT leaves: the SWITCH, not the DO WHILE.
    expectListing({'C', {"DO WHILE .T.", "SWITCH n", "CASE 1", "EXIT", "ENDSWITCH", "ENDDO"},
                   {"DO WHILE .T.", "W    SWITCH n", "W    CASE 1", "W   v====EXIT", "W    ENDSWITCH", "ENDDO"}});
}

TEST_F(DialectStructuresTest, PrintJobBlocks) {
    const Row rows[] = {
        {'F', {"PRINTJOB", "? 1", "ENDPRINTJOB"}, {}},
        {'F', {"PRINTJOB", "? 1", "END PRINTJOB"}, {}},
        {'F', {"PRINTJOB", "? 1", "ENDP"}, {}},
        {'F', {"PRINTJOB"}, {"1: Open PRINT from line 1"}},
        // The classic reading takes PRINTJOB spelled out for an ordinary statement.
        {'D', {"PRINTJOB", "ENDPRINTJOB"}, {}},
    };
    for (const Row& row : rows) expectMessages(row);
}

// The keyword table: each spelling, what it does (its first form), in the
// newer lexicon; short forms that are another keyword's, and too short ones.
TEST_F(DialectStructuresTest, AbbreviationsAsTheHarbourCompilerTakesThem) {
    struct Spelling {
        const char* word;
        const char* second;
        Action action;
        LineKind kind;
    };
    const Spelling spellings[] = {
        {"ENDF", "", Action::Close, LineKind::For},
        {"ENDFU", "", Action::EndRoutine, LineKind::None},
        {"ENDS", "", Action::Close, LineKind::Scan},
        {"ENDSW", "", Action::Close, LineKind::Switch},
        {"ENDSEQ", "", Action::Close, LineKind::Sequence},
        {"ENDT", "", Action::EndText, LineKind::None},
        {"ENDTR", "", Action::Close, LineKind::Try},
        {"ENDP", "", Action::Close, LineKind::PrintJob},
        {"ENDPRO", "", Action::EndRoutine, LineKind::None},
        {"ELSEI", "", Action::Clause, LineKind::If},
        {"WHIL", "", Action::Open, LineKind::DoWhile},
        {"SWIT", "", Action::Open, LineKind::Switch},
        {"BEGI", "SEQU", Action::Open, LineKind::Sequence},
        {"RECO", "", Action::Clause, LineKind::Sequence},
        {"STAT", "FUNC", Action::Routine, LineKind::None},
        {"STAT", "x", Action::Declare, LineKind::None},
        {"EXIT", "PROC", Action::Routine, LineKind::None},
        {"EXIT", "", Action::Exit, LineKind::None},
        {"PRIN", "", Action::Open, LineKind::PrintJob},
        {"END", "", Action::CloseInnermost, LineKind::None},
        {"END", "SEQU", Action::Close, LineKind::Sequence},
        {"END", "PRI", Action::Close, LineKind::PrintJob},
        {"END", "LOOP", Action::CloseInnermost, LineKind::None},
    };
    for (const Spelling& spelling : spellings) {
        SecondWord second;
        second.upper = spelling.second;
        second.isName = *spelling.second != '\0';
        const KeywordForm* form =
            firstFollowed(ClipperLexicon, ClipperLexicon.index->formsOf(spelling.word), second);
        ASSERT_NE(form, nullptr) << spelling.word << " " << spelling.second;
        EXPECT_EQ(form->action, spelling.action) << spelling.word << " " << spelling.second;
        EXPECT_EQ(form->kind, spelling.kind) << spelling.word << " " << spelling.second;
    }
    for (const char* none : {"ENDSE", "ELSEIFS", "SWI", "CAS", "ENDCL", "TRYS", "CLAS"})
        EXPECT_EQ(firstFollowed(ClipperLexicon, ClipperLexicon.index->formsOf(none), SecondWord{}), nullptr) << none;
}

}  // namespace
}  // namespace tarvo
