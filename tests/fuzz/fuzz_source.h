// Random and mutated dBASE programs for the fuzz tests. A generator draws
// whole programs (a main module and the modules it calls) from a few shapes
// that stress the engine's limits - deep nesting, many CASE clauses, many
// procedures and modules, modules that call themselves, long names and long
// lines - mixed with realistic lines taken from the example programs, random
// statements, binary garbage and mutations of all of these (NUL bytes,
// Ctrl-Z, stray CRs, open literals, trailing ';'). Everything is drawn from
// one seeded generator, so a seed gives the same programs on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::fuzz {

// splitmix64: small, fast, and the same sequence everywhere (the standard
// distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // 0 .. n-1; 0 when n < 1.
    int below(int n);
    // lo .. hi inclusive.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool oneIn(int n) { return below(n) == 0; }
    // A copy, so that picking from a temporary list is safe.
    template <class T>
    T pick(const std::vector<T>& items) {
        return items[std::size_t(below(int(items.size())))];
    }

private:
    uint64_t state_;
};

// The generator for one case: seed and case number give its own stream.
Rng caseRng(uint64_t seed, uint64_t caseNumber);

struct SourceFile {
    std::string name;   // as created in the run directory
    std::string bytes;  // the whole file, line ends included
};

class SourceGenerator {
public:
    // corpus: realistic source lines to draw from and mutate.
    explicit SourceGenerator(std::vector<std::string> corpus);

    // MAIN.PRG first, then any called modules, a MODULES list and a RESERVED
    // word file that the program happens to have.
    std::vector<SourceFile> program(Rng& rng) const;

    // Names the programs use for procedures and called modules (without
    // extension), for choosing a procedure to display.
    static const std::vector<std::string>& sectionNames();

private:
    std::vector<std::string> moduleLines(Rng& rng, const std::string& self) const;
    std::string randomLine(Rng& rng) const;
    std::string statement(Rng& rng) const;
    std::string mutate(Rng& rng, std::string line) const;
    std::string layOut(Rng& rng, const std::vector<std::string>& lines) const;

    std::vector<std::string> corpus_;
};

// The lines of the example programs of the source tree (examples/ and the
// end-to-end test programs).
std::vector<std::string> loadCorpus(const std::string& sourceDirectory);

}  // namespace tarvo::fuzz
