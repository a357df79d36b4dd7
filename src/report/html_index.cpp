// The site's index page (see html_site.h): the module graph, the modules
// with their routines, the findings and the global cross-reference, each
// linked to the module pages.
#include <map>

#include "callgraph/graph_writers.h"
#include "engine/reserved_words.h"
#include "report/html_site.h"
#include "report/module_graph.h"
#include "run/session.h"
#include "text/source_text.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// Both the href and the visible text pass through appendHtmlText before they are written.
void appendLink(std::string& out, std::string_view href, std::string_view text) {
    out += "<a href=\"";
    appendHtmlText(out, href);
    out += "\">";
    appendHtmlText(out, text);
    out += "</a>";
}

// Points at the row ids "L<n>" that HtmlSite::line writes; ("MAIN.PRG.html", 12) gives
// "MAIN.PRG.html#L12".
std::string lineHref(std::string_view page, int line) { return std::string(page) + "#L" + std::to_string(line); }

}  // namespace

// Prefix match against the upper-cased file name of modules that have a page, first in module
// order. "MAIN" therefore matches "MAIN.PRG", and also any earlier module whose name starts with
// MAIN. An empty name finds nothing.
std::string_view HtmlSite::pageOfModule(std::string_view name) const {
    for (const Module& m : modules_)
        if (!m.page.empty() && !name.empty() && UpperCase(FileNamePart(m.path)).starts_with(name)) return m.page;
    return {};
}

// Exact comparison with the path as recorded by moduleStarted, unlike the prefix match of
// pageOfModule.
std::string_view HtmlSite::pageOfPath(std::string_view path) const {
    for (const Module& m : modules_)
        if (!m.page.empty() && m.path == path) return m.page;
    return {};
}

std::string HtmlSite::moduleGraph(const Session& s) {
    // Module n is node n - 1; the module list, when it names modules, comes last.
    std::vector<GraphNode> nodes;
    // emplace keeps the first routine of a name, so a name met again in a later module still links
    // to the earlier one.
    std::map<std::string, std::pair<std::string_view, int>> routines;  // name: page, line
    for (const Module& m : modules_)
        for (const Routine& r : m.routines) routines.emplace(r.name, std::pair{std::string_view(m.page), r.line});
    // Bounded both by the run's module count and by MaxModules, because modules_ is indexed by
    // module number.
    for (int n = 1; n <= s.modules.ModuleCount && n <= MaxModules; ++n) {
        const Module& m = modules_[std::size_t(n)];
        GraphNode node{std::string(s.modules.entry(n)), m.page, GraphNode::Kind::Module};
        node.label = FileNamePart(node.label);
        if (m.page.empty()) {
            // A module not found may be a procedure of a procedure file: then its routine.
            const std::string name(node.label.substr(0, node.label.find('.')));
            const auto routine = routines.find(name.substr(0, ProcedureNameLength));
            node.kind = routine == routines.end() ? GraphNode::Kind::Missing : GraphNode::Kind::Routine;
            if (routine != routines.end()) {
                node.label = name;
                node.url = lineHref(routine->second.first, routine->second.second);
            }
        }
        nodes.push_back(std::move(node));
    }
    std::vector<std::pair<int, int>> edges;
    bool listed = false;
    for (const auto& [from, to] : edges_) {
        // Edges whose target is not a node, or whose source lies past the nodes, are dropped.
        // Source 0 is the module list: it maps to index nodes.size(), the MODULES node that is
        // appended only if such an edge was kept.
        if (to < 1 || to > int(nodes.size()) || from > int(nodes.size())) continue;
        listed = listed || from == 0;
        edges.emplace_back(from == 0 ? int(nodes.size()) : from - 1, to - 1);
    }
    if (listed) nodes.push_back({"MODULES", "", GraphNode::Kind::List});
    return graphSvg(nodes, edges);
}

std::string HtmlSite::callGraphPicture(const Session& s) const {
    const CallGraph& graph = s.callGraph.graph;
    if (graph.nodes.empty()) return {};
    // Modules outside the range give no link; module nodes and pageless modules link to the page
    // itself. A routine node links to the line of the first routine whose name is a prefix of the
    // node's name, else to the page.
    const auto nodeUrl = [&](int n) -> std::string {
        const RoutineNode& node = graph.nodes[std::size_t(n)];
        if (node.module < 1 || node.module > MaxModules || std::size_t(node.module) >= modules_.size()) return {};
        const Module& m = modules_[std::size_t(node.module)];
        if (m.page.empty() || node.kind == NodeKind::Module) return m.page;
        for (const Routine& r : m.routines)
            if (r.name == node.name.substr(0, r.name.size())) return lineHref(m.page, r.line);
        return m.page;
    };
    return svgElement(callGraphDot(graph, nodeUrl), graph.edges.size());
}

