// The program generator of the fuzz tests (see fuzz_source.h).
#include "fuzz/fuzz_source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace tarvo::fuzz {

namespace {

// The DOS end-of-file character (Ctrl+Z). layOut puts it inside a file or after its last byte.
constexpr char CtrlZ = 26;

// Block openers, some shortened or without their condition, some from newer dialects or
// preprocessor and comment syntax. statement draws one about 1 time in 10, and none is paired with
// a closer.
const std::vector<std::string> Openers = {
    "DO WHILE .T.", "DO WHILE x < 10", "DOWHILE", "DO WHIL .NOT. EOF()", "IF x > 5", "IF", "IIF(a,b,c)",
    "DO CASE", "FOR i = 1 TO 10", "FOR", "SCAN", "SCAN FOR amount > 0", "PRINTJOB", "TEXT", "DO CASE && c",
    // The newer dialects.
    "SWITCH n", "BEGIN SEQUENCE", "TRY", "WITH OBJECT o", "CLASS T", "WHILE x", "FOR EACH x IN a", "#ifdef X",
    "#if 0", "#pragma BEGINDUMP", "/* open", "IF x; y := 1",
};
const std::vector<std::string> Closers = {
    "ENDDO", "ENDD", "ENDIF", "ENDI", "ENDCASE", "ENDC", "NEXT", "NEXT i", "ENDFOR", "ENDSCAN", "ENDPRINTJOB",
    "ENDTEXT", "END", "ENDIF && x", "ENDDO .T.",
    "ENDSWITCH", "END SEQUENCE", "ENDTRY", "END WITH", "ENDCLASS", "#endif", "#pragma ENDDUMP", "close */",
    "END IF", "ENDFUNC", "x := 1; ENDIF",
};
const std::vector<std::string> Clauses = {
    "ELSE", "CASE x = 1", "CASE", "OTHERWISE", "OTHE", "LOOP", "EXIT", "RETURN", "RETU", "RETRY", "RETURN .T.",
    "RETURN TO MASTER", "ELSEIF y",
    "RECOVER USING e", "CATCH e", "ALWAYS", "#else", "#elif Y", "CASE 1; EXIT",
};
const std::vector<std::string> Plain = {
    "STORE 0 TO a, b, c", "x = x + 1", "x := 2", "? 'total:', total", "?? [a] + {b]",
    "@ 5,10 SAY \"Name\" GET mname PICTURE '@!'", "REPLACE cust->name WITH mname, amount WITH 0",
    "SET TALK OFF", "SET PROCEDURE TO LIB", "SET FORMAT TO SCREEN1", "SET PROC TO", "SET FORMAT",
    "USE customer INDEX custname ALIAS cu", "&macro", "&mac.ext = 1", "_var = 2", "PUBLIC a, b", "PRIVATE c",
    "PARAMETERS p1, p2", "DECLARE arr[10]", "DIMENSION d(5, 5)", "ACCEPT 'x' TO y", "WAIT", "CLEAR", "QUIT",
    "* a comment", "&& a comment", "NOTE a note", "", "   ", "\t", "SELECT 1", "SKIP", "GO TOP",
    "x>=5 .AND. y<=6 .OR. z<>7 .AND. a->b", "? \"unclosed", "? 'unclosed", "? [unclosed", "? {unclosed",
    "a = ''", "b = \"\"", "IF x; ", "CASE;", "DO", "DO WITH", "PROCEDURE", "FUNCTION", "PROC", "FUNC",
    "@ 1,1 CLEAR TO 24,79", "COUNT TO n FOR x", "SUM amount TO tot", "CALL asm WITH x", "RUN dir",
    "IF x; y := 1; ENDIF", "x := 1 + ; // more", "STATIC FUNCTION F( a, b )", "METHOD New() CLASS T",
    "INIT PROCEDURE P", "LOCAL a := {1, 2}", "print()", "x++", "// comment", "a[i] := {|x| x}",
    "#include \"x.ch\"", "EXIT PROCEDURE Q", "x := 1 /* c */ ; y /*", "? '/*' + \"//\"",
};
// Called modules and procedures; some of them exist as files.
const std::vector<std::string> Sections = {"MAIN", "SUB1", "SUB2", "LIB", "SCREEN1", "REPORT", "CENTER", "P1"};

// Each character draws from 40: 0–25 gives an upper-case letter, 26–35 a digit, 36–37 '_', and
// 38–39 a lower-case letter drawn separately. If the first character is not a letter it becomes
// 'N', so r = 30 at the start yields 'N' and not '4'. A length of 0 gives an empty string.
std::string letters(Rng& rng, int length) {
    std::string name;
    for (int i = 0; i < length; ++i) {
        const int r = rng.below(40);
        name += r < 26 ? char('A' + r) : r < 36 ? char('0' + r - 26) : r < 38 ? '_' : char('a' + rng.below(26));
    }
    if (!name.empty() && !std::isalpha(static_cast<unsigned char>(name[0]))) name[0] = 'N';
    return name;
}

// An identifier: short, ordinary, or longer than every name field.
std::string identifier(Rng& rng) {
    // The odds are 1 in 8 for a long name of 11 to 60 characters, 1 in 8 for a macro ('&'), 1 in 8
    // for an m-prefixed name, and 5 in 8 for an ordinary name.
    switch (rng.below(8)) {
    case 0: return letters(rng, rng.between(11, 60));
    case 1: return "&" + letters(rng, rng.between(1, 12));
    case 2: return "m" + letters(rng, rng.between(1, 9));
    default: return letters(rng, rng.between(1, 10));
    }
}

// The odds are 1 in 6 for an overlong name, 1 in 6 for a name with a dotted extension, and 4 in 6
// for a known section name. Only the known names can match generated files.
std::string moduleName(Rng& rng) {
    switch (rng.below(6)) {
    case 0: return letters(rng, rng.between(9, 70));  // beyond the 40 characters a module name holds
    case 1: return letters(rng, rng.between(1, 8)) + "." + letters(rng, rng.between(0, 4));
    default: return rng.pick(Sections);
    }
}

// Line ends as DOS, Unix and old Macintosh editors left them.
std::string_view lineEnd(Rng& rng, int style) {
    // Styles 0 to 2 give the whole file one ending. layOut draws the style from below(6), so
    // styles 3 to 5 (half of all files) draw a new ending for each line.
    static const std::string_view ends[] = {"\r\n", "\n", "\r"};
    return style < 3 ? ends[style] : ends[rng.below(3)];
}

// Opens depth blocks, each indented by level times 0–2 spaces, and pushes the matching closer. The
// closers are then popped in reverse order, so the nesting is correct except where it is
// deliberately broken. A DO CASE always gets a CASE line right after it.
void nest(Rng& rng, std::vector<std::string>& lines, int depth) {
    std::vector<std::string> closers;
    for (int level = 0; level < depth; ++level) {
        const int kind = rng.below(5);
        static const char* const open[] = {"DO WHILE i < 3", "IF x", "DO CASE", "FOR i = 1 TO 2", "SCAN"};
        static const char* const close[] = {"ENDDO", "ENDIF", "ENDCASE", "NEXT", "ENDSCAN"};
        lines.push_back(std::string(level * rng.below(3), ' ') + open[kind]);
        if (kind == 2) lines.push_back("CASE x = " + std::to_string(level));
        if (rng.oneIn(4)) lines.push_back(rng.pick(Clauses));
        closers.push_back(close[kind]);
    }
    lines.push_back("? 'deep'");
    // In 1 case of 4, only 0..depth blocks are closed and the rest stay open at the end of the
    // module.
    const int closed = rng.oneIn(4) ? rng.below(depth + 1) : depth;
    for (int i = 0; i < closed; ++i) {
        lines.push_back(closers.back());
        closers.pop_back();
        if (rng.oneIn(20)) lines.push_back(rng.pick(Closers));  // one too many, or the wrong one
    }
}

// About 150 cases, or 250–400 in 1 module of 3. Each nested DO CASE has no closer of its own, so
// the final ENDCASE closes only the innermost one and the outer blocks stay open.
void manyCases(Rng& rng, std::vector<std::string>& lines) {
    const int cases = rng.oneIn(3) ? rng.between(250, 400) : rng.between(140, 160);
    lines.push_back("DO CASE");
    for (int n = 1; n <= cases; ++n) {
        lines.push_back("CASE choice = " + std::to_string(n));
        if (rng.oneIn(3)) lines.push_back("   DO SUB" + std::to_string(n % 3));
        if (rng.oneIn(30)) lines.push_back("DO CASE");  // nested, often left open
    }
    lines.push_back("OTHERWISE");
    lines.push_back("ENDCASE");
}

// Each call names P1 to Pcount+20, so some calls name a procedure that does not exist.
void manyProcedures(Rng& rng, std::vector<std::string>& lines) {
    const int count = rng.between(190, 260);
    for (int n = 1; n <= count; ++n) {
        lines.push_back((rng.oneIn(2) ? "PROCEDURE P" : "FUNCTION P") + std::to_string(n));
        lines.push_back("x" + std::to_string(n) + " = " + std::to_string(n));
        lines.push_back("DO P" + std::to_string(rng.between(1, count + 20)));
        lines.push_back("RETURN");
    }
}

// Calls M1 to M290 or more. program may create M7 and M300 as files, so a few of these calls can
// be resolved.
void manyModules(Rng& rng, std::vector<std::string>& lines) {
    const int count = rng.between(290, 330);
    for (int n = 1; n <= count; ++n) lines.push_back("DO M" + std::to_string(n) + (rng.oneIn(5) ? " WITH x" : ""));
}

// The lengths sit around the 255-character boundary, plus two far beyond it. The loop can
// overshoot by a whole identifier, and resize cuts the line back to the exact length.
void longLines(Rng& rng, std::vector<std::string>& lines) {
    static const int lengths[] = {253, 254, 255, 256, 257, 510, 4000};
    for (int i = rng.between(1, 6); i > 0; --i) {
        const std::size_t length = std::size_t(lengths[rng.below(7)]);
        std::string line = rng.oneIn(2) ? "? 'x" : "STORE 1 TO ";
        while (line.size() < length) line += rng.oneIn(6) ? ", " + identifier(rng) : std::string(1, 'a' + rng.below(26));
        line.resize(length);
        if (rng.oneIn(3)) line.back() = ';';
        // This runs after the ';' step and can overwrite it, leaving an unclosed quote instead of
        // a continuation.
        if (rng.oneIn(4)) line.back() = '\'';
        lines.push_back(line);
    }
}

// Each line has up to 9 leading blanks or tabs, a ';' that must not be read as a continuation
// inside TEXT, and trailing spaces. In 1 block of 4, ENDTEXT is missing.
void textBlock(Rng& rng, std::vector<std::string>& lines) {
    lines.push_back("TEXT");
    for (int i = rng.between(0, 8); i > 0; --i)
        lines.push_back(std::string(rng.below(10), rng.oneIn(2) ? ' ' : '\t') + "text line;" +
                        std::string(rng.below(3), ' '));
    if (!rng.oneIn(4)) lines.push_back("ENDTEXT");
}

}  // namespace

