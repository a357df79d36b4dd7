// The variables and the word fix-up of the newer dialects: ":=", compound
// assignments, declarations, a routine header's parameters and FOR EACH give
// variables as "=" and STORE do; comments give none and are not re-cased,
// nor are literals; the newer keywords are reserved words.
#include <gtest/gtest.h>

#include "engine/dialect_fixture.h"

namespace tarvo {
namespace {

class DialectWordsTest : public DialectTest {
protected:
    // The variables the program's lines record, as "NAME:line" or "NAME:=line".
    std::string variables(char dialect, const Lines& program) {
        options().crossReference = 1;
        listing(dialect, program);
        std::string out;
        for (const VariableOccurrence* r = s.xref.LocalNameList.head; r; r = r->next) {
            if (!out.empty()) out += '|';
            out += std::string(r->name.view()) + (r->assigned ? ":=" : ":") + std::to_string(r->line);
        }
        options().crossReference = 0;
        return out;
    }
    // The line as the word fix-up leaves it (reserved words upper, variables
    // proper), without a message the line may carry.
    std::string fixedUp(char dialect, const std::string& line) {
        options().wordFixup = 1;
        setup().reservedWordCase = 'U';
        setup().variableCase = 'P';
        const Lines listed = listing(dialect, {line});
        options().wordFixup = 0;
        std::string fixed = listed.empty() ? "" : listed.front();
        if (const std::size_t message = fixed.find("&& Line "); message != std::string::npos) {
            fixed.erase(message);
            fixed.erase(fixed.find_last_not_of(' ') + 1);
        }
        return fixed;
    }
};

TEST_F(DialectWordsTest, AssignmentsDeclarationsAndParameters) {
    struct Case {
        char dialect;
        Lines program;
        std::string recorded;
    };
    const Case cases[] = {
        {'C', {"total := 1"}, "TOTAL:=1"},
        {'C', {"total += 1", "count++", "n *= 2", "k--"}, "TOTAL:=1|COUNT:=2|N:=3|K:=4"},
        {'C', {"LOCAL a, b := 2, c"}, "A:1|B:=1|C:1"},
        {'C', {"STATIC cache := NIL", "MEMVAR mv", "FIELD fname IN cust"}, "CACHE:=1|MV:2|FNAME:3|CUST:3"},
        {'C', {"PRIVATE p", "PUBLIC q := 0"}, "P:1|Q:=2"},
        {'C', {"FUNCTION Sum( first, last )"}, "FIRST:1|LAST:1"},
        {'C', {"STATIC PROCEDURE Show( what )"}, "WHAT:1"},
        {'C', {"FOR EACH item IN list", "NEXT"}, "ITEM:=1|LIST:1"},
        {'C', {"FOR i := 1 TO n", "NEXT"}, "I:=1|N:1"},
        {'C', {"a := 1; b := a"}, "A:=1|B:=1|A:1"},
        {'C', {"obj:nValue := x", "cust->name := y", "arr[ i ] := z"}, "OBJ:1|X:1|CUST:2|NAME:=2|Y:2|ARR:3|I:3|Z:3"},
        // Comments hold no variables.
        {'C', {"x := 1 // y := 2", "/* z := 3 */ w := 4", "* v := 5"}, "X:=1|W:=2"},
        {'F', {"x = 1 && y = 2"}, "X:=1"},
        // The classic reading takes ":=" for no assignment, and a header's words for none.
        {'D', {"total := 1", "FUNCTION Sum( first )"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(variables(c.dialect, c.program), c.recorded) << c.dialect << " " << c.program.front();
}

TEST_F(DialectWordsTest, FixUpLeavesCommentsAndLiteralsAndKnowsTheNewerKeywords) {
    struct Case {
        char dialect;
        std::string line, fixed;
    };
    const Case cases[] = {
        {'C', "local count := 1 // keep this", "LOCAL Count := 1 // keep this"},
        {'C', "for each item in list", "FOR EACH Item IN List"},
        {'C', "next := 1", "Next := 1"},
        {'C', "total += nil", "Total += NIL"},
        {'C', "begin sequence", "BEGIN SEQUENCE"},
        {'C', "with object obj", "WITH OBJECT Obj"},
        {'C', "end switch", "END SWITCH"},
        {'C', "recover using err", "RECOVER USING Err"},
        {'C', "static function total( a )", "STATIC FUNCTION TOTAL( A )"},
        {'C', "? 'it''s' + name /* name */", "? 'it''s' + Name /* name */"},
        {'C', "x := 1; if y; z := 2", "X := 1; IF Y; Z := 2"},
        {'F', "x = 1 && see print", "X = 1 && see print"},
        {'D', "x = 1 && see print", "X = 1 && See PRINT"},
    };
    for (const Case& c : cases) EXPECT_EQ(fixedUp(c.dialect, c.line), c.fixed) << c.dialect << " " << c.line;
}

}  // namespace
}  // namespace tarvo
