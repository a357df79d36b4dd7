// The cross-reference state: the local list of variable occurrences of the
// current section and the global list of module uses of the run. The lists are singly linked lists of small heap records,
// one record per captured occurrence (or per variable and section), owned by
// the list and released whenever the list is emptied - and when the state goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/codepage.h"
#include "text/short_text.h"

namespace tarvo {

constexpr std::size_t VariableNameLength = 10;
constexpr std::size_t SectionNameLength = 10;
constexpr std::size_t UseModuleLength = 12;

// One variable word captured in the current section.
struct VariableOccurrence {
    ShortText<VariableNameLength> name;   // upper case
    uint16_t caseMask = 0;                // lower-case positions as written
    int line = 0;                         // LineNumber of the capturing line
    bool assigned = false;                // the line assigns the variable
    ShortText<SectionNameLength> section; // procedure name; empty in the module's own code
    VariableOccurrence* next = nullptr;
};

// One variable used in one section of one module (fed by the local reports).
struct ModuleUse {
    ShortText<VariableNameLength> name;
    uint16_t caseMask = 0;
    Codepage page = Codepage::Cp437;      // the module's: what the name and section are written in
    ShortText<UseModuleLength> module;    // file-name part of the module's entry
    ShortText<SectionNameLength> section;
    ModuleUse* next = nullptr;
};

// A singly linked list that owns its records. count is the number of records
// appended since the list was last released.
template <class Record>
struct NameList {
    Record* head = nullptr;
    Record* tail = nullptr;
    int count = 0;

    NameList() = default;
    NameList(const NameList&) = delete;
    NameList& operator=(const NameList&) = delete;
    ~NameList() { release(); }

    void append(Record* record) {
        record->next = nullptr;
        if (tail) tail->next = record;
        else head = record;
        tail = record;
        ++count;
    }
    void release() {
        while (head) {
            Record* next = head->next;
            delete head;
            head = next;
        }
        tail = nullptr;
        count = 0;
    }
};

struct XrefState {
    NameList<VariableOccurrence> LocalNameList;
    NameList<ModuleUse> GlobalNameList;
};

}  // namespace tarvo
