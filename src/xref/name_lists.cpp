// Name-list records and their sort. The records are sorted through a table
// of fixed-size keys, one per record, that compares as the records do and
// lies in one block; the list is then relinked in the table's order.
#include "xref/name_lists.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/text_routines.h"
#include "run/session.h"
#include "xref/reserved_words.h"

namespace tarvo {

namespace {

// A record's key in words compared from the first, and the record.
template <class Record, std::size_t Words>
struct SortKey {
    std::array<uint64_t, Words> words;
    Record* record;
    bool operator<(const SortKey& other) const { return words < other.words; }
};

// Two words that compare as compareNames compares texts of up to 15
// characters: the characters from the highest byte down, 0 after the text's
// end, and its length in the lowest byte (a beginning of the other sorts first).
void putName(uint64_t* words, std::string_view name) {
    std::array<uint8_t, 16> bytes{};
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 15), bytes.begin());
    bytes[15] = uint8_t(name.size());
    words[0] = words[1] = 0;
    for (std::size_t i = 0; i < 16; ++i) words[i / 8] = words[i / 8] << 8 | bytes[i];
}

// Sorts the list by the keys keyOf puts into a record's words; the last word
// ends with the record's place in the list counted from the end, so that
// records of otherwise equal keys come out last-appended first.
template <std::size_t Words, class Record, class KeyOf>
void sortList(NameList<Record>& list, KeyOf keyOf) {
    uint32_t fromEnd = 0;
    for (const Record* r = list.head; r; r = r->next) ++fromEnd;
    std::vector<SortKey<Record, Words>> keys;
    keys.reserve(fromEnd);
    for (Record* r = list.head; r; r = r->next) {
        SortKey<Record, Words>& key = keys.emplace_back();
        key.record = r;
        keyOf(*r, key.words.data());
        key.words[Words - 1] = key.words[Words - 1] << 32 | --fromEnd;
    }
    std::sort(keys.begin(), keys.end());
    Record head;
    Record* tail = &head;
    for (const auto& key : keys) tail = tail->next = key.record;
    tail->next = nullptr;
    list.head = head.next;
    list.tail = keys.empty() ? nullptr : tail;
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
    sortList<3>(s.xref.LocalNameList, [](const VariableOccurrence& r, uint64_t* words) {
        putName(words, r.name.view());
        words[2] = uint32_t(r.line);
    });
}

void sortGlobalList(Session& s) {
    sortList<5>(s.xref.GlobalNameList, [](const ModuleUse& r, uint64_t* words) {
        putName(words, r.name.view());
        putName(words + 2, r.module.view());
        words[4] = 0;
    });
}

void releaseLocalList(Session& s) { s.xref.LocalNameList.release(); }
void releaseGlobalList(Session& s) { s.xref.GlobalNameList.release(); }

}  // namespace tarvo
