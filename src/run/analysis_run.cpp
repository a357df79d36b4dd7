// The run loop and one analysis run (see analysis_run.h).
#include "run/analysis_run.h"

#include "callgraph/call_recorder.h"
#include "callgraph/graph_output.h"
#include "config/settings.h"
#include "modules/contents.h"
#include "modules/discovery.h"
#include "modules/project_files.h"
#include "output/run_files.h"
#include "output/writer.h"
#include "pass/module_pass.h"
#include "platform/signals.h"
#include "report/extension_outputs.h"
#include "run/session.h"
#include "text/text_routines.h"
#include "ui/main_menu.h"
#include "ui/window.h"
#include "xref/name_lists.h"
#include "xref/reports.h"

namespace tarvo {

namespace {

int listingWidth() {
    const Setup& st = setup();
    switch (destination()) {
        case 'P':
        case 'O':
            return st.printerWidth - st.leftMargin;
        case 'F':
            return st.fileWidth;
        default:
            return st.screenColumns;
    }
}

void setDiagramChars(RunWide& run) {
    if (setup().graphicDiagrams)
        run.DiagramChars = {char(30), char(31), char(205), char(17), char(196)};
    else
        run.DiagramChars = {'^', 'v', '=', '<', '-'};
}

// Command-line mode: the title line. Interactively: the footer with the
// module name's place, and the listing window above it.
void statusBanner(Session& s) {
    const Setup& st = setup();
    if (s.run.CommandLineMode) {
        writeAt(s, 1, 1, st.footerColor, "Tarvo v3.0", true);
        return;
    }
    Screen& screen = s.screen;
    screen.setTextAttr(st.footerColor);
    screen.gotoXY(1, ScreenRows);
    screen.clearToEndOfRow();
    placeText(s, 1, ScreenRows - 1, st.footerColor, Replicate(char(205), ScreenColumns));
    placeText(s, 18, ScreenRows, st.footerColor, "Processing Module:");
    screen.setWindow({1, 1, ScreenColumns, ScreenRows - 2});
    screen.setTextAttr(s.run.SavedTextAttr);
    screen.clearWindow();
    screen.setTextAttr(st.sourceLineColor);
}

// A run stopped by a failed write ends a batch job with the write's error
// number; Ctrl-C with the shell's code for it; anything else, a quit at a
// prompt included, with 0.
int commandLineExitCode(const Session& s) {
    if (s.output.writeError != 0) return s.output.writeError;
    if (interruptRequested()) return ExitInterrupted;
    return 0;
}

}  // namespace

void initialiseRun(Session& s) {
    RunWide& run = s.run;
    const char port = setup().printerPort;
    run.printerNumber = port >= '0' && port <= '9' ? port - '0' : 0;
    s.layout.ListingWidth = listingWidth();
    run.PageLineCount = 0;
    resetModuleTables(s);
    run.NonStop = options().nonStopScroll != 0;
    setDiagramChars(run);
    releaseLocalList(s);
    releaseGlobalList(s);
    s.output.PageNumber = 0;
    s.output.writeError = 0;
    s.output.utf8Output = run.extensions.settings.outputEncoding == EncodingUtf8;
}

void analysisRun(Session& s) {
    const OptionDefaults& o = options();
    s.screen.clearWindow();
    startExtensionOutputs(s);
    initialiseRun(s);
    statusBanner(s);
    s.layout.LineNumberWidth = o.lineNumbers ? 5 : 0;
    addModule(s, s.run.InputFileName);
    if (o.modules) loadModuleList(s);
    loadProjectFiles(s);
    startCallRecording(s);
    s.modules.ModuleIndex = 0;
    s.run.RunState = ' ';
    // The screen and the printer are one output whatever the file name says
    // (the option word FP keeps the F's pattern): a second channel on the
    // same printer would print the cross-reference out of order.
    const std::string_view outputName = o.outputFileName.view();
    s.run.SingleOutput = destination() == 'S' || destination() == 'P' ||
                         !(outputName.starts_with('*') || outputName.ends_with('*'));
    ModulePass(s);
    const bool globalXref = o.crossReference && o.modules && s.run.RunState != 'Q';
    if (globalXref) writeGlobalXref(s);
    // The graph first: the extension outputs read it.
    if (s.run.RunState != 'Q' && callGraphWanted(s)) finishCallGraph(s);
    finishExtensionOutputs(s);  // reads the global list that the report has sorted
    if (globalXref) {
        releaseGlobalList(s);
        // A failed write in the global cross-reference stops here too: no
        // contents file is begun after it.
        if (printerStyle() && s.run.RunState != 'Q') writeContents(s);
    }
    if (s.run.RunState == 'Q') {
        // A stopped run keeps nothing it gathered: the interrupted module's
        // occurrences and the module uses of a global report never written.
        releaseLocalList(s);
        releaseGlobalList(s);
    }
    if (s.run.RunState != 'Q' && printerStyle()) finishPrinter(s);
    // The printer's verdict comes first: a command that failed is a failed
    // write of the run, and the files of a failed run do not take their names.
    endPrinterJobs(s);
    finishRunFiles(s);
    if (s.run.RunState == 'Q' || destination() != 'S')
        s.run.RunState = ' ';
    else
        endOfAnalysisPrompt(s);
}

void endOfAnalysisPrompt(Session& s) {
    const uint8_t colour = setup().selectedColor;
    if (s.run.CommandLineMode) {
        writeAt(s, 1, s.screen.whereY(), colour, "[END OF ANALYSIS]", false);
        return;
    }
    s.run.PageLineCount = 0;
    writeAt(s, 1, s.screen.whereY(), colour,
            "[END OF ANALYSIS]   Q to quit Tarvo, any other key for menu", false);
    const int key = readPromptKey(s);
    s.run.RunState = key == KeyEsc ? 'Q' : key < 256 ? upperChar(char(key)) : ' ';
}

int runLoop(Session& s) {
    RunWide& run = s.run;
    for (;;) {
        run.MenuKey = runMainMenu(s);  // in command-line mode a blank, at once
        if (run.MenuKey == KeyEsc || run.MenuKey == 'Q') {
            s.screen.clearWindow();
            return 0;
        }
        if (!run.CommandLineMode) {
            openWindow(s, 1, 1, ScreenColumns, ScreenRows - 2, 0, NoFrame);
            s.screen.setWindow({1, 1, ScreenColumns, ScreenRows});
        }
        analysisRun(s);
        if (!run.CommandLineMode) closeWindow(s);
        run.PageLineCount = 0;
        if (run.CommandLineMode) return commandLineExitCode(s);
        if (run.RunState == 'Q') return 0;
    }
}

}  // namespace tarvo
