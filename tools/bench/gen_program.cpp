// Writes a synthetic dBASE application for the benchmark: MAIN.PRG, which DOes
// a number of modules, each a realistic mix of nested structures (DO WHILE,
// IF/ELSE, DO CASE, FOR, SCAN), STORE and assignments, @ SAY/GET, ? output,
// REPLACE with aliases, procedures with PARAMETERS and calls of them, calls
// of other modules, continuation lines, comments, TEXT blocks, keywords in
// lower case and abbreviated as dBASE programmers write them, tab-indented
// modules, long lines and literals (a few beyond 255 characters), and a few
// structural errors. Deterministic: the same arguments give the same files.
//
//   gen_program DIR [MODULES [LINES_PER_MODULE]]     (defaults 200 and 5000)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

uint32_t seed = 12345;
int moduleCount = 200;
uint32_t next(uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
}

const char* const SharedVars[] = {"total", "mcount", "custno", "mname", "balance", "answer",
                                  "i", "j", "mdate", "price", "qty", "choice", "lastno",
                                  "found", "mtext", "mcity", "mzip", "invno", "discount",
                                  "taxrate", "pagelen", "row", "col", "mkey"};
const char* const Fields[] = {"NAME", "ADDRESS", "CITY", "BALANCE", "LASTDATE", "QTY"};
const char* const Aliases[] = {"CUSTOMER", "INVOICE", "STOCK"};

template <std::size_t N>
const char* pick(const char* const (&table)[N]) { return table[next(N)]; }

std::string toLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

struct Writer {
    FILE* f;
    int module = 0;      // 0 for MAIN.PRG
    int procedures = 0;  // procedures defined so far in this module
    bool tabs = false;   // this module indents with tabs
    int lines = 0;
    int depth = 0;

    void line(const std::string& text) {
        if (tabs)
            std::fprintf(f, "%.*s%s\r\n", depth, "\t\t\t\t\t\t\t\t\t\t", text.c_str());
        else
            std::fprintf(f, "%*s%s\r\n", depth * 3, "", text.c_str());
        ++lines;
    }
    // A keyword as written: mostly upper case, sometimes lower case, and
    // sometimes cut to its first four letters (ENDI for ENDIF).
    std::string kw(const char* keyword) {
        std::string word = keyword;
        switch (next(10)) {
            case 0: case 1: return toLower(word);
            case 2: return word.size() > 4 ? word.substr(0, 4) : word;
            default: return word;
        }
    }
    // A variable: one shared by the whole application, or one of this module's own.
    std::string var() {
        if (module > 0 && next(3) == 0) {
            char own[16];
            std::snprintf(own, sizeof own, "m%03d_%c", module % 1000, "abcdefgh"[next(8)]);
            return own;
        }
        return pick(SharedVars);
    }
};

void simpleStatement(Writer& w) {
    switch (next(16)) {
        case 0: w.line(w.kw("STORE") + " 0 TO " + w.var() + ", " + w.var()); break;
        case 1: w.line(w.var() + " = " + w.var() + " + 1"); break;
        case 2:
            w.line("@ " + std::to_string(next(24)) + "," + std::to_string(next(60)) + " SAY \"" +
                   pick(Fields) + ":\" GET " + w.var() + " PICTURE \"@!\"");
            break;
        case 3:
            w.line("? \"Customer \", " + w.var() + ", " + pick(Aliases) + "->" + pick(Fields));
            break;
        case 4:
            w.line(w.kw("REPLACE") + " " + pick(Aliases) + "->" + pick(Fields) + " WITH " + w.var());
            break;
        case 5: w.line("* Comment line explaining the next step of the process"); break;
        case 6: w.line(std::string("SKIP  && advance to the next ") + pick(Fields)); break;
        case 7:
            w.line("? \"A rather long line of output text that goes on, \" + " + w.var() +
                   " + \" and on, past the width of the screen, \" + " + w.var() +
                   " + \" until it has to be continued\"");
            break;
        case 8:
            w.line(w.kw("REPLACE") + " " + pick(Fields) + " WITH " + w.var() + " + ;");
            w.line("   " + w.var() + " * 2");
            break;
        case 9: w.line(w.kw("SELECT") + " " + std::to_string(next(3) + 1)); break;
        case 10: w.line(w.var() + " = [Bracketed literal " + pick(Fields) + "]"); break;
        case 11:
            w.line(w.kw("STORE") + " ;");
            w.line("   " + w.var() + " + " + w.var() + " ;");
            w.line("   TO " + w.var() + "  && a statement over three lines");
            break;
        case 12:
            if (w.module > 0 && w.procedures > 0) {
                char call[48];
                std::snprintf(call, sizeof call, "DO P%03d_%d WITH ", w.module % 1000,
                              1 + int(next(uint32_t(w.procedures))));
                w.line(call + w.var() + ", \"" + pick(Fields) + "\"");
            } else {
                w.line("WAIT \"Press a key\" TO " + w.var());
            }
            break;
        case 13:
            if (w.module > 0 && next(4) == 0) {  // another module of the application
                char call[40];
                std::snprintf(call, sizeof call, "DO MOD%03d WITH ", 1 + int(next(uint32_t(moduleCount))));
                w.line(call + w.var());
            } else {
                w.line("mtext = 'Single-quoted literal with a ; inside and \"quotes\"'");
            }
            break;
        case 14:
            if (next(32) == 0) {  // a line too long for one logical line
                std::string text = "? \"";
                while (text.size() < 300) text += "very long literal text ";
                w.line(text + "\"");
            } else {
                w.line(w.kw("USE") + " " + pick(Aliases) + " INDEX " + pick(Fields));
            }
            break;
        default: w.line("CLEAR"); break;
    }
}

