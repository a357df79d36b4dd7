// The module pass, the module reset and the line loop (see module_pass.h).
#include "pass/module_pass.h"

#include <string>

#include "config/settings.h"
#include "engine/auto_reading.h"
#include "engine/block_stack.h"
#include "engine/classify.h"
#include "engine/messages.h"
#include "engine/source_encoding.h"
#include "engine/source_lines.h"
#include "engine/structure_checks.h"
#include "engine/tokens.h"
#include "engine/word_fixup.h"
#include "modules/contents.h"
#include "modules/discovery.h"
#include "output/file_names.h"
#include "output/heading.h"
#include "output/render.h"
#include "output/run_files.h"
#include "output/writer.h"
#include "run/session.h"
#include "text/text_routines.h"
#include "xref/capture.h"
#include "xref/name_lists.h"
#include "xref/reports.h"

namespace tarvo {

namespace {

constexpr char ModuleMark = char(254);

// A screen line of the pass (banners, "not found"); on the screen destination
// it counts toward the page.
void writeScreenLine(Session& s, uint8_t colour, std::string_view text) {
    writeAt(s, s.screen.whereX(), s.screen.whereY(), colour, text, true);
    if (destination() == 'S') ++s.run.PageLineCount;
}

// Interactively the footer shows the module being read.
void showModuleInFooter(Session& s) {
    Screen& screen = s.screen;
    const int row = screen.whereY();
    screen.setWindow({1, 1, ScreenColumns, ScreenRows});
    // The blanks cover the longest name a module can have here (names on
    // this host are not held to eight and three characters).
    placeText(s, 37, 25, setup().footerColor, Spaces(1, int(ModuleNameLength)));
    placeText(s, 37, 25, setup().footerColor, s.modules.ModuleName);
    screen.setWindow({1, 1, ScreenColumns, ScreenRows - 2});
    screen.gotoXY(1, row);
}

// Every module in the table is a file the run will read: no output may
// take its place.
void noteModulesToRead(Session& s) {
    for (int& noted = s.output.files.modulesNoted; noted < s.modules.ModuleCount; ++noted) {
        const std::string file = moduleFile(s, noted + 1);
        if (!file.empty()) noteFileToRead(s, file);
    }
}

// Notes the module as a source of the run and opens its listing (and
// cross-reference) channel. False when the run has stopped instead: the
// module is a file this run has written, or an output would go over one of
// the run's sources (an output extension equal to the module's, the module
// named as the output file), or the printer failed.
bool openModuleOutputs(Session& s, bool& firstOutput) {
    const std::string_view entry = s.modules.currentEntry();
    if (!noteSourceFile(s, entry)) return false;
    noteModulesToRead(s);
    const bool single = s.run.SingleOutput;
    const std::string listing = single
                                    ? std::string(options().outputFileName.view())
                                    : derivedFileName(entry, setup().programFileExtension.view());
    const std::string xref = options().crossReference && !single
                                 ? derivedFileName(entry, setup().xrefExtension.view())
                                 : "";
    openListing(s, listing, single ? firstOutput : true);
    if (single) firstOutput = false;
    if (s.modules.ModuleIndex == 1 && destination() == 'P' && printerReady(s.run.printerNumber))
        writeChannelBytes(s, setup().printerSetupSequence.view());
    if (options().crossReference) openXref(s, xref);
    return s.run.RunState != 'Q';
}

// The end of a module: its summary and last cross-reference unless the user
// quit, then the channels are closed and its files take their names; a quit
// module leaves no partial files (run_files.h).
void finishModule(Session& s) {
    if (s.run.RunState != 'Q') {
        if (!LineShown(s) && !options().errorsOnly) writeOut(s, "", PlainText, true);
        endOfProgramLine(s);
        if (options().crossReference) {
            sortLocalList(s);
            writeLocalXref(s, s.modules.ModuleName);
        }
    }
    s.observers.moduleEnded(s);
    closeXref(s);
    closeListing(s);
    noteModulesToRead(s);
    finishModuleFiles(s);
}

void passFoundModule(Session& s, bool& firstOutput) {
    if (!s.run.CommandLineMode) showModuleInFooter(s);
    if (destination() == 'S')
        writeScreenLine(s, setup().selectedColor, Replicate(char(196), setup().screenColumns - 1));
    writeScreenLine(
        s, setup().selectedColor,
        std::string(1, ModuleMark) + " Module " + std::string(s.modules.currentEntry()));
    if (!openModuleOutputs(s, firstOutput)) {
        finishModule(s);
        return;
    }
    const Extras& settings = s.run.extensions.settings;
    useSourceCodepage(s, sourceCodepageOf(settings, s.modules.currentEntry()));
    s.line.Source.openOrFault(s.modules.currentEntry());
    SelectReading(s, settings.dialect, s.modules.currentEntry());
    s.observers.moduleStarted(s);
    if (printerStyle()) {
        newPage(s, false);
        if (options().modules) recordContents(s, s.modules.ModuleName, ContentsKind::Section);
    }
    LineLoop(s);
    s.line.OutputEnabled = true;
    finishModule(s);
    s.line.Source.close();
}

void reportMissingModule(Session& s) {
    const std::string_view name = s.modules.ModuleName;
    if (isProcedureName(s, name.substr(0, name.find('.')))) return;
    writeScreenLine(s, setup().errorColor,
                    std::string(1, ModuleMark) + " Module " +
                        std::string(s.modules.currentEntry()) + " not found--possibly a procedure");
    s.observers.moduleMissing(s);
}

// The listing line ends here unless only errors are listed, or only control
// statements and this is none.
void endListingLine(Session& s) {
    if (options().errorsOnly) return;
    if (options().controlsOnly && (s.flow.LineFlags == LineKind::InText || !s.flow.IsControlLine))
        return;
    writeOut(s, "", PlainText, true);
}

}  // namespace

void ModulePass(Session& s) {
    ModuleState& m = s.modules;
    bool firstOutput = true;
    startRunFiles(s);
    while (m.ModuleIndex < m.ModuleCount && s.run.RunState != 'Q') {
        ModuleReset(s);
        ++m.ModuleIndex;
        m.ModuleName = FileNamePart(m.currentEntry());
        cutTo(m.ModuleName, ModuleNameLength);
        if (locateModule(s, m.ModuleIndex))
            passFoundModule(s, firstOutput);
        else
            reportMissingModule(s);
    }
}

void ModuleReset(Session& s) {
    releaseLocalList(s);
    s.modules.ModuleName.clear();
    s.modules.RoutineLine = 0;
    ResetFlow(s);
    ResetReading(s);
    s.line.LineNumber = 0;
    ResetMessages(s);
    s.output.XrefActive = false;
    s.output.listingName.clear();
    s.output.listingPath.clear();
    s.output.xrefName.clear();
    s.line.OutputEnabled = true;
}

void LineLoop(Session& s) {
    LineState& line = s.line;
    FlowState& flow = s.flow;
    const OptionDefaults& o = options();
    while (!SourceEnded(s) && s.run.RunState != 'Q' && s.run.RunState != 'P') {
        flow.IsControlLine = false;
        ReadSourceLine(s);
        AdvanceLineCounter(s);
        Tokenise(s);
        SetFirstWord(s);
        flow.NoDiagramGap = false;
        Classify(s);
        s.observers.lineClassified(s);
        if (o.suppressComments && flow.LineFlags == LineKind::Comment) continue;
        if (!line.OutputEnabled) continue;
        if (o.wordFixup && HoldsStatementWords(s)) WordFixUp(s);
        if (o.crossReference && capturesLine(s)) captureVariables(s);
        renderLine(s);
        if (flow.LineFlags != LineKind::InText) StructureChecks(s);
        UpdateAfterSwitches(s);
        s.observers.lineListed(s);
        endListingLine(s);
    }
    if (s.run.RunState != 'Q') OpenStructureReport(s);
}

}  // namespace tarvo
