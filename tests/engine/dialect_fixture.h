// A small module listed through the real line loop in a chosen dialect
// ('A' auto, 'D' dBASE, 'C' Clipper/Harbour, 'F' FoxPro): the messages it
// raises (as with the E option: "line: text") or its listing with text
// diagrams (the margin letters show what the dialect opened and closed).
// Written to a program file (F) without line numbers, so every message
// says its line.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/auto_reading.h"
#include "engine_fixture.h"
#include "modules/discovery.h"
#include "output/run_files.h"
#include "output/writer.h"
#include "pass/module_pass.h"
#include "run/analysis_run.h"

namespace tarvo {

using Lines = std::vector<std::string>;

// A program in a dialect and what it should give: its messages, or its listing.
struct Row {
    char dialect;
    Lines program;
    Lines expected;
};

class DialectTest : public EngineTest {
protected:
    DialectTest() {
        char pattern[] = "/tmp/tvdXXXXXX";
        if (mkdtemp(pattern)) dir_ = pattern;
        s.run.CommandLineMode = true;
        OptionDefaults& o = options();
        o.destination = 'F';
        o.lineNumbers = 0;
        o.diagramming = 1;
        o.commentCondition = 0;
        o.controlsOnly = 0;
        o.suppressComments = 0;
        o.wordFixup = 0;
        o.crossReference = 0;
        o.modules = 0;
        o.firstLine = 1;
        o.lastLine = 0;
        o.procedureToDisplay.assign("");
        useTextDiagrams();
    }
    ~DialectTest() override {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    // The listing of the program's lines, read in the dialect.
    Lines listing(char dialect, const Lines& program) {
        std::string text;
        for (const std::string& line : program) text += line + "\r\n";
        const std::string source = dir_ + "/MAIN.PRG", output = dir_ + "/MAIN.FLO";
        std::ofstream(source, std::ios::binary) << text;
        s.run.extensions.settings.dialect = dialect;
        initialiseRun(s);
        startRunFiles(s);  // each program a run of its own
        s.layout.LineNumberWidth = 0;
        ModuleReset(s);
        addModule(s, source);
        s.modules.ModuleIndex = 1;
        openListing(s, output, true);
        EXPECT_EQ(s.line.Source.open(source), 0);
        SelectReading(s, dialect, source);
        LineLoop(s);
        s.line.Source.close();
        closeListing(s);
        finishRunFiles(s);  // the listing takes its name
        std::ifstream in(output, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        Lines lines;
        const std::string all = bytes.str();
        for (std::size_t start = 0, end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(all.substr(start, end - start));
        return lines;
    }

    // The messages the program raises, each as "line: text" (the E option
    // switches the diagrams off, as the option word does).
    Lines messages(char dialect, const Lines& program) {
        options().errorsOnly = 1;
        options().diagramming = 0;
        Lines found;
        for (std::string line : listing(dialect, program)) {
            if (line.starts_with("&& Line ")) line.erase(0, 8);
            found.push_back(line);
        }
        options().errorsOnly = 0;
        options().diagramming = 1;
        return found;
    }

    void expectMessages(const Row& row) { EXPECT_EQ(messages(row.dialect, row.program), row.expected) << described(row); }
    void expectListing(const Row& row) { EXPECT_EQ(listing(row.dialect, row.program), row.expected) << described(row); }

private:
    static std::string described(const Row& row) {
        std::string where(1, row.dialect);
        for (const std::string& line : row.program) where += " | " + line;
        return where;
    }

    std::string dir_;
};

}  // namespace tarvo
