// A fresh session that lists a small dBASE program through the real line
// loop, to the screen (destination S) or to a listing file (F, O), and gives
// back the listing lines. The settings records are restored after each test;
// expected texts are written in UTF-8 and turned into code page 437 by cp().
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "output/run_files.h"
#include "output/writer.h"
#include "pass/module_pass.h"
#include "platform/cp437.h"
#include "platform/keyboard_script.h"
#include "platform/screen_grid.h"
#include "run/analysis_run.h"
#include "run/session.h"

namespace tarvo {

// The code page 437 bytes of a UTF-8 text (ASCII stays as it is).
inline std::string cp(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + std::size_t(k) < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        i += std::size_t(extra) + 1;
        int mapped = code < 0x80 ? int(code) : -1;
        for (int c = 1; c < 256 && mapped < 0; ++c)
            if (cp437ToUnicode(uint8_t(c)) == code) mapped = c;
        out.push_back(char(mapped < 0 ? '?' : mapped));
    }
    return out;
}

inline std::vector<std::string> cpLines(std::initializer_list<std::string_view> utf8) {
    std::vector<std::string> out;
    for (std::string_view line : utf8) out.push_back(cp(line));
    return out;
}

class RenderTest : public ::testing::Test {
protected:
    RenderTest() : savedOptions_(options()), savedSetup_(setup()) {
        char pattern[] = "/tmp/tvrXXXXXX";
        if (mkdtemp(pattern)) dir_ = pattern;
        s.run.CommandLineMode = true;  // no page stops
    }
    ~RenderTest() override {
        options() = savedOptions_;
        setup() = savedSetup_;
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    std::string path(std::string_view name) const { return dir_ + "/" + std::string(name); }

    static void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }
    static std::string readFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The lines of a CR LF text; a text that does not end with CR LF keeps its last piece.
    static std::vector<std::string> splitLines(const std::string& bytes) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(bytes.substr(start, end - start));
        if (start < bytes.size()) lines.push_back(bytes.substr(start));
        return lines;
    }

    // Lists the source lines as one module with the current settings, through
    // the line loop and the open-structure report, and returns what was
    // written: the screen rows for destination S, else the file's lines.
    std::vector<std::string> listing(const std::vector<std::string>& source) {
        std::string text;
        for (const std::string& line : source) text += line + "\r\n";
        const std::string program = path("MAIN.PRG");
        writeFile(program, text);

        initialiseRun(s);
        s.layout.LineNumberWidth = options().lineNumbers ? 5 : 0;
        ModuleReset(s);
        const char destination = options().destination;
        const std::string output = path("MAIN.FLO");
        startRunFiles(s);
        if (destination != 'S') openListing(s, output, true);
        s.screen.clearWindow();
        EXPECT_EQ(s.line.Source.open(program), 0);
        LineLoop(s);
        s.line.Source.close();
        if (destination != 'S') {
            closeListing(s);
            finishRunFiles(s);
            return splitLines(readFile(output));
        }
        std::vector<std::string> rows;
        const int used = s.screen.whereX() > 1 ? s.screen.whereY() : s.screen.whereY() - 1;
        EXPECT_LT(used, ScreenRows) << "the listing scrolled off the screen";
        for (int row = 1; row <= used; ++row) rows.push_back(screen.rowText(row));
        return rows;
    }

    GridScreen screen;
    ScriptKeyboard keyboard;
    Session s{screen, keyboard};

private:
    OptionDefaults savedOptions_;
    tarvo::Setup savedSetup_;
    std::string dir_;
};

}  // namespace tarvo
