// The call graph in the Graphviz language (see graph_writers.h). Modules are
// clusters holding their routines; a module's own node is drawn as a box
// when it has code of its own or calls reach it. Entry points have a double
// border, never-called routines are grey, static routines dashed; calls
// made by events (SET KEY, ON ...) and format files are dashed edges, calls
// named in strings dotted. Each node and edge has a tooltip with its file
// and lines.
#include "callgraph/graph_writers.h"
#include "text/source_text.h"

namespace tarvo {

namespace {

// A Graphviz quoted string; a line end is a line break in a label.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        std::string utf8;
        appendSourceUtf8(utf8, text.substr(start, end - start));
        for (char c : utf8) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        if (end == std::string_view::npos) break;
        out += "\\n";
        start = end + 1;
    }
    return out + "\"";
}

std::string nodeId(int node) {
    return "n" + std::to_string(node);
}

bool drawn(const CallGraph& graph, const std::vector<bool>& called, int node) {
    const RoutineNode& n = graph.nodes[std::size_t(node)];
    return n.kind != NodeKind::Module || n.topLevelCode || called[std::size_t(node)];
}

std::string nodeAttributes(const CallGraph& graph, int node,
                           const std::function<std::string(int)>& nodeUrl) {
    const RoutineNode& n = graph.nodes[std::size_t(node)];
    std::string label = n.name;
    if (n.unresolved != 0) label += "\n" + std::to_string(n.unresolved) + " unresolved";
    std::string a = "label=" + quoted(label);
    a += ", tooltip=" +
         quoted(graph.displayName(node) + " " + n.file + ":" + std::to_string(n.line));
    a += n.kind == NodeKind::Module ? ", shape=box" : ", shape=ellipse";
    if (n.kind == NodeKind::StaticFunction || n.kind == NodeKind::StaticProcedure)
        a += ", style=dashed";
    if (n.entryPoint) a += ", peripheries=2";
    if (!n.reached) a += ", color=gray50, fontcolor=gray50";
    if (nodeUrl) {
        const std::string url = nodeUrl(node);
        if (!url.empty()) a += ", URL=" + quoted(url);
    }
    return a;
}

std::string edgeAttributes(const CallGraph& graph, const CallEdge& edge) {
    std::string lines;
    for (std::size_t i = 0; i < edge.lines.size(); ++i)
        lines += (i == 0 ? "" : ", ") + std::to_string(edge.lines[i]);
    std::string a = "tooltip=" + quoted(graph.displayName(edge.caller) + " line" +
                                        (edge.lines.size() == 1 ? " " : "s ") + lines);
    uint16_t eventForms = 1u << unsigned(CallForm::SetFormat);
    for (int f = 0; f < CallFormCount; ++f)
        if (isHandlerForm(CallForm(f))) eventForms = uint16_t(eventForms | 1u << unsigned(f));
    if (edge.forms & eventForms)
        a += ", style=dashed";
    else if (edge.forms == 1u << unsigned(CallForm::Quoted))
        a += ", style=dotted";
    return a;
}

}  // namespace

std::string callGraphDot(const CallGraph& graph, const std::function<std::string(int)>& nodeUrl) {
    std::vector<bool> called(graph.nodes.size(), false);
    for (const CallEdge& e : graph.edges) called[std::size_t(e.callee)] = true;

    std::string out = "digraph calls {\n";
    out += "    graph [rankdir=LR, fontname=\"Helvetica\", fontsize=10];\n";
    out += "    node [fontname=\"Helvetica\", fontsize=10];\n";
    out += "    edge [arrowsize=0.7];\n";
    for (std::size_t first = 0; first < graph.nodes.size();) {
        // A module's node and the routines that follow it.
        std::size_t last = first + 1;
        while (last < graph.nodes.size() && graph.nodes[last].kind != NodeKind::Module) ++last;
        out += "    subgraph cluster_" + std::to_string(graph.nodes[first].module) + " {\n";
        out += "        label=" + quoted(graph.nodes[first].file) + ";\n";
        for (std::size_t n = first; n < last; ++n)
            if (drawn(graph, called, int(n)))
                out += "        " + nodeId(int(n)) + " [" + nodeAttributes(graph, int(n), nodeUrl) +
                       "];\n";
        out += "    }\n";
        first = last;
    }
    for (const CallEdge& e : graph.edges)
        out += "    " + nodeId(e.caller) + " -> " + nodeId(e.callee) + " [" +
               edgeAttributes(graph, e) + "];\n";
    out += "}\n";
    return out;
}

}  // namespace tarvo
