// The structural checks: which message each kind of fault raises, on which
// line, and what the after-statement switches carry from line to line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/structure_checks.h"
#include "engine_fixture.h"

namespace tarvo {
namespace {

class StructureChecksTest : public EngineTest {
protected:
    StructureChecksTest() { options().lineNumbers = 1; }  // messages without "Line n: "

    // Runs the lines through the loop's steps (classify, checks, switches) and
    // gives each message as "line: text". loopArrowFaults: lines whose EXIT or
    // LOOP arrow finds no loop, as the renderer reports it.
    std::vector<std::string> check(const std::vector<std::string>& lines,
                                   const std::vector<int>& loopArrowFaults = {}) {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            feed(line);
            for (int fault : loopArrowFaults)
                if (fault == s.line.LineNumber) s.flow.BlockError = true;
            if (s.flow.LineFlags != LineKind::InText) {  // text lines are not checked
                CollectLineMessages(s);
                for (int i = 1; i <= s.messages.LineMessageCount; ++i)
                    found.push_back(std::to_string(s.line.LineNumber) + ": " + s.messages.LineMessages[i]);
                s.messages.LineMessageCount = 0;  // what printing leaves behind
                s.messages.MessagesPending = false;
                s.flow.BlockError = false;
            }
            UpdateAfterSwitches(s);
        }
        return found;
    }
};

using Lines = std::vector<std::string>;

TEST_F(StructureChecksTest, MessagesOfEachFault) {
    struct Case { Lines program; Lines messages; std::vector<int> arrowFaults = {}; };
    const Case cases[] = {
        {{"IF x", "ENDDO"}, {"2: ENDDO without DO WHILE"}},
        {{"ENDIF"}, {"1: ENDIF without IF or ELSE"}},
        {{"DO WHILE x", "ELSE"}, {"2: ELSE without IF"}},
        {{"ENDCASE"}, {"1: ENDCASE without DO CASE"}},
        {{"ENDTEXT"}, {"1: Unexpected ENDTEXT"}},
        {{"NEXT"}, {"1: NEXT without FOR"}},
        {{"SCAN", "ENDDO"}, {"2: ENDDO without DO WHILE"}},
        {{"ENDSCAN"}, {"1: ENDSCAN without SCAN"}},
        {{"END PRINTJOB"}, {"1: END PRINT without PRINT"}},
        {{"CASE x"}, {"1: Missing DO CASE statement"}},
        {{"IF x", "OTHERWISE"}, {"2: Missing DO CASE statement"}},
        {{"SET PROCEDURE LIB"}, {"1: SET PROC not followed by TO"}},
        {{"SET FORMAT SCREEN"}, {"1: SET FORM not followed by TO"}},
        {{"EXIT"}, {"1: Not within a DO WHILE"}, {1}},
        {{"SCAN", "LOOP"}, {"2: Not within a DO WHILE"}, {2}},
        {{"RETURN", "* note", "", "x = 1"}, {"4: After RETURN never executed"}},
        {{"IF a", "RETURN", "ENDIF"}, {}},
        {{"RETURN", "PROCEDURE next"}, {}},
        {{"DO WHILE .T.", "RETURN"}, {"2: Warning:At most 1 iteration"}},
        {{"SCAN", "RETRY"}, {"2: Warning:At most 1 iteration"}},
        {{"DO WHILE .T.", "IF x", "RETURN"}, {}},
        {{"DO WHILE x", "LOOP", "y = 1"}, {"2: Redundant LOOP statement", "3: Follows LOOP never executed"}},
        {{"DO WHILE x", "IF y", "LOOP", "ENDIF"}, {}},
        {{"DO WHILE x", "EXIT", "LOOP"}, {"3: Follows EXIT never executed", "3: Redundant LOOP statement"}},
        {{"DO WHILE x", "EXIT", "ENDDO"}, {}},
        {{"DO CASE", "ENDCASE"}, {"2: Empty DO CASE"}},
        {{"DO CASE", "x = 1"}, {"2: DO CASE not followed by CASE"}},
        {{"DO CASE", "* note", "", "CASE a", "ENDCASE"}, {}},
        {{"DO CASE", "&& note", "x = 1"}, {"3: DO CASE not followed by CASE"}},
        {{"TEXT", "RETURN", "ENDIF", "ENDTEXT"}, {}},
        {{"RETURN", "TEXT", "ENDTEXT"}, {}},  // the TEXT line is drawn as text, so not checked
    };
    for (const Case& c : cases) {
        s.flow = FlowState{};
        s.messages = MessageState{};
        s.line.LineNumber = 0;
        EXPECT_EQ(check(c.program, c.arrowFaults), c.messages) << c.program.front() << " ... " << c.program.back();
    }
}

TEST_F(StructureChecksTest, AMissingDoCaseClauseCountsAsAnOrdinaryStatement) {
    check({"RETURN", "CASE x"});
    EXPECT_EQ(s.flow.LineFlags, LineKind::None);
    EXPECT_EQ(check({"y = 1"}), Lines{});  // the CASE line reset the switches
}

TEST_F(StructureChecksTest, MessagesCarryTheLineNumberWhenNumbersAreOff) {
    options().lineNumbers = 0;
    s.line.LineNumber = 1233;
    EXPECT_EQ(check({"ENDDO"}), Lines{"1234: Line 1234: ENDDO without DO WHILE"});
    AddMessage(s, std::string(60, 'm'));
    EXPECT_EQ(s.messages.LineMessages[1], "Line 1234: " + std::string(29, 'm'));  // cut to 40
}

TEST_F(StructureChecksTest, EveryMessageCounts) {
    check({"IF x", "ENDDO", "RETURN", "y = 1", "DO WHILE .T.", "LOOP", "z = 2"});
    EXPECT_EQ(s.messages.ModuleErrorCount, 4);
}

TEST_F(StructureChecksTest, ABlockErrorSwitchesTheConditionCommentOff) {
    check({"SET PROCEDURE LIB"});
    EXPECT_EQ(options().commentCondition, 1);  // not a structure mismatch
    check({"EXIT"}, {1 + s.line.LineNumber});
    EXPECT_EQ(options().commentCondition, 1);
    check({"ENDIF"});
    EXPECT_EQ(options().commentCondition, 0);
}

TEST_F(StructureChecksTest, AnErrorOfALineNotListedIsDroppedWithIt) {
    classifyLine("ENDIF");  // outside the output range: classified, not checked
    EXPECT_TRUE(s.flow.BlockError);
    EXPECT_EQ(check({"x = 1"}), Lines{});
}

}  // namespace
}  // namespace tarvo
