// The call graph as text for people and tools. Each writer gives the whole
// text of one format; graph_output.h puts it in the file --call-graph names.
//
// - Text: a tree from the main program in the manner of GNU cflow, each
//   routine expanded once and later shown as a reference to the line where
//   it was; then the trees of the entry points the main program does not
//   reach, the external calls, the unresolved calls, the names defined more
//   than once and the routines never called.
// - Graphviz: a digraph with one cluster per module; the HTML report passes
//   a link for each node.
// - JSON: every node, edge and external call, with files and lines.
// - SVG: the Graphviz digraph laid out by the Graphviz library (by sfdp when
//   it is large).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "callgraph/call_graph.h"

namespace tarvo {

std::string callGraphText(const CallGraph& graph);
// nodeUrl, when given, is the link of a node (empty for none).
std::string callGraphDot(const CallGraph& graph,
                         const std::function<std::string(int)>& nodeUrl = {});
std::string callGraphJson(const CallGraph& graph);
// Lays out a Graphviz text with a layout engine of the library ("dot",
// "sfdp" ...) and renders it as SVG: the one place that calls the library.
// False with the library's reason when it cannot.
bool layOutSvg(std::string_view dot, std::string& svg, std::string& why,
               const char* engine = "dot");

// A graph of more edges than this is laid out by sfdp, the force-directed
// engine: dot's layered layout takes minutes on the hundreds of modules or
// routines of a large program.
constexpr std::size_t DotEdgeLimit = 150;
inline const char* layoutEngineFor(std::size_t edgeCount) { return edgeCount > DotEdgeLimit ? "sfdp" : "dot"; }

}  // namespace tarvo
