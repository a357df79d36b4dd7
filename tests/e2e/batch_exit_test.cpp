// Exit codes of command-line runs that the fixtures cannot show: a listing
// that cannot be written to standard output must not end as a success, and
// its exit code is the error of the failed write (a full disk here).
#include <gtest/gtest.h>

#include <cerrno>

#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

TEST(BatchExit, AListingThatCannotBeWrittenIsAFailure) {
    FixtureRun dir("files_per_module");
    RunSettings settings;
    settings.outputTo = "/dev/full";
    const RunResult result = dir.run({"MAIN", "M"}, settings);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, ENOSPC);  // the failed write's own error
}

TEST(BatchExit, LostBannersFailTheRunToo) {
    FixtureRun dir("files_per_module");
    RunSettings settings;
    settings.outputTo = "/dev/full";
    const RunResult result = dir.run({"MAIN", "MF"}, settings);
    // The files are written, but what standard output should have shown is lost.
    EXPECT_EQ(result.exitCode, ENOSPC);  // the failed write's own error
    EXPECT_TRUE(dir.exists("MAIN.FLO"));
}

}  // namespace
}  // namespace tarvo::e2e
