// Writing the --call-graph file (see graph_output.h).
#include "callgraph/graph_output.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "callgraph/call_graph_build.h"
#include "callgraph/graph_writers.h"
#include "config/settings.h"
#include "output/run_files.h"
#include "output/writer.h"
#include "platform/staged_file.h"
#include "platform/write_all.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// The message goes at the screen's current cursor in the setup's error colour. The error number
// kept in s.output.writeError is what a command-line run ends with.
void reportFailure(Session& s, const std::string& message, int error) {
    writeAt(s, s.screen.whereX(), s.screen.whereY(), setup().errorColor, message, true);
    s.output.writeError = error;
}

// The whole text, staged beside the file and renamed over it when written.
// 0 or the errno of the failure, after which the file is as it was.
int writeStaged(std::string_view name, std::string_view bytes) {
    // Only a new file or a plain file is written. A directory gives EISDIR, and any other target
    // gives ENXIO before anything is staged.
    const OutputTarget target = outputTarget(name);
    if (target.kind == OutputTarget::Kind::Directory) return EISDIR;
    if (target.kind != OutputTarget::Kind::NewFile && target.kind != OutputTarget::Kind::PlainFile)
        return ENXIO;  // a device, a FIFO: not a file that a graph becomes
    StagedFile file;
    if (const int error = file.stage(target.path, false)) return error;
    const int fd = open(file.temporary().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = writeAll(fd, bytes);
    // A close failure counts only when the write itself succeeded, so the first errno is the one
    // returned.
    if (close(fd) != 0 && error == 0) error = errno;
    // commit runs only when writing and closing both succeeded.
    return error != 0 ? error : file.commit();
}

}  // namespace

// The extension is taken from the last dot of the file-name part, so a dot in a directory name is
// not read as one. It is compared in upper case. For example, "calls.tar.Json" gives Json, while
// "graph" and "graph." give None.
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

// The graph is built before the check for a file name, so s.callGraph.graph is ready for the run's
// other outputs even when --call-graph names no file.
void finishCallGraph(Session& s) {
    buildCallGraph(s.callGraph);
    const std::string& file = s.run.extensions.callGraphFile;
    if (file.empty()) return;
    // A target that is one of the run's sources is refused with EEXIST before any text is made.
    if (const RunSource* source = runSourceOf(s, file)) {
        reportFailure(s, "Output file " + file + " is the same as the input file " + source->name + ".",
                      EEXIST);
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
            // The Graphviz text is laid out by dot, or by sfdp when there are more than
            // DotEdgeLimit edges. If the library fails, the failure is reported with EINVAL and
            // its reason, and nothing is written.
            if (std::string why; !layOutSvg(callGraphDot(graph), text, why, layoutEngineFor(graph.edges.size()))) {
                reportFailure(s, "Call graph not laid out: " + why, EINVAL);
                return;
            }
            break;
        case GraphFormat::None:
            return;  // the long option admits none of these
    }
    // The staged write leaves an existing file as it was on failure. The message shows strerror's
    // text for the errno.
    if (const int error = writeStaged(file, text); error != 0)
        reportFailure(s, "Call graph " + file + " not written: " + std::strerror(error), error);
}

}  // namespace tarvo
