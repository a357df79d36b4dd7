// The two name lists of the cross-reference: appending records, sorting by
// relinking (in the order of a table of the records' keys), and releasing.
// Records with equal keys come out in the reverse of their order before the
// sort: the occurrences of one name on one line last-captured first, and the
// uses of one name in one module last-reported first.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo {

struct Session;

// Appends one occurrence to LocalNameList (and counts it).
void addOccurrence(Session& s, std::string_view name, uint16_t mask, int line, bool assigned,
                   std::string_view section);
// Appends one use to GlobalNameList, for the module of entry ModuleIndex.
void addModuleUse(Session& s, std::string_view name, uint16_t mask, std::string_view section);

// LocalNameList by (name, line); GlobalNameList by (name, module).
void sortLocalList(Session& s);
void sortGlobalList(Session& s);

void releaseLocalList(Session& s);
void releaseGlobalList(Session& s);

}  // namespace tarvo
