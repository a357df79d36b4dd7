// The module graph as an SVG picture laid out by Graphviz (libgvc): one box
// per module linking to its page, edges from each module to the modules it
// names. Kept apart so that the call graph can be drawn the same way.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace tarvo {

struct GraphNode {
    std::string label;  // source bytes (shown decoded)
    std::string url;    // empty: no link
    enum class Kind { Module, Missing, Routine, List } kind = Kind::Module;
};

// The SVG element (without the XML prologue) for nodes and edges between
// them (indices into nodes); empty when Graphviz fails.
std::string graphSvg(std::span<const GraphNode> nodes, std::span<const std::pair<int, int>> edges);
// The SVG element of a Graphviz text of edgeCount edges (a large graph is laid
// out by sfdp: dot takes minutes on hundreds of modules); empty on failure.
std::string svgElement(std::string_view dot, std::size_t edgeCount);

}  // namespace tarvo
