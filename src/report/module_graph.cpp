// Graph pictures through Graphviz (see module_graph.h). The graph is handed
// over as DOT text. dot draws the clearest pictures but its time grows
// steeply with the edges (minutes for a few hundred modules calling each
// other), so a larger graph is laid out by sfdp, the force-directed engine
// for large graphs, in about a second.
#include "report/module_graph.h"

#include "callgraph/graph_writers.h"
#include "text/source_text.h"

namespace tarvo {

namespace {

void appendDotString(std::string& out, std::string_view bytes) {
    std::string text;
    appendSourceUtf8(text, bytes);
    out.push_back('"');
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

std::string_view nodeStyle(GraphNode::Kind kind) {
    switch (kind) {
    case GraphNode::Kind::Missing: return "style=\"rounded,dashed\", color=\"#a00000\", fontcolor=\"#a00000\"";
    case GraphNode::Kind::Routine: return "shape=ellipse, style=filled, fillcolor=\"#e8f4e8\"";
    case GraphNode::Kind::List: return "shape=note, style=filled, fillcolor=\"#f4f0dc\"";
    case GraphNode::Kind::Module: break;
    }
    return "style=\"rounded,filled\", fillcolor=\"#e4ecf8\"";
}

bool largeGraph(std::span<const std::pair<int, int>> edges) { return edges.size() > DotEdgeLimit; }

std::string dotText(std::span<const GraphNode> nodes, std::span<const std::pair<int, int>> edges) {
    std::string dot = "digraph modules {\n graph [rankdir=LR, bgcolor=transparent";
    if (largeGraph(edges)) dot += ", overlap=prism, splines=false";
    dot += "];\n node [shape=box, fontname=\"DejaVu Sans\", fontsize=10, height=0.3];\n"
           " edge [color=\"#607080\", arrowsize=0.6];\n";
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        dot += " n" + std::to_string(i) + " [label=";
        appendDotString(dot, nodes[i].label);
        if (!nodes[i].url.empty()) {
            dot += ", URL=";
            appendDotString(dot, nodes[i].url);
        }
        dot += ", ";
        dot += nodeStyle(nodes[i].kind);
        dot += "];\n";
    }
    for (const auto& [from, to] : edges)
        dot += " n" + std::to_string(from) + " -> n" + std::to_string(to) + ";\n";
    dot += "}\n";
    return dot;
}

}  // namespace

std::string svgElement(std::string_view dot, std::size_t edgeCount) {
    std::string svg, why;
    if (!layOutSvg(dot, svg, why, layoutEngineFor(edgeCount))) return {};
    const std::size_t start = svg.find("<svg");
    return start == std::string::npos ? std::string() : svg.substr(start);
}

std::string graphSvg(std::span<const GraphNode> nodes, std::span<const std::pair<int, int>> edges) {
    return svgElement(dotText(nodes, edges), edges.size());
}

}  // namespace tarvo
