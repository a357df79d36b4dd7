// The engine's outlets (see session_outlets.h).
#include "pass/session_outlets.h"

#include "modules/discovery.h"
#include "output/writer.h"
#include "pass/routine_sections.h"
#include "run/session.h"

namespace tarvo {

// Report text goes to writeOut unchanged, under the writer's destination and channel rules.
void SessionOutlets::writeReport(std::string_view text, uint8_t colour, bool endLine) {
    writeOut(s_, text, colour, endLine);
}

void SessionOutlets::messageAdded(std::string_view text, int openEntry) {
    s_.observers.messageAdded(s_, text, openEntry);
}

// DO and SET statements go to the module discovery, which may add modules to the table the module
// pass is walking.
void SessionOutlets::doStatement() { handleDoStatement(s_); }

void SessionOutlets::setStatement() { handleSetStatement(s_); }

void SessionOutlets::routineStarted(const RoutineStart& routine) { startRoutineSection(s_, routine); }

}  // namespace tarvo
