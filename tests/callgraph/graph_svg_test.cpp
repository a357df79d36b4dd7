// Laying out a Graphviz text with the library: the picture, or the
// library's reason when the text is not a graph.
#include <gtest/gtest.h>

#include "callgraph/graph_writers.h"

namespace tarvo {
namespace {

TEST(LayOutSvg, DrawsAGraph) {
    std::string svg, why;
    ASSERT_TRUE(layOutSvg("digraph { a -> b; }", svg, why)) << why;
    EXPECT_NE(svg.find("<title>a&#45;&gt;b</title>"), std::string::npos) << svg;
}

TEST(LayOutSvg, GivesTheLibrarysReasonForABrokenText) {
    std::string svg, why;
    EXPECT_FALSE(layOutSvg("digraph { a -> ", svg, why));
    EXPECT_NE(why.find("syntax error"), std::string::npos) << why;
    EXPECT_TRUE(svg.empty());
}

}  // namespace
}  // namespace tarvo
