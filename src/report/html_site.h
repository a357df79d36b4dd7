// The static HTML site of a run (--html=DIR): one page per module with the
// listing as the classic listing draws it (the flow diagram in the margin,
// in the settings' colours), its lines anchored (MAIN.PRG.html#L120, by the
// physical line numbers that editors show), findings marked at their lines,
// routine starts anchored, and each section's variables cross-reference
// linked to the lines; and index.html with the module graph (laid out by
// Graphviz), the modules and routines, the findings and the global
// cross-reference. Pages are written as the pass goes, each under a hidden
// temporary name renamed when complete; only the index is made from what
// was kept, which is bounded by the module table, the routines and the
// findings. The site needs no server, network or outside resource.
#pragma once

#include <array>
#include <cstdio>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "modules/module_state.h"
#include "platform/staged_file.h"
#include "report/findings.h"

namespace tarvo {

struct Session;
class SourcePositions;

// The anchor of a variable in a section's cross-reference (no section: the
// module's own code).
std::string xrefAnchor(std::string_view section, std::string_view name);

class HtmlSite {
public:
    // Creates the directory (and its parents) when missing; a failure ends
    // the program through the fatal error report.
    explicit HtmlSite(std::string directory);
    // A page left unfinished is removed, here or at any end of the program
    // (as every staged file is).
    ~HtmlSite();
    HtmlSite(const HtmlSite&) = delete;
    HtmlSite& operator=(const HtmlSite&) = delete;

    void moduleStarted(const Session& s, std::string_view path);
    void routineStarted(const Session& s, int line);
    // A listed line: its physical number, margin and text, and its findings.
    void line(const Session& s, int line, std::span<const Finding> findings);
    // A structure the module leaves open (reported after its last line).
    void leftOpen(const Finding& f);
    // The current section's sorted local cross-reference.
    void sectionXref(const Session& s, const SourcePositions& positions);
    void moduleEnded(const Session& s);
    void moduleMissing(const Session& s);
    // An edge of the module graph: module from (0: the module list) names module to.
    void moduleNamed(int from, int to);
    void finding(const Finding& f);
    // index.html, from what was kept.
    void finish(const Session& s);

private:
    struct Routine {
        std::string name;
        int line = 0;
    };
    struct Module {
        std::string entry;  // the module table's name
        std::string path;   // the file as found; empty when not found
        std::string page;   // its page's file name
        bool missing = false;
        std::vector<Routine> routines;
    };
    struct IndexFinding {
        std::string path;
        SourcePosition at;
        const FindingRule* rule = nullptr;
        std::string message;
    };

    // Opens the page's temporary file and begins the page with its head.
    void openPage(const std::string& name, std::string_view title);
    void commitPage();
    void flushPage(bool force = false);
    void enterListing();
    void leaveListing();
    void writeIndexContents(const Session& s);
    void writeIndexFindings();
    void writeIndexXref(const Session& s);
    std::string moduleGraph(const Session& s);
    // The call graph's picture, each node linked to its module's page (a
    // routine to its line); empty when there is no graph or no layout.
    std::string callGraphPicture(const Session& s) const;
    // The page of the module whose file-name part starts with name (cut as
    // the global cross-reference cuts it); empty when none.
    std::string_view pageOfModule(std::string_view name) const;
    // The page of the module found at path; empty when none.
    std::string_view pageOfPath(std::string_view path) const;

    std::string directory_;
    std::string style_;  // the style sheet every page carries
    StagedFile pageFile_;  // the page being written, until it is complete
    std::FILE* page_ = nullptr;
    std::string out_;  // the page's text not yet written
    bool inListing_ = false;
    int module_ = 0;
    std::set<std::string> anchors_;  // routine anchors of the page so far
    std::vector<int> openLines_;     // lines of the structures the module leaves open

    std::array<Module, MaxModules + 1> modules_;
    std::vector<IndexFinding> findings_;
    std::set<std::pair<int, int>> edges_;
};

}  // namespace tarvo
