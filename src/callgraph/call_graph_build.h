// Resolving what the module pass recorded into the call graph: each call
// site to its routine (see call_graph.h for the order of the search),
// through a hash table of the routine names; calls to the same routine from
// one caller become one edge; undefined names become external calls; then
// the entry points, what they reach, what is never called, and the names
// defined more than once.
#pragma once

namespace tarvo {

struct CallGraphState;

// Builds g.graph from the recording (when the run recorded) and sets
// graphBuilt. The recorded nodes move into the graph and the call sites are
// released.
void buildCallGraph(CallGraphState& g);

}  // namespace tarvo
