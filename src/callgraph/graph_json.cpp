// The call graph as JSON (see graph_writers.h): one object with the nodes
// (numbered from 0 in the order the program was read), the edges, the
// external calls, the never-called nodes and the names defined more than
// once; one node, edge or external call per line.
#include "callgraph/graph_writers.h"
#include "text/source_text.h"

namespace tarvo {

namespace {

// A JSON string value: the text is escaped by appendJsonText and wrapped in double quotes.
std::string string(std::string_view text) {
    std::string out = "\"";
    appendJsonText(out, text);
    return out + "\"";
}

std::string boolean(bool value) {
    return value ? "true" : "false";
}

// A JSON array of the numbers on one line: {3, 7} gives "[3, 7]", and an empty vector gives "[]".
std::string numbers(const std::vector<int>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i == 0 ? "" : ", ") + std::to_string(values[i]);
    return out + "]";
}

// Bit f of set stands for CallForm(f), so the names come out in the enum's order. A size of 1
// means only the "[" is written, so no comma goes before the first name. For example, set 0b101
// gives the names of forms 0 and 2.
std::string forms(uint16_t set) {
    std::string out = "[";
    for (int f = 0; f < CallFormCount; ++f)
        if (set & (1u << unsigned(f)))
            out += (out.size() == 1 ? "" : ", ") + string(callFormName(CallForm(f)));
    return out + "]";
}

// Writes one member of the top-level object. Each item goes on its own line, indented four spaces,
// and write(i) appends the item to out itself. Two items give `  "edges": [\n    A,\n    B\n
// ],\n`, and none give `  "edges": [],\n`. last drops the trailing comma so the closing brace
// stays valid JSON.
template <class Items, class Write>
void list(std::string& out, std::string_view name, const Items& items, Write write,
          bool last = false) {
    out += "  " + string(name) + ": [";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        write(i);
    }
    out += items.empty() ? "]" : "\n  ]";
    out += last ? "\n" : ",\n";
}

}  // namespace

// The members are written in a fixed order, and duplicates comes last. main is written as the
// number itself, even when it is negative.
std::string callGraphJson(const CallGraph& graph) {
    std::string out = "{\n";
    out += "  \"main\": " + std::to_string(graph.mainNode) + ",\n";
    // A node's id is its index in graph.nodes. The from and to of edges, the callers of externals,
    // neverCalled and duplicates all use these indices.
    list(out, "nodes", graph.nodes, [&](std::size_t n) {
        const RoutineNode& node = graph.nodes[n];
        out += "{\"id\": " + std::to_string(n) + ", \"name\": " + string(node.name) +
               ", \"display\": " + string(graph.displayName(int(n))) +
               ", \"kind\": " + string(nodeKindName(node.kind)) +
               ", \"file\": " + string(node.file) + ", \"line\": " + std::to_string(node.line) +
               ", \"module\": " + std::to_string(node.module) +
               ", \"topLevelCode\": " + boolean(node.topLevelCode) +
               ", \"entryPoint\": " + boolean(node.entryPoint) +
               ", \"reached\": " + boolean(node.reached) +
               ", \"unresolved\": " + std::to_string(node.unresolved) + "}";
    });
    list(out, "edges", graph.edges, [&](std::size_t e) {
        const CallEdge& edge = graph.edges[e];
        out += "{\"from\": " + std::to_string(edge.caller) +
               ", \"to\": " + std::to_string(edge.callee) + ", \"lines\": " + numbers(edge.lines) +
               ", \"forms\": " + forms(edge.forms) + "}";
    });
    list(out, "external", graph.externals, [&](std::size_t e) {
        const ExternalCall& external = graph.externals[e];
        out += "{\"name\": " + string(external.name) +
               ", \"calls\": " + std::to_string(external.count) +
               ", \"callers\": " + numbers(external.callers) + "}";
    });
    // These two scalar members are written directly, not through list, so they carry their own
    // comma and line end.
    out += "  \"unresolved\": " + std::to_string(graph.unresolvedCalls) + ",\n";
    out += "  \"neverCalled\": " + numbers(graph.neverCalled) + ",\n";
    // The last member, so no comma follows it.
    list(
        out, "duplicates", graph.duplicates,
        [&](std::size_t d) { out += numbers(graph.duplicates[d]); }, true);
    out += "}\n";
    return out;
}

}  // namespace tarvo
