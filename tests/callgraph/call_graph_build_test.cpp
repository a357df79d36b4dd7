// Resolving recorded calls into the graph: which routine a name reaches
// (the caller's own module first, static routines only there, then the
// first routine of the program, then a module of that name), external and
// quiet names, entry points and what they reach, never-called routines and
// names defined more than once. The recordings are made by hand here, with
// routine kinds that the dialect readings produce.
#include "callgraph/call_graph_build.h"

#include <gtest/gtest.h>

#include "callgraph/call_graph_state.h"

namespace tarvo {
namespace {

class Recording {
   public:
    // A module node; its routines follow with routine().
    int module(std::string_view file, int number, bool code = true) {
        // The module node is named after its file, and formatModules is grown to hold index
        // number, so a test can set formatModules[number] directly afterwards.
        RoutineNode node;
        node.name = std::string(file);
        node.file = std::string(file);
        node.module = number;
        node.topLevelCode = code;
        if (std::size_t(number) >= g.formatModules.size())
            g.formatModules.resize(std::size_t(number) + 1);
        return add(std::move(node));
    }
    // Takes file and module from the node added last, so each routine belongs to the module most
    // recently added; at least one module must be added first.
    int routine(std::string_view name, NodeKind kind, int line) {
        RoutineNode node;
        node.name = std::string(name);
        node.kind = kind;
        node.file = g.nodes.back().file;
        node.module = g.nodes.back().module;
        node.line = line;
        return add(std::move(node));
    }
    void call(int caller, std::string_view name, CallForm form = CallForm::Function,
              uint8_t flags = 0) {
        g.sites.push_back({uint32_t(caller), g.names.intern(name), 10, form, flags});
        // Interning may have added a new name, so nameFlags is kept as long as the name table.
        g.nameFlags.resize(g.names.size());
    }
    const CallGraph& build() {
        // The returned graph lives in g, so the reference is valid only as long as this Recording.
        g.recording = true;
        buildCallGraph(g);
        return g.graph;
    }
    // "caller>callee" for each edge.
    std::vector<std::string> edges() const {
        std::vector<std::string> out;
        for (const CallEdge& e : g.graph.edges)
            out.push_back(g.graph.displayName(e.caller) + ">" + g.graph.displayName(e.callee));
        return out;
    }

    CallGraphState g;

