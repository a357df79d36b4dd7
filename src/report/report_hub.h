// The observer of the module pass for the outputs that a long option asks
// for. It turns what the pass computes into findings with file positions
// and hands them, with the listed lines, to the diagnostics writer and the
// HTML site; it is the only part of those outputs that reads engine state.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "modules/module_state.h"
#include "pass/pass_observer.h"
#include "report/diagnostics.h"
#include "report/html_site.h"
#include "report/positions.h"

namespace tarvo {

struct RunExtensions;

class ReportHub final : public PassObserver {
public:
    explicit ReportHub(const RunExtensions& extensions);

    // After the pass and the global cross-reference: completes the outputs
    // (unless the run was stopped) and records the findings in extensions.
    void finish(Session& s, RunExtensions& extensions);

    void moduleStarted(Session& s) override;
    void lineClassified(Session& s) override;
    void lineListed(Session& s) override;
    void messageAdded(Session& s, std::string_view text, int openEntry) override;
    void moduleEnded(Session& s) override;
    void moduleMissing(Session& s) override;
    void moduleNamed(Session& s, int entry, int listLine) override;
    void sectionXref(Session& s) override;

private:
    // Where a module was first named: by module number (0: the module list).
    struct Naming {
        int module = -1;  // -1: not named
        SourcePosition at;
    };

    void emit(const Finding& f);
    // The call graph's never-called routines, as warnings of the diagnostics
    // (after the pass: the HTML pages are written by then).
    void neverCalledFindings(const Session& s);

    // The files as tarvo found them, by module number; 0 is the module list.
    std::array<std::string, MaxModules + 1> paths_;
    std::array<Naming, MaxModules + 1> namings_;
    SourcePositions positions_;
    std::vector<Finding> lineFindings_;  // of the current line
    std::unique_ptr<DiagnosticsWriter> diagnostics_;
    std::unique_ptr<HtmlSite> site_;
    int errors_ = 0;
    int warnings_ = 0;
};

}  // namespace tarvo
