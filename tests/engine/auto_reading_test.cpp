// The "auto" dialect: the markers a module's text holds (a construct no
// dBASE III program has; one only Clipper and Harbour have), found outside
// literals, comments and text blocks whatever the line ends and block
// boundaries; and how a module is read by them: classic without a newer
// construct, Clipper's way with a Clipper marker anywhere, FoxPro's with
// other newer constructs only.
#include <gtest/gtest.h>

#include "dialect_fixture.h"
#include "engine/lexicon.h"
#include "engine/module_markers.h"

namespace tarvo {
namespace {

ModuleMarkers markersOf(std::string_view text, std::size_t blockSize = 65536) {
    MarkerScan scan(ClipperLexicon);
    bool more = true;
    for (std::size_t at = 0; more && at < text.size(); at += blockSize) more = scan.feed(text.substr(at, blockSize));
    if (more) scan.finish();
    return scan.markers();
}

TEST(ModuleMarkers, WhatCountsAsANewerOrAClipperConstruct) {
    struct Case {
        const char* text;
        bool newer, clipper;
    };
    const Case cases[] = {
        {"? 1\nSTORE 1 TO x\n", false, false},
        {"x = 1 // note\n", true, true},
        {"x := 1\n", true, true},
        {"/* note */\n", true, true},
        {"#include \"std.ch\"\n", true, true},
        {"#xcommand X => Y\n", true, true},
        {"#define X 1\n", true, false},
        {"LOCAL x\n", true, true},
        {"STATIC FUNCTION f\n", true, true},
        {"FUNCTION f( a )\n", true, true},
        {"PROCEDURE p( a )\n", true, false},
        {"FUNCTION f\nPROCEDURE p WITH a\n", false, false},
        {"ENDFOR\n", true, false},
        {"ELSEIF x\n", true, false},
        {"WHILE x\n", true, false},
        {"FOR EACH x IN a\n", true, false},
        {"END IF\n", true, false},
        {"END\nEND PRINTJOB\nPRIN\n", false, false},
        {"PRINTJOB\n", true, false},
        {"x = 1; y = 2\n", true, false},
        {"print()\nnext->x = 1\n", true, false},
        // Not markers: literals, comments, continued comments, text blocks, assignments.
        {"? '// x := 1'\n? [a:=b]\n", false, false},
        {"* x := 1 // y\nNOTE a := b\n&& a // b\n", false, false},
        {"x = 1 && a := b // c\n", false, false},
        {"* note ;\nx := 1\n", false, false},
        {"? \"abc ;\n// not a comment\"\n", false, false},
        {"TEXT\nx := 1 // here\nENDTEXT\n", false, false},
        {"while = 1\nIF (x)\nRETURN (x)\n", false, false},
        {"x = 1 ; && trailing\n", false, false},
        // What follows a Ctrl-Z is never read; CR alone ends a line.
        {"? 1\x1a// x\n", false, false},
        {"? 1\r// x\r", true, true},
        {"? 1\r\n\r\n// x", true, true},
    };
    for (const Case& c : cases) {
        const ModuleMarkers found = markersOf(c.text);
        EXPECT_EQ(found.newer, c.newer) << c.text;
        EXPECT_EQ(found.clipper, c.clipper) << c.text;
    }
}

TEST(ModuleMarkers, LinesAcrossBlockBoundaries) {
    const std::string text = "? 1\r\nSTORE 2 TO x\r\n? 'a' + ;\r\n  \"b\" // c\r\n";
    for (std::size_t block = 1; block <= text.size(); ++block) {
        const ModuleMarkers found = markersOf(text, block);
        EXPECT_TRUE(found.clipper) << "blocks of " << block;
    }
    const std::string quiet = "? 1\r\nSTORE 2 TO x\r\n? '//' + ;\r\n  \"b\"\r\n";
    for (std::size_t block = 1; block <= quiet.size(); ++block)
        EXPECT_FALSE(markersOf(quiet, block).newer) << "blocks of " << block;
}

using AutoReadingTest = DialectTest;

TEST_F(AutoReadingTest, AModuleWithoutNewerConstructsIsReadTheClassicWay) {
    // Each of these reads otherwise in the newer dialects.
    const Lines program = {"SCAN", "LOOP", "ENDSCAN", "FOR i = 1 TO 2", "EXIT", "NEXT", "IF x", "END",
                           "PROCEDURE P", "* note ;", "ENDIF", "x = {01/02/99] + 1", "DO WHILE .T.", "? 1"};
    EXPECT_EQ(listing('A', program), listing('D', program));
    EXPECT_EQ(messages('A', program), messages('D', program));
}

TEST_F(AutoReadingTest, AModuleWithANewerConstructAnywhereIsReadTheNewerWay) {
    const Row rows[] = {
        // EXIT in FOR before the first marker: the newer reading from there on.
        {'A', {"FOR i = 1 TO 3", "EXIT", "NEXT", "ENDFOR"}, {"4: NEXT without FOR"}},
        {'D', {"FOR i = 1 TO 3", "EXIT", "NEXT", "x := 1"}, {"2: Not within a DO WHILE"}},
        {'A', {"FOR i = 1 TO 3", "EXIT", "NEXT", "x := 1"}, {}},
        {'A', {"IF x", "END", "ENDFOR"}, {"3: NEXT without FOR"}},
        // A Clipper marker anywhere decides the continuation rule.
        {'A', {"WHILE x", "* note ;", "ENDDO", "y := 1"}, {}},
        {'A', {"WHILE x", "* note ;", "ENDDO", "y = 1"}, {"3: Open WHILE from line 1"}},
    };
    for (const Row& row : rows) expectMessages(row);
}

}  // namespace
}  // namespace tarvo