   private:
    // The returned index is the node's position in nodes, which nodeNames keeps in step; call()
    // and the expectations refer to nodes by it.
    int add(RoutineNode node) {
        g.nodeNames.push_back(g.names.intern(node.name));
        g.nameFlags.resize(g.names.size());
        g.nodes.push_back(std::move(node));
        return int(g.nodes.size() - 1);
    }
};

// MAIN.PRG has no SHOW of its own, so its call reaches the first SHOW of the program, in LIB.PRG.
// TOOLS names no routine and reaches the module TOOLS.PRG. OTHER.PRG's own SHOW takes its own call
// ahead of LIB.PRG's.
TEST(CallResolution, OwnModuleFirstThenTheProgramThenAModule) {
    Recording r;
    const int main = r.module("MAIN.PRG", 1);
    r.call(main, "SHOW");
    r.call(main, "TOOLS");
    const int lib = r.module("LIB.PRG", 2, false);
    r.routine("SHOW", NodeKind::Procedure, 1);
    const int helper = r.routine("HELPER", NodeKind::StaticFunction, 5);
    r.call(helper, "SHOW");
    r.module("TOOLS.PRG", 3);
    const int other = r.module("OTHER.PRG", 4);
    r.call(other, "HELPER");  // static in LIB.PRG: not visible here
    const int own = r.routine("SHOW", NodeKind::Function, 3);
    r.call(own, "SHOW");
    const CallGraph& g = r.build();
    EXPECT_EQ(r.edges(), (std::vector<std::string>{"MAIN.PRG>SHOW(LIB.PRG)", "MAIN.PRG>TOOLS.PRG",
                                                   "HELPER(LIB.PRG)>SHOW(LIB.PRG)",
                                                   "SHOW(OTHER.PRG)>SHOW(OTHER.PRG)"}));
    ASSERT_EQ(g.externals.size(), 1u);
    EXPECT_EQ(g.externals[0].name, "HELPER");
    EXPECT_EQ(g.externals[0].callers, std::vector<int>{other});
    // lib + 1 is LIB.PRG's SHOW, added right after its module; both SHOWs form one group of
    // duplicates.
    EXPECT_EQ(g.duplicates, (std::vector<std::vector<int>>{{lib + 1, own}}));
}

TEST(CallResolution, MethodsAnswerSendsOnly) {
    Recording r;
    const int main = r.module("MAIN.PRG", 1);
    r.call(main, "SHOW", CallForm::Send, CallSiteQuiet | CallSiteMethod);
    r.call(main, "SHOW");
    // A quiet send to a name that nothing defines does not become an external.
    r.call(main, "HIDE", CallForm::Send, CallSiteQuiet | CallSiteMethod);
    r.module("CLASSES.PRG", 2, false);
    // Only the first of the two same-named methods takes the send, and methods sharing a name are
    // not reported as duplicates.
    const int first = r.routine("SHOW", NodeKind::Method, 3);
    r.routine("SHOW", NodeKind::Method, 9);  // another class's
    const CallGraph& g = r.build();
    EXPECT_EQ(r.edges(), std::vector<std::string>{"MAIN.PRG>SHOW(CLASSES.PRG)"});
    EXPECT_EQ(g.edges[0].callee, first);
    ASSERT_EQ(g.externals.size(), 1u);  // a plain call of SHOW calls no method
    EXPECT_EQ(g.externals[0].name, "SHOW");
    EXPECT_TRUE(g.duplicates.empty());
}

TEST(CallResolution, QuietNamesAreNoExternalCalls) {
    Recording r;
    const int main = r.module("MAIN.PRG", 1);
    r.call(main, "PROSE", CallForm::Quoted, CallSiteQuiet);
    r.call(main, "LIB.X", CallForm::Do, CallSiteFile);
    r.call(main, "LEN");
    r.call(main, "LEN");
    const CallGraph& g = r.build();
    // LIB.X was recorded before LEN yet is listed second, so externals are not kept in call order.
    // The two LEN calls fold into one entry with count 2, and the quiet PROSE is left out.
    ASSERT_EQ(g.externals.size(), 2u);
    EXPECT_EQ(g.externals[0].name, "LEN");
    EXPECT_EQ(g.externals[0].count, 2);
    EXPECT_EQ(g.externals[1].name, "LIB.X");
    EXPECT_TRUE(g.edges.empty());
}

TEST(CallResolution, EntryPointsReachWhatTheyCall) {
    Recording r;
    const int main = r.module("MAIN.PRG", 1);
    r.call(main, "FORM.FMT", CallForm::SetFormat, CallSiteFile);
    r.module("LIB.PRG", 2, false);
    const int init = r.routine("STARTUP", NodeKind::InitProcedure, 1);
    const int fromInit = r.routine("SETTINGS", NodeKind::Procedure, 4);
    r.call(init, "SETTINGS");
    const int orphan = r.routine("ORPHAN", NodeKind::Procedure, 8);
    r.call(orphan, "HOTKEY", CallForm::OnKey);
    const int hotkey = r.routine("HOTKEY", NodeKind::Procedure, 12);
    const int valid = r.routine("VALID", NodeKind::Function, 14);
    const int format = r.module("FORM.FMT", 3);
    // Set after the node exists, so index 3 is in range. VALID, called from this format module,
    // then counts as an entry point.
    r.g.formatModules[3] = true;
    r.call(format, "VALID");
    const int unused = r.module("UNUSED.PRG", 4);
    r.module("PROCS.PRG", 5, false);  // routines only: nothing of its own to call
    // The build adds up the unresolved counts of the nodes into unresolvedCalls, which the
    // expectation of 1 shows.
    ++r.g.nodes[std::size_t(orphan)].unresolved;
    const CallGraph& g = r.build();
    EXPECT_EQ(g.mainNode, main);
    // HOTKEY is an entry point though its only caller, ORPHAN, is never called, because it is
    // named by an OnKey call.
    for (int n : {main, init, hotkey, valid}) EXPECT_TRUE(g.nodes[std::size_t(n)].entryPoint) << n;
    for (int n : {main, init, fromInit, hotkey, valid, format})
        EXPECT_TRUE(g.nodes[std::size_t(n)].reached) << n;
    // LIB.PRG and PROCS.PRG have no top-level code and are not listed; UNUSED.PRG has code but no
    // caller.
    EXPECT_EQ(g.neverCalled, (std::vector<int>{orphan, unused}));
    EXPECT_EQ(g.unresolvedCalls, 1);
}

}  // namespace
}  // namespace tarvo