// A SplitMix64 step. It advances the state by a fixed odd increment and mixes the result with
// xor-shifts and multiplies, so a given state always yields the same sequence.
uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// n below 1 returns 0 rather than taking a modulo by zero. Otherwise the result lies in 0..n-1.
int Rng::below(int n) { return n < 1 ? 0 : int(next() % uint64_t(n)); }

// Mixes the case number into the seed and takes one step. Each case thus gets its own stream,
// reproducible from the seed and the number alone.
Rng caseRng(uint64_t seed, uint64_t caseNumber) {
    Rng mixer(seed ^ (caseNumber * 0xD1B54A32D192ED03ull));
    return Rng(mixer.next());
}

// An empty corpus falls back to Plain, so pick on corpus_ always has lines to draw from.
SourceGenerator::SourceGenerator(std::vector<std::string> corpus) : corpus_(std::move(corpus)) {
    if (corpus_.empty()) corpus_ = Plain;
}

const std::vector<std::string>& SourceGenerator::sectionNames() { return Sections; }

// Draws from ten outcomes: openers, closers and clauses get 1 each, as do a DO call, a procedure
// header, an assignment and a STORE. Plain lines get the remaining 3.
std::string SourceGenerator::statement(Rng& rng) const {
    switch (rng.below(10)) {
    case 0: return rng.pick(Openers);
    case 1: return rng.pick(Closers);
    case 2: return rng.pick(Clauses);
    case 3: return "DO " + moduleName(rng) + (rng.oneIn(3) ? " WITH " + identifier(rng) : "");
    case 4: return (rng.oneIn(2) ? "PROCEDURE " : "FUNCTION ") + moduleName(rng);
    case 5: return identifier(rng) + " = " + identifier(rng) + " + " + std::to_string(rng.below(100000));
    case 6: return "STORE " + identifier(rng) + " TO " + identifier(rng) + ", " + identifier(rng);
    default: return rng.pick(Plain);
    }
}

