// The "auto" reading (see auto_reading.h).
#include "engine/auto_reading.h"

#include "config/extras.h"
#include "engine/block_stack.h"
#include "engine/comment_scan.h"
#include "engine/engine_state.h"
#include "engine/lexicon.h"
#include "engine/module_markers.h"
#include "engine/tokens.h"

namespace tarvo {

namespace {

// The newer statement table, for the watch.
const Lexicon& newerLexicon() { return ClipperLexicon; }

// Runs the newer lexicon's marker scan over one raw line and returns what it found; both the watch
// and the decision use it.
ModuleMarkers markersOfLine(std::string_view line) {
    MarkerScan scan(newerLexicon());
    scan.statementLine(line);
    return scan.markers();
}

}  // namespace

// Only the "auto" dialect leaves the decision open; any other dialect keeps the lexicon chosen
// here for the whole module.
void SelectReading(EngineState& s, char dialect, std::string_view moduleFile) {
    s.reading.moduleFile = moduleFile;
    s.reading.lexicon = &lexiconOf(dialect);
    s.reading.autoPending = dialect == DialectAuto;
}

// Clears the open block comment and the branch depths so that nothing from the previous module
// carries into the next.
void ResetReading(EngineState& s) {
    ReadingState& reading = s.reading;
    reading.lexicon = &ClassicLexicon;
    reading.autoPending = false;
    reading.inBlockComment = false;
    reading.branchDepth = 0;
    reading.disabledDepth = 0;
}

bool ShowsNewerConstruct(const EngineState& s) {
    const LineState& line = s.line;
    if (line.WordCount == 0) return false;
    // A line already flagged as possibly holding marks, or starting with '#', goes straight to the
    // scan; otherwise its first word must qualify.
    bool closely = line.MayHoldMarks || line.FirstWord == "#";
    if (!closely) {
        const KeywordIndex& index = *newerLexicon().index;
        const std::size_t slot = index.find(line.FirstWordKey);
        // A first word missing from the newer table cannot begin a newer form, so the costlier
        // scan is skipped.
        if (slot == index.Slots) return false;
        // A newer form, a routine (with a parameter list?), or a keyword used as a name.
        const std::string_view second = Word(s, 2);
        closely = index.mayMark[slot] ||
                  (!second.empty() && (second[0] == '(' || second[0] == '[' || second[0] == '-' ||
                                       second[0] == '+' || second[0] == '*'));
    }
    // The cheap tests above only pick lines for the scan; the scan's own newer flag decides.
    return closely && markersOfLine(line.RawLine).newer;
}

bool DoubtsClassicReading(const EngineState& s, const KeywordForm& form) {
    if (!s.reading.autoPending) return false;
    const FlowState& flow = s.flow;
    switch (form.action) {
    case Action::Close:  // END alone, where no PRINT block is innermost
        return form.kind == LineKind::PrintJob && Word(s, 2).empty() &&
               flow.BlockStack[std::size_t(flow.Top)].Kind != LineKind::PrintJob;
    // Doubtful when the current lexicon finds no enclosing target (InnermostOf gives 0) but the
    // newer one does.
    case Action::Exit:
        return InnermostOf(flow, s.reading.lexicon->exitTargets) == 0 &&
               InnermostOf(flow, newerLexicon().exitTargets) != 0;
    case Action::Loop:
        return InnermostOf(flow, s.reading.lexicon->loopTargets) == 0 &&
               InnermostOf(flow, newerLexicon().loopTargets) != 0;
    default: return false;
    }
}

bool TurnReadingNewer(EngineState& s) {
    ReadingState& reading = s.reading;
    // Cleared first, so each module is decided at most once, whichever way it turns out.
    reading.autoPending = false;
    const ModuleMarkers line = markersOfLine(s.line.RawLine);
    // A Clipper marker on the line decides at once; otherwise the module's
    // text is looked through.
    const ModuleMarkers module = line.clipper ? line : scanModuleMarkers(reading.moduleFile);
    // With no newer construct on the line or in the module, the classic reading stays, and the
    // watch ends since autoPending is now false.
    if (!line.newer && !module.newer) return false;
    reading.lexicon = line.clipper || module.clipper ? &ClipperLexicon : &FoxProLexicon;
    // The line was read with the classic lexicon, so it is scanned, tokenised and given its first
    // word again.
    RescanLine(s);
    Tokenise(s);
    SetFirstWord(s);
    return true;
}

}  // namespace tarvo
