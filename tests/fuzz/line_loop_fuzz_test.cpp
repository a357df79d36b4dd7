// Fuzzing the whole line loop: generated and mutated programs run through
// complete analysis runs with every destination and many option and setting
// combinations (see fuzz_case.h for what each case checks). The sanitizer
// build turns any memory or undefined-behaviour fault into a failure.
//
// The run is bounded in time and its cases come from a fixed seed, so CI
// runs a few seconds of the same cases each time. The environment changes
// that for longer runs (`make fuzz`):
//   TARVO_FUZZ_SECONDS  time budget (default 3)
//   TARVO_FUZZ_SEED     the seed (default 1990)
//   TARVO_FUZZ_CASE     run this one case only and keep its directory
// A failing case is copied, with its FUZZCASE settings, to a directory whose
// name is printed; moved under tests/fuzz/regressions/ it becomes a
// regression fixture that the second test replays. A case that crashes or
// hangs leaves the same files in the working directory printed at the start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "fuzz/fuzz_case.h"
#include "platform/program.h"
#include "platform/temp_dir.h"

namespace fs = std::filesystem;

namespace tarvo::fuzz {
namespace {

constexpr uint64_t DefaultSeed = 1990;
constexpr double DefaultSeconds = 3;
// A case takes milliseconds; one that runs this long hangs.
constexpr unsigned HangSeconds = 120;

uint64_t environmentNumber(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// What a crash, a hang or a fault that ends the program reports about the
// case that caused it; formed before each case, as a signal handler may
// only write it.
char caseBanner[1024] = "";

void reportCase() {
    if (write(STDERR_FILENO, caseBanner, std::strlen(caseBanner)) < 0) return;
}

void onHang(int) {
    reportCase();
    static const char hang[] = "the case did not end in time\n";
    if (write(STDERR_FILENO, hang, sizeof hang - 1) < 0) _exit(124);
    _exit(124);
}

std::string keepCase(const std::string& directory, uint64_t seed, uint64_t caseNumber) {
    const fs::path kept = fs::temp_directory_path() /
                          ("tarvo-fuzz-case-" + std::to_string(seed) + "-" + std::to_string(caseNumber));
    std::error_code ignored;
    fs::remove_all(kept, ignored);
    fs::copy(directory, kept, fs::copy_options::recursive, ignored);
    return kept.string();
}

uint64_t sourceLines(const FuzzCase& c) {
    uint64_t lines = 0;
    for (const SourceFile& file : c.files)
        for (std::size_t i = 0; i < file.bytes.size(); ++i)
            lines += file.bytes[i] == '\n' || (file.bytes[i] == '\r' && (i + 1 == file.bytes.size() || file.bytes[i + 1] != '\n'));
    return lines;
}

TEST(LineLoopFuzz, RandomAndMutatedProgramsRunCleanly) {
    const uint64_t seed = environmentNumber("TARVO_FUZZ_SEED", DefaultSeed);
    const char* secondsText = std::getenv("TARVO_FUZZ_SECONDS");
    const double seconds = secondsText && *secondsText ? std::atof(secondsText) : DefaultSeconds;
    const char* onlyText = std::getenv("TARVO_FUZZ_CASE");
    const bool single = onlyText && *onlyText;
    const uint64_t only = environmentNumber("TARVO_FUZZ_CASE", 0);

    testing::TempDir dir;
    const SourceGenerator generator(loadCorpus(TARVO_SOURCE_DIR));
    std::cerr << "fuzz: seed " << seed << ", " << seconds << " s, in " << dir.path() << "\n";
    std::signal(SIGALRM, onHang);
    installEndHandler(reportCase);  // a fault raised inside the run ends the process

    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(seconds);
    uint64_t cases = 0, lines = 0, quits = 0;
    int failures = 0;
    for (uint64_t n = single ? only : 0; single ? n == only : std::chrono::steady_clock::now() < deadline; ++n) {
        Rng rng = caseRng(seed, n);
        const FuzzCase fuzzCase = randomCase(rng, generator);
        std::snprintf(caseBanner, sizeof caseBanner,
                      "fuzz: case %llu of seed %llu (replay: TARVO_FUZZ_SEED=%llu TARVO_FUZZ_CASE=%llu), files in %s\n",
                      (unsigned long long)n, (unsigned long long)seed, (unsigned long long)seed,
                      (unsigned long long)n, dir.path().c_str());
        alarm(HangSeconds);
        const CaseResult result = runCase(fuzzCase, dir.path());
        alarm(0);
        ++cases;
        quits += result.quit;
        lines += sourceLines(fuzzCase);
        if (single) std::cerr << "fuzz: case kept in " << keepCase(dir.path(), seed, n) << "\n";
        if (result.problems.empty()) continue;
        std::string list;
        for (const std::string& problem : result.problems) list += "\n  " + problem;
        ADD_FAILURE() << caseBanner << "kept in " << keepCase(dir.path(), seed, n) << list;
        if (++failures == 5) break;
    }
    removeEndHandler(reportCase);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cerr << "fuzz: " << cases << " cases (" << quits << " stopped early), " << lines << " source lines in "
              << took << " s\n";
}

// Replays every case kept as a directory under tests/fuzz/<folder>.
void replayCases(const std::string& folder) {
    testing::TempDir dir;
    int replayed = 0;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(fs::path(TARVO_SOURCE_DIR) / "tests/fuzz" / folder, ignored)) {
        if (!fs::exists(entry.path() / CaseFileName)) continue;
        SCOPED_TRACE(entry.path().filename().string());
        for (const std::string& problem : runCase(loadCase(entry.path().string()), dir.path()).problems)
            ADD_FAILURE() << problem;
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

// Every case that once went wrong, and hard cases worth running every time.
TEST(LineLoopFuzz, RegressionCasesRunCleanly) { replayCases("regressions"); }

}  // namespace
}  // namespace tarvo::fuzz
