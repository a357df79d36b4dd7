// Recording the routines and calls of a run while the module pass reads it,
// as an observer of the pass. Each module read gets a node for its own
// top-level code; each routine
// start the classifier reports (a line of kind Procedure, named by the
// section name it sets) begins a node of its own; the calls of every other
// line are recorded for the node the line stands in. Names are resolved
// only after the pass (call_graph_build.h), when the whole program is known.
//
// Recording runs on every classified line, listed or not, as module
// discovery does. With the M option in a newer dialect it also finds the
// files of functions that no module read so far defines.
#pragma once

namespace tarvo {

struct Session;

// An output of the run needs the graph: --call-graph, --html or --diagnostics.
bool callGraphWanted(const Session& s);
// At the start of every run: forgets the last run's graph, and watches the
// pass when the graph is wanted or function calls may bring in modules.
void startCallRecording(Session& s);

}  // namespace tarvo