// 1 in 10 is random bytes of any value including NUL, 0–300 long. 3 in 10 is a corpus line, and 6
// in 10 a generated statement.
std::string SourceGenerator::randomLine(Rng& rng) const {
    switch (rng.below(10)) {
    case 0: {  // binary garbage
        std::string line(std::size_t(rng.between(0, 300)), ' ');
        for (char& c : line) c = char(rng.below(256));
        return line;
    }
    case 1:
    case 2:
    case 3: return rng.pick(corpus_);
    default: return statement(rng);
    }
}

std::string SourceGenerator::mutate(Rng& rng, std::string line) const {
    // NUL is built with an explicit length because "\0" as a C string would be empty.
    static const std::string_view specials[] = {
        std::string_view("\0", 1), "\r", "\x1a", ";", "'", "\"", "[", "{", "]", "&&", "&", "\t", "->", "<>",
        "\xff", "\xb3", " ", "*", ".", ":", "\\", "\x7f",
    };
    // The position at may equal size, which makes insert an append. Case 0 clamps it to the last
    // character. Case 2 never throws, because at ≤ size and erase clamps the count.
    for (int edits = rng.between(1, 4); edits > 0; --edits) {
        const std::size_t at = line.empty() ? 0 : std::size_t(rng.below(int(line.size()) + 1));
        switch (rng.below(8)) {
        case 0:
            if (!line.empty()) line[std::min(at, line.size() - 1)] = char(rng.below(256));
            break;
        case 1: line.insert(at, specials[rng.below(int(std::size(specials)))]); break;
        case 2: line.erase(at, std::size_t(rng.below(8))); break;
        case 3: line.insert(at, rng.pick(corpus_)); break;
        case 4: line.resize(at); break;
        case 5: line += rng.oneIn(2) ? ";" : " ;  "; break;
        case 6: line.insert(0, std::string(std::size_t(rng.below(12)), rng.oneIn(2) ? ' ' : '\t')); break;
        // Repeats the prefix before at: "ABC" with at = 2 becomes "ABABC".
        default: line.insert(at, line.substr(0, at)); break;
        }
    }
    return line;
}

