// Graph pictures laid out by the Graphviz library (libgvc, the library of
// the dot program): the Graphviz text is read, laid out and rendered as SVG
// in memory. The library's messages are kept from the
// terminal; its errors are given back as the reason of a failure.
#include <fcntl.h>
#include <gvc.h>
#include <unistd.h>

#include <memory>

#include "callgraph/graph_writers.h"

namespace tarvo {

namespace {

std::string* collectedMessages = nullptr;

int collectMessage(char* message) {
    if (collectedMessages != nullptr) *collectedMessages += message;
    return 0;
}

// The path router of the library writes its complaints about edges it
// routes badly straight to standard error, where they would cross the
// screen: standard error goes to the null device while the library works.
class QuietStandardError {
   public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

   private:
    int saved_;
};

// One Graphviz context for the program's life: the library's text-layout
// plugin keeps font data across contexts, and a second context after the
// first was freed reads what that freed (two pictures in one run: the call
// graph file and the HTML report's graphs).
GVC_t* graphvizContext() {
    static GVC_t* const context = gvContext();
    return context;
}
struct GraphDeleter {
    void operator()(Agraph_t* graph) const { agclose(graph); }
};

}  // namespace

#if defined(TARVO_SANITIZE)
// Graphviz and the font configuration it asks keep caches for the life of
// the program; the leak checker is not to report them, nor that it passed
// over them (standard error is part of what the tests compare).
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgvc.so\nleak:libcgraph.so\nleak:libgvplugin\nleak:libfontconfig.so\n"
           "leak:libpango\nleak:libcairo.so\nleak:libexpat.so\n";
}
#endif

bool layOutSvg(std::string_view dot, std::string& svg, std::string& why, const char* engine) {
    std::string messages;
    collectedMessages = &messages;
    const agusererrf previous = agseterrf(collectMessage);
    const std::string text(dot);
    bool done = false;
    {
        const QuietStandardError quiet;
        GVC_t* const context = graphvizContext();
        const std::unique_ptr<Agraph_t, GraphDeleter> graph(context ? agmemread(text.c_str())
                                                                    : nullptr);
        if (graph && gvLayout(context, graph.get(), engine) == 0) {
            char* data = nullptr;
            unsigned int length = 0;
            done = gvRenderData(context, graph.get(), "svg", &data, &length) == 0 &&
                   data != nullptr;
            if (done) svg.assign(data, length);
            gvFreeRenderData(data);
            gvFreeLayout(context, graph.get());
        }
    }
    agseterrf(previous);
    collectedMessages = nullptr;
    if (!done)
        why = messages.empty() ? "the Graphviz library could not lay out the graph" : messages;
    while (!why.empty() && why.back() == '\n') why.pop_back();
    return done;
}

}  // namespace tarvo
