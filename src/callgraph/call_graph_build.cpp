// Resolution of the recorded calls and the analysis of the graph (see
// call_graph_build.h).
#include "callgraph/call_graph_build.h"

#include <algorithm>
#include <unordered_map>

#include "callgraph/call_graph_state.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

bool isStatic(NodeKind kind) {
    return kind == NodeKind::StaticFunction || kind == NodeKind::StaticProcedure;
}

// The nodes each name can reach, by name number.
class Directory {
   public:
    // Each node is filed under its name number: a routine in routines_, a module under its full
    // file name in modulesByFile_ and under its file name without extension in modulesByBase_.
    // Nodes are filed in node order, so each list starts with the routine or module read first.
    explicit Directory(CallGraphState& g) : g_(g) {
        routines_.resize(g.names.size());
        modulesByFile_.resize(g.names.size());
        modulesByBase_.resize(g.names.size());
        for (std::size_t n = 0; n < g.nodes.size(); ++n) {
            const RoutineNode& node = g.nodes[n];
            if (node.kind != NodeKind::Module) {
                routines_[g.nodeNames[n]].push_back(int(n));
                continue;
            }
            modulesByFile_[g.nodeNames[n]].push_back(int(n));
            const std::string_view name = node.name;
            // For MAIN.PRG the base is MAIN, cut at the last dot; a name with no dot is its own
            // base. The base may be a name not yet in the table, so interning it can enlarge the
            // table past the size used above, hence the resize.
            const uint32_t base = g.names.intern(name.substr(0, name.rfind('.')));
            if (base >= modulesByBase_.size()) modulesByBase_.resize(base + 1);
            modulesByBase_[base].push_back(int(n));
        }
    }

    // The node a call reaches, or -1 when the program defines no such name.
    int resolve(const CallSite& site) const {
        // A call written with an extension (DO LIB.X, SET FORMAT TO S.FMT) reaches only the module
        // of that exact file name, never a routine.
        if (site.flags & CallSiteFile) return first(modulesByFile_, site.name);
        if (site.name >= routines_.size()) return -1;
        const std::vector<int>& candidates = routines_[site.name];
        // A send matches only methods and any other call matches only non-methods; visible carries
        // the rule of the current search step.
        const auto callable = [&](int n, bool visible) {
            const NodeKind kind = g_.nodes[std::size_t(n)].kind;
            return (kind == NodeKind::Method) == ((site.flags & CallSiteMethod) != 0) && visible;
        };
        // First step: any routine of the name in the caller's own module, static or not, so a
        // module's own static routine wins over a routine of the same name elsewhere.
        const int callerModule = g_.nodes[site.caller].module;
        for (int n : candidates)
            if (callable(n, g_.nodes[std::size_t(n)].module == callerModule)) return n;
        // Second step: the first routine outside the static kinds, in node order, which is module
        // order.
        for (int n : candidates)
            if (callable(n, !isStatic(g_.nodes[std::size_t(n)].kind))) return n;
        // Last step, not for sends: the module named by the call, so DO REPORT with no routine
        // REPORT anywhere reaches REPORT.PRG's module node.
        return (site.flags & CallSiteMethod) ? -1 : first(modulesByBase_, site.name);
    }

    // Names whose routines could answer one call: two that are not static,
    // or two of the same module. Methods of one name belong to classes of
    // their own.
    std::vector<std::vector<int>> duplicates() const {
        // Each list is copied so methods can be dropped without changing routines_.
        std::vector<std::vector<int>> found;
        for (std::vector<int> nodes : routines_) {
            std::erase_if(nodes,
                          [&](int n) { return g_.nodes[std::size_t(n)].kind == NodeKind::Method; });
            if (nodes.size() < 2) continue;
            int visible = 0;
            bool sameModule = false;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                const RoutineNode& a = g_.nodes[std::size_t(nodes[i])];
                if (!isStatic(a.kind)) ++visible;
                for (std::size_t j = i + 1; j < nodes.size(); ++j)
                    sameModule = sameModule || a.module == g_.nodes[std::size_t(nodes[j])].module;
            }
            // For example, two static functions X in modules 2 and 3 count no visible routines and
            // share no module, so they are not reported. A static X in module 2 and a public X in
            // module 3 count one visible routine and are not reported either. Two X in one module
            // are reported.
            if (visible >= 2 || sameModule) found.push_back(nodes);
        }
        // Sorting the node lists orders the duplicates by their first node.
        std::sort(found.begin(), found.end());
        return found;
    }

   private:
    static int first(const std::vector<std::vector<int>>& table, uint32_t name) {
        return name < table.size() && !table[name].empty() ? table[name].front() : -1;
    }

    CallGraphState& g_;
    std::vector<std::vector<int>> routines_;
    std::vector<std::vector<int>> modulesByFile_;
    std::vector<std::vector<int>> modulesByBase_;
};