// Seven of 16 shapes seed the module with a structure and the rest start empty. Random lines are
// then inserted at random positions, which breaks up the structure without reordering it. Finally
// each line is mutated with odds chosen once per module.
std::vector<std::string> SourceGenerator::moduleLines(Rng& rng, const std::string& self) const {
    std::vector<std::string> lines;
    const int shape = rng.below(16);
    switch (shape) {
    // Depths on either side of 20, 25 and 255, plus 40 and 300.
    case 0: nest(rng, lines, rng.pick(std::vector<int>{19, 20, 21, 24, 25, 40, 254, 255, 256, 300})); break;
    case 1: manyCases(rng, lines); break;
    case 2: manyProcedures(rng, lines); break;
    case 3: manyModules(rng, lines); break;
    case 4: longLines(rng, lines); break;
    case 5: textBlock(rng, lines); break;
    case 6: lines.push_back("DO " + self); break;  // a module that calls itself
    default: break;
    }
    // In 1 module of 8, between 200 and 1500 random lines are added.
    for (int n = rng.oneIn(8) ? rng.between(200, 1500) : rng.between(0, 120); n > 0; --n)
        lines.insert(lines.begin() + rng.below(int(lines.size()) + 1), randomLine(rng));
    const int mutationOdds = rng.pick(std::vector<int>{2, 5, 20, 1000});
    for (std::string& line : lines)
        if (rng.oneIn(mutationOdds)) line = mutate(rng, line);
    if (rng.oneIn(6)) lines.push_back(rng.pick(Plain) + ";");  // a continuation on the last line
    return lines;
}

