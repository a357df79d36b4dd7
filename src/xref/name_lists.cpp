// Name-list records and their sort. The global list is sorted through a
// table of fixed-size keys, one per record, that compares as the records do
// and lies in one block. The local list, already in the order of the lines,
// is grouped by name (through a hash of the names) and only its names are
// sorted. Either list is then relinked in its new order.
#include "xref/name_lists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "engine/reserved_words.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// Two words that compare as compareNames compares texts of up to 15
// characters: the characters from the highest byte down, 0 after the text's
// end, and its length in the lowest byte (a beginning of the other sorts first).
using NameKey = std::array<uint64_t, 2>;
NameKey nameKey(std::string_view name) {
    std::array<char, 16> bytes{};
    std::memcpy(bytes.data(), name.data(), std::min<std::size_t>(name.size(), 15));
    bytes[15] = char(name.size());
    NameKey key;
    std::memcpy(key.data(), bytes.data(), 16);
    if constexpr (std::endian::native == std::endian::little)
        for (uint64_t& word : key) word = __builtin_bswap64(word);
    return key;
}

template <class Record, class Records>
void relink(NameList<Record>& list, const Records& records) {
    Record head;
    Record* tail = &head;
    for (Record* r : records) tail = tail->next = r;
    tail->next = nullptr;
    list.head = head.next;
    list.tail = head.next ? tail : nullptr;
}

// The slots of a hash table of names for this many names: a power of two,
// at least twice as many.
std::size_t nameSlots(std::size_t names) { return std::bit_ceil(2 * names + 2); }

std::size_t nameSlot(const NameKey& key, std::size_t slots) {
    return std::size_t((key[0] ^ (key[1] * 0x9E3779B97F4A7C15u)) * 0xBF58476D1CE4E5B9u >> 20) & (slots - 1);
}

}  // namespace

void addOccurrence(Session& s, std::string_view name, uint16_t mask, int line, bool assigned,
                   std::string_view section) {
    VariableOccurrence& record = s.xref.LocalNameList.append();
    record.name.assign(name);
    record.caseMask = mask;
    record.line = line;
    record.assigned = assigned;
    record.section.assign(section);
}

void addModuleUse(Session& s, std::string_view name, uint16_t mask, std::string_view section) {
    ModuleUse& record = s.xref.GlobalNameList.append();
    record.name.assign(name);
    record.caseMask = mask;
    record.page = s.line.Encoding.page;
    record.module.assign(FileNamePart(s.modules.currentEntry()));
    record.section.assign(section);
}

// By name, and of one name by line; the occurrences of one line come out
// last-captured first. The list holds the lines in ascending order as they
// were read; a list that does not is sorted by line within each name too.
void sortLocalList(Session& s) {
    NameList<VariableOccurrence>& list = s.xref.LocalNameList;
    struct Group {
        NameKey name;
        uint32_t count = 0, next = 0;
    };
    const std::size_t length = std::size_t(list.count);
    std::vector<Group> groups;
    std::vector<uint32_t> groupOf;  // by the record's place in the list
    groupOf.reserve(length);
    const std::size_t slots = nameSlots(length);
    std::vector<uint32_t> slot(slots, 0);  // group number + 1; 0 when free
    for (const VariableOccurrence* r = list.head; r; r = r->next) {
        const NameKey name = nameKey(r->name.view());
        std::size_t at = nameSlot(name, slots);
        while (slot[at] != 0 && groups[slot[at] - 1].name != name) at = (at + 1) & (slots - 1);
        if (slot[at] == 0) {
            groups.push_back({name});
            slot[at] = uint32_t(groups.size());
        }
        ++groups[slot[at] - 1].count;
        groupOf.push_back(slot[at] - 1);
    }
    std::vector<uint32_t> byName(groups.size());
    for (uint32_t g = 0; g < byName.size(); ++g) byName[g] = g;
    std::sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) { return groups[a].name < groups[b].name; });
    uint32_t at = 0;
    for (uint32_t g : byName) {
        groups[g].next = at;
        at += groups[g].count;
    }
    std::vector<VariableOccurrence*> sorted(length);
    std::size_t place = 0;
    for (VariableOccurrence* r = list.head; r; r = r->next) sorted[groups[groupOf[place++]].next++] = r;

    const auto byLine = [](const VariableOccurrence* a, const VariableOccurrence* b) { return a->line < b->line; };
    for (uint32_t g : byName) {
        const auto last = sorted.begin() + groups[g].next, first = last - groups[g].count;
        if (!std::is_sorted(first, last, byLine)) std::stable_sort(first, last, byLine);
        for (auto run = first; run != last;) {
            const auto end = std::find_if(run, last, [&](const VariableOccurrence* r) { return r->line != (*run)->line; });
            std::reverse(run, end);
            run = end;
        }
    }
    relink(list, sorted);
}

// By name, and of one name by module; the uses of one name in one module
// come out last-reported first.
void sortGlobalList(Session& s) {
    NameList<ModuleUse>& list = s.xref.GlobalNameList;
    struct Key {
        std::array<uint64_t, 5> words;  // name, module, place from the list's end
        ModuleUse* record;
    };
    uint64_t fromEnd = uint64_t(list.count);
    std::vector<Key> keys;
    keys.reserve(fromEnd);
    for (ModuleUse* r = list.head; r; r = r->next) {
        const NameKey name = nameKey(r->name.view()), module = nameKey(r->module.view());
        keys.push_back({{name[0], name[1], module[0], module[1], --fromEnd}, r});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.words < b.words; });
    std::vector<ModuleUse*> sorted;
    sorted.reserve(keys.size());
    for (const Key& key : keys) sorted.push_back(key.record);
    relink(list, sorted);
}

void releaseLocalList(Session& s) { s.xref.LocalNameList.release(); }
void releaseGlobalList(Session& s) { s.xref.GlobalNameList.release(); }

}  // namespace tarvo