void addEdge(CallGraph& graph, std::unordered_map<uint64_t, std::size_t>& edgeOf,
             const CallSite& site, int callee) {
    // The caller goes in the high 32 bits and the callee in the low 32 bits, so each caller and
    // callee pair maps to one edge.
    const uint64_t key = uint64_t(site.caller) << 32 | uint32_t(callee);
    auto [at, added] = edgeOf.try_emplace(key, graph.edges.size());
    if (added) graph.edges.push_back({int(site.caller), callee, {}, 0});
    CallEdge& edge = graph.edges[at->second];
    // The sites of one caller arrive in line order, so comparing with the last line keeps the
    // lines ascending and each once. Two calls on one line add one entry.
    if (edge.lines.empty() || edge.lines.back() != site.line) edge.lines.push_back(site.line);
    edge.forms = uint16_t(edge.forms | 1u << unsigned(site.form));
}

void addExternal(CallGraph& graph, std::unordered_map<uint32_t, std::size_t>& externalOf,
                 const CallSite& site, std::string_view name) {
    auto [at, added] = externalOf.try_emplace(site.name, graph.externals.size());
    if (added) graph.externals.push_back({std::string(name), 0, {}});
    ExternalCall& external = graph.externals[at->second];
    // The count grows with every call, but a caller is listed once; the linear search keeps the
    // order of first call.
    ++external.count;
    if (std::find(external.callers.begin(), external.callers.end(), int(site.caller)) ==
        external.callers.end())
        external.callers.push_back(int(site.caller));
}

// Marks every node reached from the entry points, following the edges.
void markReached(CallGraph& graph) {
    std::vector<int> pending;
    for (std::size_t n = 0; n < graph.nodes.size(); ++n)
        if (graph.nodes[n].entryPoint) {
            graph.nodes[n].reached = true;
            pending.push_back(int(n));
        }
    while (!pending.empty()) {
        const int node = pending.back();
        pending.pop_back();
        // Each node is pushed once, because it is marked reached before it is pushed. edgesFrom
        // relies on the edges being sorted by caller.
        const auto [first, last] = graph.edgesFrom(node);
        for (std::size_t e = first; e < last; ++e) {
            RoutineNode& callee = graph.nodes[std::size_t(graph.edges[e].callee)];
            if (callee.reached) continue;
            callee.reached = true;
            pending.push_back(graph.edges[e].callee);
        }
    }
}

}  // namespace

