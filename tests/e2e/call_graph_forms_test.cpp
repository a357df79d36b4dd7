// Each way a program calls a routine, through the real binary: a small main
// program per form, with a procedure file and a called module beside it; the
// tree of the --call-graph text file shows which calls were taken.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

struct FormCase {
    const char* name;
    const char* body;  // MAIN.PRG after its SET PROCEDURE TO Lib line
    const char* tree;  // the tree lines after the main program's own
    const char* also;  // a further line the file must hold ("" for none)
};

const FormCase FormCases[] = {
    {"DoWith", "DO Sub WITH 1\r\n", "    2     SUB.PRG <SUB.PRG:1>\n", ""},
    {"DoOfAProcedureInAnotherModule", "DO Pick\r\n", "    2     PICK(LIB.PRG) <LIB.PRG:4>\n", ""},
    {"FunctionCall", "x = Twice(2) + 1\r\n", "    2     TWICE(LIB.PRG) <LIB.PRG:1>\n", ""},
    {"SetKey", "SET KEY 28 TO Help\r\n", "    2     HELP(LIB.PRG) <LIB.PRG:3>\n", ""},
    {"OnKeyLabel", "ON KEY LABEL F2 DO Pick\r\n", "    2     PICK(LIB.PRG) <LIB.PRG:4>\n", ""},
    {"OnErrorWithArguments", "ON ERROR DO Pick WITH Twice(1)\r\n",
     "    2     PICK(LIB.PRG) <LIB.PRG:4>\n    3     TWICE(LIB.PRG) <LIB.PRG:1>\n", ""},
    {"CodeBlock", "b = {|| Show() }\r\n", "    2     SHOW(LIB.PRG) <LIB.PRG:5>\n", ""},
    {"CommandInAString", "c = \"DO Later\"\r\n", "    2     LATER(LIB.PRG) <LIB.PRG:6>\n", ""},
    {"SetKeyCommandInAString", "c = 'SET KEY 28 TO Help'\r\n",
     "    2     HELP(LIB.PRG) <LIB.PRG:3>\n", ""},
    {"ProseInAStringIsNoCall", "c = \"Do not forget\"\r\n", "", ""},
    {"MethodSendIsNoCall", "o:Twice(1)\r\n", "", ""},
    {"CommentIsNoCall", "y = 1 && Twice(3)\r\n", "", ""},
    {"DoInFile", "DO Pick IN Lib\r\n", "    2     PICK(LIB.PRG) <LIB.PRG:4>\n", ""},
    {"ExternalFunction", "? UPPER(c)\r\n", "", "    UPPER 1 from MAIN.PRG\n"},
    {"ArrayIndexIsNoExternalCall", "DIMENSION aList(LEN(c))\r\nx = aList(1)\r\n", "",
     "External calls: 1 name, 1 call\n    LEN 1 from MAIN.PRG\n"},
    {"Macros", "&cmd\r\nDO (cName)\r\nz = &fn(1)\r\n", "", "    MAIN.PRG <MAIN.PRG:1> 3\n"},
};

class CallForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(CallForm, IsTakenAsWritten) {
    const FormCase& c = GetParam();
    FixtureRun dir;
    dir.write("MAIN.PRG", std::string("SET PROCEDURE TO Lib\r\n") + c.body + "RETURN\r\n");
    // SUB.PRG has no routine heading, so DO Sub shows it in the tree under its file name alone.
    dir.write("SUB.PRG", "? 'sub'\r\n");
    dir.write("LIB.PRG",
              "FUNCTION Twice\r\nRETURN 2\r\nPROCEDURE Help\r\nPROCEDURE Pick\r\nPROCEDURE Show\r\n"
              "PROCEDURE Later\r\n");
    const RunResult result = dir.run({"--call-graph=G.TXT", "MAIN.PRG", "ME"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string graph = dir.read("G.TXT");
    const std::string treeStart = "    1 MAIN.PRG <MAIN.PRG:1>";
    const std::size_t tree = graph.find(treeStart);
    ASSERT_NE(tree, std::string::npos) << graph;
    // The tree ends at the first blank line. firstLineEnd skips MAIN's own line, and the length
    // treeEnd + 1 - firstLineEnd keeps the last tree line's newline. With no calls, treeEnd is the
    // newline ending MAIN's line, so the slice is empty and matches a tree of "".
    const std::size_t treeEnd = graph.find("\n\n", tree);
    const std::size_t firstLineEnd = graph.find('\n', tree) + 1;
    EXPECT_EQ(graph.substr(firstLineEnd, treeEnd + 1 - firstLineEnd), c.tree) << graph;
    // An empty also is found at position 0 of any string, so cases with nothing further pass here.
    EXPECT_NE(graph.find(c.also), std::string::npos) << graph;
}

INSTANTIATE_TEST_SUITE_P(CallGraph, CallForm, ::testing::ValuesIn(FormCases),
                         [](const ::testing::TestParamInfo<FormCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace tarvo::e2e

namespace tarvo::e2e {
namespace {

// One Clipper-reading case, searched anywhere in the graph file, so expected may cross sections.
// The method case runs from the tree through External calls to Never called. Account(), with no
// routine, counts as external, while Close, never sent, is never called.
struct NewerCase {
    const char* name;
    const char* main;      // MAIN.PRG
    const char* library;   // LIB.PRG, which MAIN.PRG opens as its procedure file
    const char* expected;  // text the graph file holds
};

// Routine starts, statements and comments of the Clipper reading.
const NewerCase NewerCases[] = {
    {"StaticFunctionIsSeenOnlyInItsModule", "? Helper()\r\n",
     "STATIC FUNCTION Helper\r\nRETURN 1\r\n", "    HELPER 1 from MAIN.PRG\n"},
    {"StaticFunctionOfItsOwnModuleIsCalled", "DO Pick\r\n",
     "PROCEDURE Pick\r\n? Helper()\r\nRETURN\r\nSTATIC FUNCTION Helper\r\nRETURN 1\r\n",
     "    3         HELPER(LIB.PRG) <LIB.PRG:4>\n"},
    {"InitProcedureIsAnEntryPoint", "? 1\r\n",
     "INIT PROCEDURE Boot\r\nDO Pick\r\nRETURN\r\nPROCEDURE Pick\r\nRETURN\r\n",
     "Entry points:\n    2 BOOT(LIB.PRG) <LIB.PRG:1>\n    3     PICK(LIB.PRG) <LIB.PRG:4>\n"},
    {"EachStatementOfALine", "IF lAsk; DO Pick; ENDIF\r\n", "PROCEDURE Pick\r\nRETURN\r\n",
     "    2     PICK(LIB.PRG) <LIB.PRG:1>\n"},
    {"MethodsAreReachedBySends", "o := Account():New()\r\n? o:Balance()\r\n",
     "CLASS Account\r\nMETHOD Balance\r\nENDCLASS\r\nMETHOD Balance CLASS Account\r\nRETURN 0\r\n"
     "METHOD Close CLASS Account\r\nRETURN NIL\r\n",
     "    2     BALANCE(LIB.PRG) <LIB.PRG:4>\n\nExternal calls: 1 name, 1 call\n    ACCOUNT 1 from "
     "MAIN.PRG\n\nNever called: 1\n    CLOSE(LIB.PRG) <LIB.PRG:6>\n"},
    {"CommentsHoldNoCalls", "x := 1 // Pick()\r\n/* DO Pick */\r\n", "PROCEDURE Pick\r\nRETURN\r\n",
     "Never called: 1\n    PICK(LIB.PRG) <LIB.PRG:1>\n"},
};

class NewerReading : public ::testing::TestWithParam<NewerCase> {};

TEST_P(NewerReading, FindsTheCallsOfTheClipperReading) {
    const NewerCase& c = GetParam();
    FixtureRun dir;
    dir.write("MAIN.PRG", std::string("SET PROCEDURE TO Lib\r\n") + c.main + "RETURN\r\n");
    dir.write("LIB.PRG", c.library);
    // Given --dialect=clipper, these constructs are read the newer way from MAIN's first line. So
    // STATIC Helper is external from MAIN but a routine for Pick in LIB.PRG, and INIT PROCEDURE
    // Boot heads Entry points with Pick under it.
    const RunResult result = dir.run({"--dialect=clipper", "--call-graph=G.TXT", "MAIN.PRG", "ME"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string graph = dir.read("G.TXT");
    EXPECT_NE(graph.find(c.expected), std::string::npos) << graph;
}

INSTANTIATE_TEST_SUITE_P(CallGraph, NewerReading, ::testing::ValuesIn(NewerCases),
                         [](const ::testing::TestParamInfo<NewerCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace tarvo::e2e
