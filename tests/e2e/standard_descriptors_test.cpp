// A program started with standard input, output or error closed: the first
// file it opens would take the lowest free descriptor, and the console lines
// would go into it. The run must write its files as it does when all three
// are open.
#include <gtest/gtest.h>

#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

TEST(StandardDescriptors, ClosedOnesDoNotLeadConsoleLinesIntoFiles) {
    FixtureRun open("examples_xm");
    ASSERT_EQ(open.run({"MAIN", "XMF"}).exitCode, 0);
    const std::vector<std::vector<int>> closings = {{1}, {0, 1, 2}, {2}};
    for (const std::vector<int>& closed : closings) {
        SCOPED_TRACE(::testing::PrintToString(closed));
        FixtureRun dir("examples_xm");
        RunSettings settings;
        settings.closedDescriptors = closed;
        const RunResult r = dir.run({"MAIN", "XMF"}, settings);
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(dir.files(), open.files());
        for (const std::string& name : open.files()) EXPECT_EQ(dir.read(name), open.read(name)) << name;
    }
}

}  // namespace
}  // namespace tarvo::e2e