void HtmlSite::writeIndexContents(const Session& s) {
    out_ += "<section id=\"contents\"><h2>Modules and routines</h2>\n<ul>\n";
    for (int n = 1; n <= s.modules.ModuleCount && n <= MaxModules; ++n) {
        const Module& m = modules_[std::size_t(n)];
        // Modules without a page are listed only when moduleMissing marked them, and then without
        // a link.
        if (m.page.empty()) {
            if (!m.missing) continue;
            out_ += "<li class=\"missing\">";
            appendHtmlText(out_, m.entry);
            out_ += " (not found: possibly a procedure)</li>\n";
            continue;
        }
        out_ += "<li>";
        appendLink(out_, m.page, m.path);
        if (!m.routines.empty()) {
            out_ += "<ul>";
            for (const Routine& r : m.routines) {
                out_ += "<li>";
                appendLink(out_, lineHref(m.page, r.line), r.name);
                out_ += "</li>";
            }
            out_ += "</ul>";
        }
        out_ += "</li>\n";
    }
    out_ += "</ul></section>\n";
}

void HtmlSite::writeIndexFindings() {
    out_ += "<section id=\"findings\"><h2>Findings</h2>\n";
    // The table header here and the closing tag after the loop share the same non-empty condition,
    // so the markup stays balanced.
    if (findings_.empty()) out_ += "<p>No findings.</p>\n";
    else out_ += "<table><tr><th>Where</th><th>Level</th><th>Finding</th><th>Rule</th></tr>\n";
    for (const IndexFinding& f : findings_) {
        // Written as path:line:column and linked to the line only when the path has a page of its
        // own.
        const std::string where = f.path + ":" + std::to_string(f.at.line) + ":" + std::to_string(f.at.column);
        const std::string_view level = levelName(f.rule->level);
        out_ += "<tr><td>";
        const std::string_view page = pageOfPath(f.path);
        if (page.empty()) appendHtmlText(out_, where);
        else appendLink(out_, lineHref(page, f.at.line), where);
        out_ += "</td><td class=\"" + std::string(level) + "\">" + std::string(level) + "</td><td>";
        appendHtmlText(out_, f.message);
        out_ += "</td><td>" + std::string(f.rule->id) + "</td></tr>\n";
        // Writes to the file only once the buffer passes the threshold.
        flushPage();
    }
    if (!findings_.empty()) out_ += "</table>\n";
    out_ += "</section>\n";
}

void HtmlSite::writeIndexXref(const Session& s) {
    out_ += "<section id=\"xref\"><h2>Global cross-reference</h2>\n";
    const ModuleUse* record = s.xref.GlobalNameList.head;
    if (!record) {
        out_ += "<p>No global cross-reference: it is made with the X and M options.</p></section>\n";
        return;
    }
    out_ += "<table><tr><th>Variable</th><th>Occurs in</th></tr>\n";
    // One row for each run of consecutive records with the same name; the inner loop consumes the
    // run and leaves record at the next name.
    while (record) {
        const ModuleUse* first = record;
        out_ += "<tr><th>";
        appendHtmlText(out_, applyCaseMask(first->caseMask, first->name.view()));
        out_ += "</th><td>";
        for (; record && record->name.view() == first->name.view(); record = record->next) {
            const std::string_view module = record->module.view();
            const std::string_view section = record->section.view();
            std::string shown(section);
            // Shown as "SECTION(MODULE)", or as the bare module name when there is no section.
            shown += section.empty() ? std::string(module) : "(" + std::string(module) + ")";
            const std::string_view page = pageOfModule(module);
            if (page.empty()) appendHtmlText(out_, shown);
            else appendLink(out_, std::string(page) + "#" + xrefAnchor(section, first->name.view()), shown);
            out_ += ' ';
        }
        out_ += "</td></tr>\n";
        flushPage();
    }
    out_ += "</table></section>\n";
}

// Unlike module pages, the index is built in one go after the pass. commitPage writes the rest of
// the buffer and commits the staged file.
void HtmlSite::finish(const Session& s) {
    const std::string_view program = FileNamePart(s.run.InputFileName);
    openPage("index.html", program);
    out_ += "<h1>Tarvo report of ";
    appendHtmlText(out_, program);
    out_ += "</h1>\n<nav><a href=\"#graph\">Module graph</a> | <a href=\"#contents\">Modules and routines</a> | "
            "<a href=\"#findings\">Findings</a> | <a href=\"#xref\">Global cross-reference</a></nav>\n";
    out_ += "<section id=\"graph\"><h2>Module graph</h2>\n";
    out_ += moduleGraph(s);
    out_ += "</section>\n";
    if (const std::string calls = callGraphPicture(s); !calls.empty()) {
        out_ += "<section id=\"calls\"><h2>Call graph</h2>\n";
        out_ += calls;
        out_ += "</section>\n";
    }
    writeIndexContents(s);
    writeIndexFindings();
    writeIndexXref(s);
    out_ += "</body></html>\n";
    commitPage();
}

}  // namespace tarvo
