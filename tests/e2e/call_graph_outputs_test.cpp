// The --call-graph file through the real binary: the SVG picture laid out by
// the Graphviz library holds every node and edge of the Graphviz text; the
// classic output does not change when a graph is asked for; a file that
// cannot be written, or that is a source of the run, fails the run and
// leaves nothing behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <regex>
#include <set>
#include <string>

#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

// The names matched by the first group of pattern, each once.
std::set<std::string> matches(const std::string& text, const std::string& pattern) {
    std::set<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        found.insert((*it)[1]);
    return found;
}

TEST(CallGraphSvg, DrawsEveryNodeAndEdge) {
    FixtureRun dir("call_graph_dot");
    ASSERT_EQ(dir.run({"--dialect=clipper", "--call-graph=GRAPH.DOT", "MAIN.PRG", "ME"}).exitCode,
              0);
    const RunResult drawn =
        dir.run({"--dialect=clipper", "--call-graph=graph.svg", "MAIN.PRG", "ME"});
    ASSERT_EQ(drawn.exitCode, 0);
    EXPECT_EQ(drawn.err, "") << "the library keeps quiet";
    const std::string dot = dir.read("GRAPH.DOT");
    const std::string svg = dir.read("graph.svg");
    ASSERT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 200);
    const std::set<std::string> nodes = matches(dot, R"(\n        (n\d+) \[)");
    const std::set<std::string> edges = matches(dot, R"(\n    (n\d+ -> n\d+) \[)");
    EXPECT_GE(nodes.size(), 20u);
    EXPECT_GE(edges.size(), 15u);
    EXPECT_EQ(matches(svg, R"(class="node">\n<title>(n\d+)</title>)"), nodes);
    std::set<std::string> svgEdges;
    for (const std::string& e :
         matches(svg, R"(class="edge">\n<title>(n\d+&#45;&gt;n\d+)</title>)"))
        svgEdges.insert(std::regex_replace(e, std::regex("&#45;&gt;"), " -> "));
    EXPECT_EQ(svgEdges, edges);
    // The labels are the routines' names, the clusters the modules'.
    EXPECT_NE(svg.find(">PONG</text>"), std::string::npos);
    EXPECT_NE(svg.find(">LIBRARY.PRG</text>"), std::string::npos);
}

TEST(CallGraphFile, LeavesTheClassicOutputAsItIs) {
    FixtureRun plain("examples_xm");
    FixtureRun graphed("examples_xm");
    const RunResult classic = plain.run({"MAIN.PRG", "XMF"});
    const RunResult withGraph = graphed.run({"--call-graph=CALLS.JSON", "MAIN.PRG", "XMF"});
    EXPECT_EQ(withGraph.exitCode, classic.exitCode);
    EXPECT_EQ(withGraph.out, classic.out);
    std::vector<std::string> files = graphed.files();
    std::erase(files, "CALLS.JSON");
    EXPECT_EQ(files, plain.files());
    for (const std::string& name : files) EXPECT_EQ(graphed.read(name), plain.read(name)) << name;
    EXPECT_TRUE(graphed.read("CALLS.JSON").starts_with("{\n  \"main\": 0,\n"));
}

TEST(CallGraphFile, OfAnUnknownKindIsAUsageError) {
    FixtureRun dir;
    dir.write("MAIN.PRG", "? 1\r\n");
    const RunResult result = dir.run({"--call-graph=G.PNG", "MAIN.PRG", "ME"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("invalid value 'G.PNG' for --call-graph"), std::string::npos)
        << result.err;
}

TEST(CallGraphFile, NeverReplacesASourceOfTheRun) {
    FixtureRun source;
    source.write("MAIN.PRG", "DO SUB.TXT\r\n");
    source.write("SUB.TXT", "? 1\r\n");
    const RunResult refused = source.run({"--call-graph=sub.txt", "MAIN.PRG", "ME"});
    EXPECT_EQ(refused.exitCode, EEXIST);
    EXPECT_NE(refused.out.find("Output file sub.txt is the same as the input file SUB.TXT."),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(source.read("SUB.TXT"), "? 1\r\n");
    EXPECT_EQ(source.files(), (std::vector<std::string>{"MAIN.PRG", "SUB.TXT"}));
}

TEST(CallGraphFile, ThatCannotBeWrittenFailsTheRun) {
    FixtureRun dir;
    dir.write("MAIN.PRG", "? 1\r\n");
    const RunResult result = dir.run({"--call-graph=NODIR/G.TXT", "MAIN.PRG", "ME"});
    EXPECT_EQ(result.exitCode, ENOENT);
    EXPECT_NE(result.out.find("Call graph NODIR/G.TXT not written"), std::string::npos)
        << result.out;
    EXPECT_EQ(dir.files(), std::vector<std::string>{"MAIN.PRG"});
}

}  // namespace
}  // namespace tarvo::e2e