void block(Writer& w, int budget, int nesting);

// LOOP or EXIT under a condition at the top of a loop's body.
void jump(Writer& w, const char* keyword) {
    w.line(w.kw("IF") + " " + w.var() + " = 0");
    ++w.depth; w.line(w.kw(keyword)); --w.depth;
    w.line(w.kw("ENDIF"));
}

void structure(Writer& w, int budget, int nesting) {
    int inner = budget > 4 ? budget - 2 : 2;
    switch (next(7)) {
        case 0:
            w.line("DO " + w.kw("WHILE") + " .NOT. EOF() .AND. " + w.var() + " < 100");
            ++w.depth;
            if (next(4) == 0) jump(w, "LOOP");
            block(w, inner, nesting + 1);
            --w.depth; w.line(w.kw("ENDDO"));
            break;
        case 1:
            w.line(w.kw("IF") + " " + w.var() + " > " + std::to_string(next(100)));
            ++w.depth; block(w, inner / 2, nesting + 1); --w.depth;
            w.line(w.kw("ELSE"));
            ++w.depth; block(w, inner / 2, nesting + 1); --w.depth;
            w.line(w.kw("ENDIF"));
            break;
        case 2: {
            int clauses = 2 + int(next(5));
            w.line("DO CASE");
            for (int c = 0; c < clauses; ++c) {
                w.line(w.kw("CASE") + " " + w.var() + " = " + std::to_string(c + 1));
                ++w.depth; block(w, inner / clauses, nesting + 1); --w.depth;
            }
            w.line(w.kw("OTHERWISE"));
            ++w.depth; simpleStatement(w); --w.depth;
            w.line(w.kw("ENDCASE"));
            break;
        }
        case 3:
            w.line(w.kw("FOR") + " " + w.var() + " = 1 TO " + std::to_string(next(50) + 1));
            ++w.depth; block(w, inner, nesting + 1); --w.depth;
            w.line(w.kw("NEXT"));
            break;
        case 4:
            w.line(w.kw("SCAN") + " FOR " + pick(Fields) + " > 0");
            ++w.depth;
            if (next(3) == 0) jump(w, "EXIT");
            block(w, inner, nesting + 1);
            --w.depth; w.line(w.kw("ENDSCAN"));
            break;
        case 5:
            w.line("TEXT");
            for (int t = int(next(4)); t < 5; ++t)
                w.line("    Screen text; kept as written, " + std::string(pick(Fields)) + " & co.");
            w.line("ENDTEXT");
            break;
        default:
            w.line(w.kw("IF") + " " + w.var() + " = 0");
            ++w.depth; block(w, inner, nesting + 1); --w.depth;
            w.line(w.kw("ENDIF"));
            break;
    }
}

void block(Writer& w, int budget, int nesting) {
    int start = w.lines;
    while (w.lines - start < budget) {
        if (nesting < 6 && budget > 6 && next(4) == 0)
            structure(w, budget / 3, nesting);
        else
            simpleStatement(w);
    }
}

void writeModule(const std::string& dir, int number, int linesWanted) {
    char name[32];
    std::snprintf(name, sizeof name, "MOD%03d.PRG", number);
    Writer w{std::fopen((dir + "/" + name).c_str(), "wb"), number};
    if (!w.f) { std::perror(name); std::exit(1); }
    w.tabs = number % 7 == 0;
    w.line(std::string("* ") + name + " -- generated module");
    w.line(w.kw("PARAMETERS") + " pcust");
    while (w.lines < linesWanted - 40) {
        structure(w, 30 + int(next(40)), 0);
        if (next(25) == 0) {  // a new procedure section
            w.line(w.kw("RETURN"));
            if (next(8) == 0) w.line("CLOSE DATABASES");  // a deliberate error: after RETURN
            char proc[40];
            std::snprintf(proc, sizeof proc, " P%03d_%d", number % 1000, ++w.procedures);
            w.line(w.kw("PROCEDURE") + proc);
            w.line(w.kw("PARAMETERS") + " pvalue, pname");
        }
        if (next(400) == 0) w.line("ENDIF");  // a deliberate error: ENDIF without IF
    }
    if (number % 50 == 0) {  // a deliberate error: a DO WHILE left open
        w.line("DO WHILE .T.");
        w.depth = 1;
    }
    while (w.lines < linesWanted - 1) simpleStatement(w);
    w.depth = 0;
    w.line(w.kw("RETURN"));
    std::fclose(w.f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_program DIR [MODULES [LINES_PER_MODULE]]\n");
        return 2;
    }
    std::string dir = argv[1];
    int modules = argc > 2 ? std::atoi(argv[2]) : 200;
    moduleCount = modules;
    int lines = argc > 3 ? std::atoi(argv[3]) : 5000;
    Writer main{std::fopen((dir + "/MAIN.PRG").c_str(), "wb")};
    if (!main.f) { std::perror("MAIN.PRG"); return 1; }
    main.line("* MAIN.PRG -- generated benchmark application");
    main.line("SET TALK OFF");
    main.line("STORE 0 TO choice");
    for (int m = 1; m <= modules; ++m) {
        char call[32];
        std::snprintf(call, sizeof call, "DO MOD%03d WITH choice", m);
        main.line(call);
    }
    main.line("RETURN");
    std::fclose(main.f);
    for (int m = 1; m <= modules; ++m) writeModule(dir, m, lines);
    return 0;
}
