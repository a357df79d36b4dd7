// Where a routine starts (PROCEDURE, FUNCTION and their newer kin), a module
// is split into sections: the cross-reference of the section before it is
// written, the routine's section begins (its name, the procedure table, the
// table of contents), and the procedure to display is switched on or off.
#pragma once

namespace tarvo {

struct Session;
struct RoutineStart;

void startRoutineSection(Session& s, const RoutineStart& routine);

}  // namespace tarvo
