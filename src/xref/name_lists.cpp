// Name-list records and their merge sort. The split walks a slow and a fast
// pointer so the first half keeps ceil(n/2) records; the merge takes from the
// first half only on a strictly smaller key, which reverses equal keys.
#include "xref/name_lists.h"

#include <memory>

#include "engine/reserved_words.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

template <class Record, class Less>
Record* merge(Record* first, Record* second, Less less) {
    Record head;
    Record* tail = &head;
    while (first && second) {
        if (less(*first, *second)) {
            tail->next = first;
            first = first->next;
        } else {
            tail->next = second;
            second = second->next;
        }
        tail = tail->next;
    }
    tail->next = first ? first : second;
    return head.next;
}

// Sorts the list of length records. The first part keeps ceil(length/2)
// records, where a slow and a fast pointer walked from the head would cut it;
// knowing the length spares the fast pointer's walk. Recursion depth grows
// with the logarithm of the list length.
template <class Record, class Less>
Record* mergeSort(Record* list, std::size_t length, Less less) {
    if (length < 2) return list;
    const std::size_t firstLength = (length + 1) / 2;
    Record* last = list;
    for (std::size_t i = 1; i < firstLength; ++i) last = last->next;
    Record* second = last->next;
    last->next = nullptr;
    return merge(mergeSort(list, firstLength, less), mergeSort(second, length - firstLength, less), less);
}

template <class Record, class Less>
void sortList(NameList<Record>& list, Less less) {
    std::size_t length = 0;
    for (const Record* r = list.head; r; r = r->next) ++length;
    list.head = mergeSort(list.head, length, less);
    Record* tail = list.head;
    while (tail && tail->next) tail = tail->next;
    list.tail = tail;
}

}  // namespace

void addOccurrence(Session& s, std::string_view name, uint16_t mask, int line, bool assigned,
                   std::string_view section) {
    auto record = std::make_unique<VariableOccurrence>();
    record->name.assign(name);
    record->caseMask = mask;
    record->line = line;
    record->assigned = assigned;
    record->section.assign(section);
    s.xref.LocalNameList.append(record.release());
}

void addModuleUse(Session& s, std::string_view name, uint16_t mask, std::string_view section) {
    auto record = std::make_unique<ModuleUse>();
    record->name.assign(name);
    record->caseMask = mask;
    record->page = s.line.Encoding.page;
    record->module.assign(FileNamePart(s.modules.currentEntry()));
    record->section.assign(section);
    s.xref.GlobalNameList.append(record.release());
}

void sortLocalList(Session& s) {
    sortList(s.xref.LocalNameList, [](const VariableOccurrence& a, const VariableOccurrence& b) {
        int c = compareNames(a.name.view(), b.name.view());
        return c == NameBefore || (c == NameEqual && a.line < b.line);
    });
}

void sortGlobalList(Session& s) {
    sortList(s.xref.GlobalNameList, [](const ModuleUse& a, const ModuleUse& b) {
        int c = compareNames(a.name.view(), b.name.view());
        return c == NameBefore ||
               (c == NameEqual && compareNames(a.module.view(), b.module.view()) == NameBefore);
    });
}

void releaseLocalList(Session& s) { s.xref.LocalNameList.release(); }
void releaseGlobalList(Session& s) { s.xref.GlobalNameList.release(); }

}  // namespace tarvo