std::string SourceGenerator::layOut(Rng& rng, const std::vector<std::string>& lines) const {
    const int style = rng.below(6);
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += lineEnd(rng, style);
    }
    // With CR LF endings this leaves a lone CR, which is the "half of one".
    if (!bytes.empty() && rng.oneIn(4)) bytes.resize(bytes.size() - 1);  // no final line end, or half of one
    // The position is below the size, so this Ctrl+Z always lands before the last byte.
    if (!bytes.empty() && rng.oneIn(10)) bytes.insert(std::size_t(rng.below(int(bytes.size()))), 1, CtrlZ);
    if (rng.oneIn(10)) bytes += CtrlZ;
    return bytes;
}

std::vector<SourceFile> SourceGenerator::program(Rng& rng) const {
    std::vector<SourceFile> files;
    files.push_back({"MAIN.PRG", layOut(rng, moduleLines(rng, "MAIN"))});
    // MAIN.PRG stays first in the list even when it is emptied.
    if (rng.oneIn(30)) files.front().bytes.clear();  // an empty main program
    // Some of the called modules exist, in the case of their names the
    // program does not use; two of them may call each other.
    for (const char* called : {"SUB1", "SUB2", "LIB", "M7", "M300"}) {
        if (!rng.oneIn(3)) continue;
        const std::string name = called;
        std::vector<std::string> lines = moduleLines(rng, name);
        // SUB1 gets a call to SUB2 and every other module gets a call to SUB1, so SUB1 and SUB2
        // can call each other in a loop.
        if (rng.oneIn(3)) lines.push_back(name == "SUB1" ? "DO SUB2" : "DO SUB1");
        // Adding 32 lower-cases the first letter, so in 2 cases of 3 SUB1 becomes "sUB1.prg".
        std::string file = rng.oneIn(3) ? name + ".PRG" : std::string(1, char(name[0] + 32)) + name.substr(1) + ".prg";
        files.push_back({file, layOut(rng, lines)});
    }
    // Matches the SCREEN1 named by the SET FORMAT line in Plain.
    if (rng.oneIn(6)) files.push_back({"SCREEN1.FMT", layOut(rng, moduleLines(rng, "SCREEN1"))});
    if (rng.oneIn(5)) {
        std::string list;
        // The list's lines are module names or, in 1 case of 4, random lines. They end in CR LF.
        for (int n = rng.between(1, 20); n > 0; --n) list += rng.oneIn(4) ? randomLine(rng) + "\r\n" : moduleName(rng) + "\r\n";
        files.push_back({"MODULES", list});
    }
    if (rng.oneIn(6)) {
        std::string words;
        for (int n = rng.between(0, 30); n > 0; --n) words += (rng.oneIn(3) ? randomLine(rng) : identifier(rng)) + "\r\n";
        files.push_back({"RESERVED", words});
    }
    return files;
}

std::vector<std::string> loadCorpus(const std::string& sourceDirectory) {
    namespace fs = std::filesystem;
    // In name order, so that the corpus is the same on every machine.
    std::vector<fs::path> files;
    // With the error_code overload, a missing folder yields an empty iteration rather than an
    // exception.
    std::error_code ignored;
    for (const char* folder : {"examples", "tests/e2e/programs", "tests/e2e/xref_fixtures"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(sourceDirectory) / folder, ignored))
            if (entry.is_regular_file(ignored)) files.push_back(entry.path());
    // Sorting by path fixes the order of the collected files, whatever order the directory listing
    // returns them in.
    std::sort(files.begin(), files.end());
    std::vector<std::string> lines;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            // getline splits at LF only, so a trailing CR is dropped and CR LF files give the same
            // lines as LF files. A file that uses CR alone stays one long line.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace tarvo::fuzz
