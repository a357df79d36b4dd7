// The call graph as a cflow-style tree and the lists that go with it (see
// graph_writers.h). Every tree line is numbered, so a routine shown again
// points at the line where it was expanded.
#include <vector>

#include "callgraph/graph_writers.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// The spaces added for each level of call depth in the tree.
constexpr int IndentStep = 4;

// For example "<MAIN.PRG:12>".
std::string location(const RoutineNode& node) {
    return "<" + node.file + ":" + std::to_string(node.line) + ">";
}

std::string unresolvedNote(const RoutineNode& node) {
    return node.unresolved == 0 ? "" : " (" + std::to_string(node.unresolved) + " unresolved)";
}

// One writer serves every tree of the text. expandedAt_ and the line count carry over from one
// tree() call to the next, so an entry point's tree can point back at lines of the main program's
// tree.
class TreeWriter {
   public:
    TreeWriter(const CallGraph& graph, std::string& out)
        : graph_(graph),
          out_(out),
          expandedAt_(graph.nodes.size(), 0),
          onPath_(graph.nodes.size(), false) {}

    // Line numbers start at 1 because line() increments before returning, so 0 can mark a node
    // that has no line yet.
    bool expanded(int node) const { return expandedAt_[std::size_t(node)] != 0; }

    // The tree under root, walked with a stack of its own: call chains may
    // be longer than the machine's stack is deep.
    void tree(int root) {
        struct Frame {
            int node;
            std::size_t next, last;
        };
        std::vector<Frame> path;
        // A node already on the current path gives a recursive reference. A node expanded
        // elsewhere gives "[see N]". Any other node gets its line, is marked on the path and
        // pushes a frame over its range of edges. For example, if A calls B and C, and B calls C,
        // the lines are 1 A, 2 B, 3 C, 4 C [see 3].
        auto enter = [&](int node) {
            const std::size_t depth = path.size();
            if (onPath_[std::size_t(node)]) {
                line(depth, graph_.displayName(node) + " (recursive: see " + seeLine(node) + ")");
            } else if (expanded(node)) {
                line(depth, graph_.displayName(node) + " [see " + seeLine(node) + "]");
            } else {
                const RoutineNode& n = graph_.nodes[std::size_t(node)];
                expandedAt_[std::size_t(node)] =
                    line(depth, graph_.displayName(node) + " " + location(n) + unresolvedNote(n));
                onPath_[std::size_t(node)] = true;
                const auto [first, last] = graph_.edgesFrom(node);
                path.push_back({node, first, last});
            }
        };
        enter(root);
        // A finished frame clears onPath_, so the same node reached later from another branch is
        // shown as "[see N]", not as recursive. next is advanced before enter runs, because enter
        // may push and move the vector, and top is not used after that.
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.next == top.last) {
                onPath_[std::size_t(top.node)] = false;
                path.pop_back();
                continue;
            }
            enter(graph_.edges[top.next++].callee);
        }
    }

   private:
    std::string seeLine(int node) const { return std::to_string(expandedAt_[std::size_t(node)]); }

    // Writes the number through IntToText with width 5, then the indentation and the text. It
    // returns the number so the caller can record where a node was expanded.
    int line(std::size_t depth, const std::string& text) {
        ++lines_;
        out_ += IntToText(lines_, 5);
        out_ += ' ';
        out_.append(depth * IndentStep, ' ');
        out_ += text;
        out_ += '\n';
        return lines_;
    }

    const CallGraph& graph_;
    std::string& out_;
    std::vector<int> expandedAt_;  // tree line of each node's expansion; 0 before
    std::vector<bool> onPath_;     // the node is being expanded above this line
    int lines_ = 0;
};

// For example count(1, "name") gives "1 name" and count(3, "call") gives "3 calls".
std::string count(std::size_t n, std::string_view thing) {
    return std::to_string(n) + " " + std::string(thing) + (n == 1 ? "" : "s");
}

void externalCalls(const CallGraph& graph, std::string& out) {
    if (graph.externals.empty()) return;
    int calls = 0;
    // The calls of every external name are summed for the heading.
    for (const ExternalCall& e : graph.externals) calls += e.count;
    out += "\nExternal calls: " + count(graph.externals.size(), "name") + ", " +
           count(std::size_t(calls), "call") + "\n";
    for (const ExternalCall& e : graph.externals) {
        out += "    " + e.name + " " + std::to_string(e.count) + " from ";
        for (std::size_t i = 0; i < e.callers.size(); ++i)
            out += (i == 0 ? "" : ", ") + graph.displayName(e.callers[i]);
        out += '\n';
    }
}

void unresolvedCalls(const CallGraph& graph, std::string& out) {
    if (graph.unresolvedCalls == 0) return;
    out +=
        "\nUnresolved calls (DO (expression), macros): " + std::to_string(graph.unresolvedCalls) +
        "\n";
    for (std::size_t n = 0; n < graph.nodes.size(); ++n) {
        const RoutineNode& node = graph.nodes[n];
        if (node.unresolved == 0) continue;
        out += "    " + graph.displayName(int(n)) + " " + location(node) + " " +
               std::to_string(node.unresolved) + "\n";
    }
}

void duplicates(const CallGraph& graph, std::string& out) {
    if (graph.duplicates.empty()) return;
    out += "\nDefined more than once:\n";
    for (const std::vector<int>& nodes : graph.duplicates) {
        // The heading name comes from the first node of each group, and each defining node follows
        // with its location.
        out += "    " + graph.nodes[std::size_t(nodes.front())].name + ":";
        for (int n : nodes)
            out += " " + graph.displayName(n) + " " + location(graph.nodes[std::size_t(n)]);
        out += '\n';
    }
}

void neverCalled(const CallGraph& graph, std::string& out) {
    // This heading is written even when the count is 0. The closing note appears only when
    // unresolved calls exist.
    out += "\nNever called: " + std::to_string(graph.neverCalled.size()) + "\n";
    for (int n : graph.neverCalled)
        out += "    " + graph.displayName(n) + " " + location(graph.nodes[std::size_t(n)]) + "\n";
    if (!graph.neverCalled.empty() && graph.unresolvedCalls != 0)
        out += "    Unresolved calls may reach some of these.\n";
}

}  // namespace

std::string callGraphText(const CallGraph& graph) {
    std::string out;
    // With no main node the text is empty.
    if (graph.mainNode < 0) return out;
    out += "Call graph of " + graph.displayName(graph.mainNode) + "\n\n";
    TreeWriter trees(graph, out);
    trees.tree(graph.mainNode);
    bool heading = false;
    for (std::size_t n = 0; n < graph.nodes.size(); ++n) {
        // Entry points are taken in node order. Any node already expanded in an earlier tree is
        // skipped, and the heading is written once, before the first tree that follows.
        if (!graph.nodes[n].entryPoint || trees.expanded(int(n))) continue;
        if (!heading) out += "\nEntry points:\n";
        heading = true;
        trees.tree(int(n));
    }
    externalCalls(graph, out);
    unresolvedCalls(graph, out);
    duplicates(graph, out);
    neverCalled(graph, out);
    return out;
}

}  // namespace tarvo
