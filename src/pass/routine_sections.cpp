// Routine sections (see routine_sections.h).
#include "pass/routine_sections.h"

#include "config/settings.h"
#include "engine/routines.h"
#include "modules/contents.h"
#include "modules/discovery.h"
#include "output/writer.h"
#include "run/session.h"
#include "text/text_routines.h"
#include "xref/name_lists.h"
#include "xref/reports.h"

namespace tarvo {

// Marks the line as a Procedure line, reports the section before it, then makes the routine the
// current section under its own upper-cased name.
void startRoutineSection(Session& s, const RoutineStart& routine) {
    ModuleState& m = s.modules;
    OptionDefaults& o = options();
    s.flow.LineFlags = LineKind::Procedure;

    // The earlier section's names are sorted, reported and released only when at least one was
    // gathered, so an empty section adds no cross-reference contents entry.
    if (o.crossReference && s.xref.LocalNameList.count > 0) {
        if (printerStyle() && o.modules) recordContents(s, m.ModuleName, ContentsKind::CrossReference);
        sortLocalList(s);
        writeLocalXref(s, m.ModuleName);
        releaseLocalList(s);
    }

    const bool displaying = o.procedureToDisplay.length != 0;
    // With a procedure to display, output is switched off only if it was on, and RunState 'P'
    // makes the line loop stop once this line is done.
    if (displaying && s.line.OutputEnabled) {
        s.line.OutputEnabled = false;
        s.run.RunState = 'P';
    }

    m.ModuleName = UpperCase(routine.name);
    // The name is cut to the length that the line's encoding gives for a prefix of at most
    // ModuleNameLength.
    cutTo(m.ModuleName, s.line.Encoding.prefix(m.ModuleName, ModuleNameLength));
    m.Routine = routine.kind;
    m.RoutineLine = s.line.LineNumber;
    if (o.modules) {
        addProcedureName(s, m.ModuleName);
        if (printerStyle()) {
            // The contents entry pairs the routine with its file: routine foo in a module file
            // gives "FOO(" plus that file-name part plus ")".
            std::string entry = m.ModuleName;
            entry.append("(").append(FileNamePart(m.currentEntry())).append(")");
            recordContents(s, entry, ContentsKind::Section);
        }
    }
    // The menu enters the name in upper case; a name given in lower case on
    // the command line selects the same procedure.
    if (displaying && UpperCase(o.procedureToDisplay.view()) == m.ModuleName)
        s.line.OutputEnabled = true;
}

}  // namespace tarvo