void buildCallGraph(CallGraphState& g) {
    g.graphBuilt = true;
    CallGraph& graph = g.graph;
    graph = CallGraph{};
    // graphBuilt is set even when nothing was recorded, so consumers then see an empty graph
    // rather than none.
    if (!g.recording) return;

    const Directory directory(g);
    std::unordered_map<uint64_t, std::size_t> edgeOf;
    std::unordered_map<uint32_t, std::size_t> externalOf;
    // Indexed by the recorded nodes, before they move into the graph.
    std::vector<bool> handlerTarget(g.nodes.size(), false);
    // Call sites come in reading order, and nodes are numbered in reading
    // order, so the edges come out by caller and then by first call.
    for (const CallSite& site : g.sites) {
        const int callee = directory.resolve(site);
        if (callee >= 0) {
            addEdge(graph, edgeOf, site, callee);
            const std::size_t module = std::size_t(g.nodes[site.caller].module);
            const bool fromFormat = module < g.formatModules.size() && g.formatModules[module];
            // The target of a handler form, or of any call made from a format module, runs on an
            // event or at READ, so it becomes an entry point.
            if (isHandlerForm(site.form) || fromFormat) handlerTarget[std::size_t(callee)] = true;
        } else if ((site.flags & CallSiteQuiet) == 0 && (g.nameFlags[site.name] & NameArray) == 0) {
            addExternal(graph, externalOf, site, g.names.name(site.name));
        }
    }
    std::sort(graph.externals.begin(), graph.externals.end(),
              [](const ExternalCall& a, const ExternalCall& b) { return a.name < b.name; });
    // Must run before the nodes move out of g, since the directory reads g.nodes through its
    // reference.
    graph.duplicates = directory.duplicates();

    graph.nodes = std::move(g.nodes);
    // The main program is module 1, whose module node is recorded first.
    if (!graph.nodes.empty() && graph.nodes.front().module == 1) graph.mainNode = 0;
    for (std::size_t n = 0; n < graph.nodes.size(); ++n) {
        RoutineNode& node = graph.nodes[n];
        node.entryPoint = int(n) == graph.mainNode || handlerTarget[n] ||
                          node.kind == NodeKind::InitProcedure ||
                          node.kind == NodeKind::ExitProcedure;
        graph.unresolvedCalls += node.unresolved;
    }
    markReached(graph);
    for (std::size_t n = 0; n < graph.nodes.size(); ++n) {
        const RoutineNode& node = graph.nodes[n];
        // A module node of routines only has no code of its own to call, so it is never listed.
        if (!node.reached && (node.kind != NodeKind::Module || node.topLevelCode))
            graph.neverCalled.push_back(int(n));
    }
    // Sites and node names are released; the name table and name flags stay.
    g.sites = {};
    g.nodeNames = {};
}

// For edges with callers [0, 0, 2, 3], caller 2 gives [2, 3) and caller 1 gives the empty [2, 2).
std::pair<std::size_t, std::size_t> CallGraph::edgesFrom(int caller) const {
    const auto below = [](const CallEdge& e, int c) { return e.caller < c; };
    const auto first = std::lower_bound(edges.begin(), edges.end(), caller, below);
    auto last = first;
    while (last != edges.end() && last->caller == caller) ++last;
    return {std::size_t(first - edges.begin()), std::size_t(last - edges.begin())};
}

std::string CallGraph::displayName(int node) const {
    const RoutineNode& n = nodes[std::size_t(node)];
    if (n.kind == NodeKind::Module) return n.name;
    // A routine OPEN read from util.prg in some directory shows as OPEN(UTIL.PRG).
    return n.name + "(" + UpperCase(FileNamePart(n.file)) + ")";
}

const char* nodeKindName(NodeKind kind) {
    switch (kind) {
        case NodeKind::Module:
            return "module";
        case NodeKind::Procedure:
            return "procedure";
        case NodeKind::Function:
            return "function";
        case NodeKind::StaticProcedure:
            return "static procedure";
        case NodeKind::StaticFunction:
            return "static function";
        case NodeKind::InitProcedure:
            return "init procedure";
        case NodeKind::ExitProcedure:
            return "exit procedure";
        case NodeKind::Method:
            return "method";
    }
    // Reached only by a value outside the named kinds.
    return "";
}

const char* callFormName(CallForm form) {
    switch (form) {
        case CallForm::Do:
            return "do";
        case CallForm::Function:
            return "function";
        case CallForm::SetKey:
            return "set key";
        case CallForm::OnKey:
            return "on key";
        case CallForm::OnError:
            return "on error";
        case CallForm::OnEscape:
            return "on escape";
        case CallForm::OnEvent:
            return "on event";
        case CallForm::SetFormat:
            return "set format";
        case CallForm::Quoted:
            return "quoted";
        case CallForm::Send:
            return "send";
    }
    // Reached only by a value outside the named forms.
    return "";
}

}  // namespace tarvo
