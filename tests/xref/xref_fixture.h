// A fresh session for the cross-reference tests, with the settings records
// restored after each test, a line feeder that runs the first steps of the
// line loop (count, tokenise, classify, fix up, capture), and a scratch
// directory that becomes the current directory for the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "engine/classify.h"
#include "engine/reserved_words.h"
#include "engine/tokens.h"
#include "engine/word_fixup.h"
#include "platform/keyboard_script.h"
#include "platform/screen_grid.h"
#include "run/session.h"
#include "xref/capture.h"
#include "xref/name_lists.h"

namespace tarvo {

// Makes a new empty directory the current one; puts the old one back after.
class ScratchDirectory {
public:
    ScratchDirectory() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-xref-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, std::string_view text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

class XrefTest : public ::testing::Test {
protected:
    XrefTest() : savedOptions_(options()), savedSetup_(setup()) {
        s.run.CommandLineMode = true;  // no page stops waiting for keys
        options().crossReference = 1;
        options().modules = 1;
        options().wordFixup = 0;
        options().yourReservedWords = 0;
        options().procedureToDisplay.assign("");
        s.modules.ModuleTable[0] = "MAIN.PRG";
        s.modules.ModuleCount = 1;
        s.modules.ModuleIndex = 1;
        s.modules.ModuleName = "MAIN.PRG";
    }
    ~XrefTest() override {
        options() = savedOptions_;
        setup() = savedSetup_;
    }

    void load(std::string_view text) {
        s.line.RawLine.assign(text);
        s.line.WorkLine = s.line.RawLine;
        Tokenise(s);
        SetFirstWord(s);
    }

    // One line as the line loop treats it up to the capture.
    void feed(std::string_view text) {
        ++s.line.LineNumber;
        load(text);
        s.flow.IsControlLine = false;
        s.flow.NoDiagramGap = false;
        Classify(s);
        const LineKind kind = s.flow.LineFlags;
        if (options().wordFixup && kind != LineKind::Comment && kind != LineKind::InText) WordFixUp(s);
        if (options().crossReference &&
            !isAnyOf(kind, {LineKind::InText, LineKind::Comment, LineKind::Procedure}))
            captureVariables(s);
        if (kind == LineKind::Text) s.flow.LineFlags = LineKind::InText;
    }

    // The local list as "NAME:line" or "NAME:=line", "|" between records.
    std::string localList() const {
        std::string out;
        for (const VariableOccurrence* r = s.xref.LocalNameList.head; r; r = r->next) {
            if (!out.empty()) out += '|';
            out += std::string(r->name.view()) + (r->assigned ? ":=" : ":") + std::to_string(r->line);
        }
        return out;
    }

    GridScreen screen;
    ScriptKeyboard keyboard;
    Session s{screen, keyboard};

private:
    OptionDefaults savedOptions_;
    tarvo::Setup savedSetup_;
};

}  // namespace tarvo
