// A fresh session for engine tests, with the settings records restored after
// each test, and a helper that puts one logical line through the first steps
// of the line loop: count, tokenise, classify.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "engine/classify.h"
#include "engine/tokens.h"
#include "platform/keyboard_script.h"
#include "platform/screen_grid.h"
#include "run/session.h"

namespace tarvo {

inline void PrintTo(LineKind kind, std::ostream* os) { *os << "LineKind " << int(kind); }

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : savedOptions_(options()), savedSetup_(setup()) {}
    ~EngineTest() override {
        options() = savedOptions_;
        setup() = savedSetup_;
    }

    // Sets RawLine and WorkLine to text and tokenises it, as the line loop does.
    void load(std::string_view text) {
        s.line.RawLine.assign(text);
        s.line.WorkLine = s.line.RawLine;
        Tokenise(s);
        SetFirstWord(s);
    }

    // One line through the classifier, as a line that is not listed.
    void classifyLine(std::string_view text) {
        ++s.line.LineNumber;
        load(text);
        s.flow.IsControlLine = false;
        s.flow.NoDiagramGap = false;
        Classify(s);
    }

    // One line through the classifier, as a listed line: a rendered TEXT
    // statement turns into a text line.
    void feed(std::string_view text) {
        classifyLine(text);
        if (s.flow.LineFlags == LineKind::Text) s.flow.LineFlags = LineKind::InText;
    }

    static void useTextDiagrams() { setup().graphicDiagrams = 0; }

    GridScreen screen;
    ScriptKeyboard keyboard;
    Session s{screen, keyboard};

private:
    OptionDefaults savedOptions_;
    tarvo::Setup savedSetup_;
};

}  // namespace tarvo
