// Writing the --call-graph file (see graph_output.h).
#include "callgraph/graph_output.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "callgraph/call_graph_build.h"
#include "callgraph/graph_writers.h"
#include "config/settings.h"
#include "engine/text_routines.h"
#include "output/run_files.h"
#include "output/writer.h"
#include "platform/whole_file.h"
#include "run/session.h"

namespace tarvo {

namespace {

void reportFailure(Session& s, const std::string& message, int error) {
    writeAt(s, s.screen.whereX(), s.screen.whereY(), setup().errorColor, message, true);
    s.output.writeError = error;
}

}  // namespace

GraphFormat graphFormatOf(std::string_view fileName) {
    const std::string_view file = FileNamePart(fileName);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return GraphFormat::None;
    const std::string extension = UpperCase(file.substr(dot + 1));
    if (extension == "TXT") return GraphFormat::Text;
    if (extension == "DOT") return GraphFormat::Dot;
    if (extension == "SVG") return GraphFormat::Svg;
    if (extension == "JSON") return GraphFormat::Json;
    return GraphFormat::None;
}

void finishCallGraph(Session& s) {
    buildCallGraph(s.callGraph);
    const std::string& file = s.run.extensions.callGraphFile;
    if (file.empty()) return;
    if (isRunSource(s, file)) {
        reportFailure(s, "Output file is the same as the input file.", EEXIST);
        return;
    }
    const CallGraph& graph = s.callGraph.graph;
    std::string text;
    switch (graphFormatOf(file)) {
        case GraphFormat::Text:
            text = callGraphText(graph);
            break;
        case GraphFormat::Dot:
            text = callGraphDot(graph);
            break;
        case GraphFormat::Json:
            text = callGraphJson(graph);
            break;
        case GraphFormat::Svg:
            if (std::string why; !layOutSvg(callGraphDot(graph), text, why)) {
                reportFailure(s, "Call graph not laid out: " + why, EINVAL);
                return;
            }
            break;
        case GraphFormat::None:
            return;  // the long option admits none of these
    }
    if (const int error = writeWholeFile(file, text); error != 0)
        reportFailure(s, "Call graph " + file + " not written: " + std::strerror(error), error);
}

}  // namespace tarvo
