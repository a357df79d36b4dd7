// The cross-reference state: the local list of variable occurrences of the
// current section and the global list of module uses of the run. The lists
// are singly linked lists of small records, one record per captured
// occurrence (or per variable and section), owned by the list, emptied
// whenever the list is released and freed when the state goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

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

// A singly linked list that owns its records. It keeps them in blocks, and
// a released list keeps its blocks for the records appended next, so that a
// record costs no allocation once the list has been as long before. count is
// the number of records appended since the list was last released.
template <class Record>
struct NameList {
    Record* head = nullptr;
    Record* tail = nullptr;
    int count = 0;

    NameList() = default;
    NameList(const NameList&) = delete;
    NameList& operator=(const NameList&) = delete;

    // A new record at the end of the list, as a new record starts.
    Record& append() {
        const std::size_t block = used_ / BlockRecords;
        if (block == blocks_.size()) blocks_.push_back(std::make_unique<Record[]>(BlockRecords));
        Record& record = blocks_[block][used_++ % BlockRecords];
        record = Record{};
        if (tail) tail->next = &record;
        else head = &record;
        tail = &record;
        ++count;
        return record;
    }
    void release() {
        head = tail = nullptr;
        count = 0;
        used_ = 0;
    }

private:
    static constexpr std::size_t BlockRecords = 1024;
    std::vector<std::unique_ptr<Record[]>> blocks_;
    std::size_t used_ = 0;  // records handed out from the blocks
};

struct XrefState {
    NameList<VariableOccurrence> LocalNameList;
    NameList<ModuleUse> GlobalNameList;
};

}  // namespace tarvo
