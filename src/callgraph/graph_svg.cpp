// The call graph laid out by the Graphviz library (libgvc, the library of
// the dot program): the Graphviz text is read, laid out with the dot layout
// and rendered as SVG in memory. The library's messages are kept from the
// terminal and given back as the reason of a failure.
#include <gvc.h>

#include <memory>

#include "callgraph/graph_writers.h"

namespace tarvo {

namespace {

std::string* collectedMessages = nullptr;

int collectMessage(char* message) {
    if (collectedMessages != nullptr) *collectedMessages += message;
    return 0;
}

struct ContextDeleter {
    void operator()(GVC_t* context) const { gvFreeContext(context); }
};
struct GraphDeleter {
    void operator()(Agraph_t* graph) const { agclose(graph); }
};

}  // namespace

bool layOutSvg(std::string_view dot, std::string& svg, std::string& why) {
    std::string messages;
    collectedMessages = &messages;
    const agusererrf previous = agseterrf(collectMessage);
    const std::string text(dot);
    bool done = false;
    {
        const std::unique_ptr<GVC_t, ContextDeleter> context(gvContext());
        const std::unique_ptr<Agraph_t, GraphDeleter> graph(context ? agmemread(text.c_str()) : nullptr);
        if (graph && gvLayout(context.get(), graph.get(), "dot") == 0) {
            char* data = nullptr;
            unsigned int length = 0;
            done = gvRenderData(context.get(), graph.get(), "svg", &data, &length) == 0 && data != nullptr;
            if (done) svg.assign(data, length);
            gvFreeRenderData(data);
            gvFreeLayout(context.get(), graph.get());
        }
    }
    agseterrf(previous);
    collectedMessages = nullptr;
    if (!done) why = messages.empty() ? "the Graphviz library could not lay out the graph" : messages;
    while (!why.empty() && why.back() == '\n') why.pop_back();
    return done;
}

}  // namespace tarvo
