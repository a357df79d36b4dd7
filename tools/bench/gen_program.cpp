// Writes a synthetic dBASE application for the benchmark: MAIN.PRG, which DOes
// a number of modules, each a realistic mix of nested structures, assignments,
// screen I/O, procedures, continuation lines and comments, with a few
// structural errors. Deterministic: the same arguments give the same files.
//
//   gen_program DIR [MODULES [LINES_PER_MODULE]]     (defaults 200 and 5000)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

uint32_t seed = 12345;
uint32_t next(uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
}

const char* const Vars[] = {"total", "mcount", "custno", "mname", "balance", "answer", "i",
                            "j", "mdate", "price", "qty", "choice", "lastno", "found"};
const char* const Fields[] = {"NAME", "ADDRESS", "CITY", "BALANCE", "LASTDATE", "QTY"};

const char* var() { return Vars[next(sizeof Vars / sizeof *Vars)]; }
const char* field() { return Fields[next(sizeof Fields / sizeof *Fields)]; }

struct Writer {
    FILE* f;
    int lines = 0;
    int depth = 0;
    void line(const std::string& text) {
        std::fprintf(f, "%*s%s\r\n", depth * 3, "", text.c_str());
        ++lines;
    }
};

void simpleStatement(Writer& w) {
    switch (next(12)) {
        case 0: w.line(std::string("STORE 0 TO ") + var() + ", " + var()); break;
        case 1: w.line(std::string(var()) + " = " + var() + " + 1"); break;
        case 2:
            w.line("@ " + std::to_string(next(24)) + "," + std::to_string(next(60)) + " SAY \"" +
                   field() + ":\" GET " + var() + " PICTURE \"@!\"");
            break;
        case 3: w.line(std::string("? \"Customer \", ") + var() + ", CUSTOMER->" + field()); break;
        case 4: w.line(std::string("REPLACE CUSTOMER->") + field() + " WITH " + var()); break;
        case 5: w.line("* Comment line explaining the next step of the process"); break;
        case 6: w.line(std::string("SKIP  && advance to the next ") + field()); break;
        case 7:
            w.line(std::string("? \"A rather long line of output text that goes on, \" + ") +
                   var() + " + \" and on, past the width of the screen, \" + " + var() +
                   " + \" until it has to be continued\"");
            break;
        case 8:
            w.line(std::string("REPLACE ") + field() + " WITH " + var() + " + ;");
            w.line(std::string("   ") + var() + " * 2");
            break;
        case 9: w.line(std::string("SELECT 2")); break;
        case 10: w.line(std::string("mtext = [Bracketed literal ") + field() + "]"); break;
        default: w.line(std::string("USE CUSTOMER INDEX CUSTNO")); break;
    }
}

void block(Writer& w, int budget, int nesting);

void structure(Writer& w, int budget, int nesting) {
    int inner = budget > 4 ? budget - 2 : 2;
    switch (next(6)) {
        case 0:
            w.line(std::string("DO WHILE .NOT. EOF() .AND. ") + var() + " < 100");
            ++w.depth; block(w, inner, nesting + 1);
            if (next(4) == 0) w.line("LOOP");
            --w.depth; w.line("ENDDO");
            break;
        case 1:
            w.line(std::string("IF ") + var() + " > " + std::to_string(next(100)));
            ++w.depth; block(w, inner / 2, nesting + 1); --w.depth;
            w.line("ELSE");
            ++w.depth; block(w, inner / 2, nesting + 1); --w.depth;
            w.line("ENDIF");
            break;
        case 2:
            w.line("DO CASE");
            for (int c = 0; c < 3; ++c) {
                w.line(std::string("CASE ") + var() + " = " + std::to_string(c + 1));
                ++w.depth; block(w, inner / 4, nesting + 1); --w.depth;
            }
            w.line("OTHERWISE");
            ++w.depth; simpleStatement(w); --w.depth;
            w.line("ENDCASE");
            break;
        case 3:
            w.line(std::string("FOR ") + var() + " = 1 TO " + std::to_string(next(50) + 1));
            ++w.depth; block(w, inner, nesting + 1); --w.depth;
            w.line("NEXT");
            break;
        case 4:
            w.line(std::string("SCAN FOR ") + field() + " > 0");
            ++w.depth; block(w, inner, nesting + 1);
            if (next(3) == 0) w.line("EXIT");
            --w.depth; w.line("ENDSCAN");
            break;
        default:
            w.line(std::string("IF ") + var() + " = 0");
            ++w.depth; block(w, inner, nesting + 1); --w.depth;
            w.line(std::string("ENDIF"));
            break;
    }
}

void block(Writer& w, int budget, int nesting) {
    int start = w.lines;
    while (w.lines - start < budget) {
        if (nesting < 5 && budget > 6 && next(4) == 0)
            structure(w, budget / 3, nesting);
        else
            simpleStatement(w);
    }
}

void writeModule(const std::string& dir, int number, int linesWanted) {
    char name[32];
    std::snprintf(name, sizeof name, "MOD%03d.PRG", number);
    Writer w{std::fopen((dir + "/" + name).c_str(), "wb")};
    if (!w.f) { std::perror(name); std::exit(1); }
    w.line(std::string("* ") + name + " -- generated module");
    w.line("PARAMETERS pcust");
    int procedure = 0;
    while (w.lines < linesWanted - 40) {
        structure(w, 30 + int(next(40)), 0);
        if (next(25) == 0) {  // start a new procedure section
            w.line("RETURN");
            char proc[32];
            std::snprintf(proc, sizeof proc, "P%03d_%d", number, ++procedure);
            w.line(std::string("PROCEDURE ") + proc);
            w.line("PARAMETERS pvalue, pname");
        }
        if (next(400) == 0) w.line("ENDIF");  // a deliberate structural error
    }
    while (w.lines < linesWanted - 1) simpleStatement(w);
    w.line("RETURN");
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
