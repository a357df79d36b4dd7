// Findings and lines for the extension outputs (see report_hub.h).
#include "report/report_hub.h"

#include <cstdio>

#include "platform/host_files.h"
#include "run/session.h"

namespace tarvo {

namespace {

// The host path of a file as the run named it, else the name itself.
std::string foundPath(std::string_view name) {
    const std::optional<std::string> path = resolveExisting(name);
    // When the name resolves to no existing file, the name as given stands in the findings.
    return path ? *path : std::string(name);
}

}  // namespace

ReportHub::ReportHub(const RunExtensions& extensions) {
    // Any diagnostics form other than "sarif" selects the GNU form, written to standard output.
    if (!extensions.diagnostics.empty())
        diagnostics_ = std::make_unique<DiagnosticsWriter>(
            extensions.diagnostics == "sarif" ? DiagnosticsWriter::Form::Sarif : DiagnosticsWriter::Form::Gnu,
            stdout);
    if (!extensions.htmlDirectory.empty()) site_ = std::make_unique<HtmlSite>(extensions.htmlDirectory);
    // Slot 0 is the module list, the path used for namings made by a list line.
    paths_[0] = foundPath("MODULES.");
}

void ReportHub::emit(const Finding& f) {
    (f.rule->level == FindingLevel::Error ? errors_ : warnings_) += 1;
    if (diagnostics_) diagnostics_->finding(f);
    if (site_) site_->finding(f);
}

void ReportHub::moduleStarted(Session& s) {
    const int index = s.modules.ModuleIndex;
    // Module numbers outside the table are ignored here and in the other handlers that index
    // paths_ or namings_.
    if (index < 1 || index > MaxModules) return;
    paths_[std::size_t(index)] = foundPath(s.modules.currentEntry());
    positions_.startModule();
    if (diagnostics_) diagnostics_->moduleStarted();
    if (site_) site_->moduleStarted(s, paths_[std::size_t(index)]);
}

void ReportHub::lineClassified(Session& s) {
    // The findings of a line collect from its classification until lineListed hands them to the
    // site.
    lineFindings_.clear();
    positions_.lineClassified(s);
    if (site_ && s.flow.LineFlags == LineKind::Procedure) site_->routineStarted(s, positions_.statement().line);
}

void ReportHub::lineListed(Session& s) {
    if (site_) site_->line(s, positions_.statement().line, lineFindings_);
}

void ReportHub::messageAdded(Session& s, std::string_view text, int openEntry) {
    const int index = s.modules.ModuleIndex;
    if (index < 1 || index > MaxModules) return;
    Finding f;
    f.rule = &ruleForMessage(text);
    f.message = diagnosticMessage(*f.rule, text);
    f.path = paths_[std::size_t(index)];
    // A structure left open is placed at its opening statement and spans to the last line read. It
    // goes to the site through leftOpen, not with the current line's findings.
    if (openEntry > 0) {
        f.at = positions_.opener(openEntry);
        f.leftOpen = true;
        f.end = SourcePositions::lastLineRead(s);
        f.statement = positions_.openerText(openEntry);
        emit(f);
        if (site_) site_->leftOpen(f);
        return;
    }
    f.at = positions_.statement();
    f.statement = s.line.RawLine;
    emit(f);
    lineFindings_.push_back(f);
}

void ReportHub::moduleEnded(Session& s) {
    if (site_) site_->moduleEnded(s);
}

void ReportHub::moduleMissing(Session& s) {
    const int index = s.modules.ModuleIndex;
    if (index < 1 || index > MaxModules) return;
    if (site_) site_->moduleMissing(s);
    // A missing module's finding stands where it was first named, in the file of the module that
    // named it.
    const Naming& naming = namings_[std::size_t(index)];
    if (naming.module < 0) return;  // the main program: the run stopped before
    Finding f;
    f.rule = &moduleNotFoundRule();
    f.message = "Module ";
    f.message.append(s.modules.currentEntry()).append(f.rule->message);
    f.path = paths_[std::size_t(naming.module)];
    f.at = naming.at;
    f.statement = f.message;
    emit(f);
}

void ReportHub::moduleNamed(Session& s, int entry, int listLine) {
    // A positive listLine means the module list named the entry: its source is 0 and its position
    // is that list line at column 1.
    const int from = listLine > 0 ? 0 : s.modules.ModuleIndex;
    if (entry < 1 || entry > MaxModules || from < 0 || from > MaxModules) return;
    Naming& naming = namings_[std::size_t(entry)];
    // Only the first naming is kept; every naming still adds a graph edge to the site.
    if (naming.module < 0)
        naming = {from, listLine > 0 ? SourcePosition{listLine, 1} : SourcePositions::currentStatement(s)};
    if (site_) site_->moduleNamed(from, entry);
}

void ReportHub::sectionXref(Session& s) {
    if (site_) site_->sectionXref(s, positions_);
}

void ReportHub::neverCalledFindings(const Session& s) {
    const CallGraph& graph = s.callGraph.graph;
    for (const int n : graph.neverCalled) {
        if (n < 0 || std::size_t(n) >= graph.nodes.size()) continue;
        const RoutineNode& node = graph.nodes[std::size_t(n)];
        if (node.module < 1 || node.module > MaxModules) continue;
        Finding f;
        f.rule = &neverCalledRule();
        f.message = "Routine " + graph.displayName(n) + std::string(f.rule->message);
        if (graph.unresolvedCalls > 0) f.message += " (unresolved calls may reach it)";
        f.path = paths_[std::size_t(node.module)];
        f.at = {node.line, 1};
        f.statement = f.message;
        // These warnings are counted here and bypass emit, so they reach the diagnostics only.
        // finish calls this only when a diagnostics writer exists.
        ++warnings_;
        diagnostics_->finding(f);
    }
}

void ReportHub::finish(Session& s, RunExtensions& extensions) {
    // RunState 'Q' marks a stopped run, which gets no never-called findings and no index. The site
    // is still reset, so its destructor removes an unfinished page.
    const bool stopped = s.run.RunState == 'Q';
    if (diagnostics_ && !stopped) neverCalledFindings(s);
    if (site_) {
        if (!stopped) site_->finish(s);
        site_.reset();
    }
    // The diagnostics writer's finish reports success; its failure is recorded for the caller.
    if (diagnostics_) extensions.diagnosticsFailed = !diagnostics_->finish();
    extensions.errorsFound = errors_;
    extensions.warningsFound = warnings_;
}

}  // namespace tarvo
