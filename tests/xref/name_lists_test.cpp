// Name lists: the merge sort relinks records (none are copied), orders by the
// keys, and turns equal keys around; releasing empties the lists.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "xref/name_lists.h"
#include "xref_fixture.h"

namespace tarvo {
namespace {

// Builds local and global lists directly, so names, lines and order are set exactly without
// capturing a line.
class NameListsTest : public XrefTest {
protected:
    void add(std::string_view name, int line, bool assigned = false) {
        addOccurrence(s, name, 0, line, assigned, "");
    }
    // Pointers in list order, so the identity of records can be compared before and after a sort.
    std::vector<const VariableOccurrence*> records() const {
        std::vector<const VariableOccurrence*> out;
        for (const VariableOccurrence* r = s.xref.LocalNameList.head; r; r = r->next) out.push_back(r);
        return out;
    }
    // Each use appears as NAME:MODULE, or as NAME:SECTION(MODULE) when the section is not empty,
    // separated by spaces.
    std::string globalList() const {
        std::string out;
        for (const ModuleUse* r = s.xref.GlobalNameList.head; r; r = r->next) {
            if (!out.empty()) out += ' ';
            out += std::string(r->name.view()) + ":";
            if (r->section.length) out += std::string(r->section.view()) + "(" + std::string(r->module.view()) + ")";
            else out += r->module.view();
        }
        return out;
    }
};

TEST_F(NameListsTest, EmptyAndSingleListsStayAsTheyAre) {
    // Sorting an empty list leaves head and tail null; a single record stays as it is with tail
    // equal to head.
    sortLocalList(s);
    EXPECT_EQ(s.xref.LocalNameList.head, nullptr);
    EXPECT_EQ(s.xref.LocalNameList.tail, nullptr);
    add("A", 1);
    sortLocalList(s);
    EXPECT_EQ(localList(), "A:1");
    EXPECT_EQ(s.xref.LocalNameList.tail, s.xref.LocalNameList.head);
}

TEST_F(NameListsTest, SortsByNameThenLineRelinkingTheSameRecords) {
    add("B", 3);
    add("A", 7);
    add("B", 1);
    add("A", 2);
    auto before = records();
    sortLocalList(s);
    // Names order first and lines second: A at 2 and 7, then B at 1 and 3.
    EXPECT_EQ(localList(), "A:2|A:7|B:1|B:3");
    auto after = records();
    // The same set of pointers before and after shows that the records were relinked rather than
    // copied; the tail must follow the new last record and the count stays 4.
    EXPECT_EQ(std::set(before.begin(), before.end()), std::set(after.begin(), after.end()));
    EXPECT_EQ(s.xref.LocalNameList.tail, after.back());
    EXPECT_EQ(s.xref.LocalNameList.count, 4);
}

TEST_F(NameListsTest, NamesCompareByCharacterCode) {
    for (std::string_view n : {"A_B", "ABCD", "AB", "ABC", "A1"}) add(n, 1);
    sortLocalList(s);
    // Comparison is by character code: the digit in "A1" sorts before letters, the underscore in
    // "A_B" after them, and a name sorts before any longer name it begins.
    EXPECT_EQ(localList(), "A1:1|AB:1|ABC:1|ABCD:1|A_B:1");
}

TEST_F(NameListsTest, EqualKeysComeOutInReverseOrder) {
    add("X", 5, true);
    add("X", 5, false);
    sortLocalList(s);
    // Name and line are equal here, so the assigned record, added first, comes out second.
    EXPECT_EQ(localList(), "X:5|X:=5");

    // Longer runs of ties, of every length, come out fully reversed.
    for (int n = 1; n <= 9; ++n) {
        releaseLocalList(s);
        std::vector<const VariableOccurrence*> added;
        for (int i = 0; i < n; ++i) {
            add("Y", 1);
            // The tail right after add is the record just added.
            added.push_back(s.xref.LocalNameList.tail);
            add("A", i);
        }
        sortLocalList(s);
        auto sorted = records();
        std::vector<const VariableOccurrence*> ys(sorted.begin() + n, sorted.end());
        EXPECT_EQ(ys, std::vector<const VariableOccurrence*>(added.rbegin(), added.rend())) << n;
    }
}

TEST_F(NameListsTest, GlobalUsesSortByNameThenModuleWithSectionsReversed) {
    s.modules.ModuleTable[1] = "UTIL.PRG";
    s.modules.ModuleCount = 2;
    addModuleUse(s, "TOTAL", 0, "");
    addModuleUse(s, "TOTAL", 0, "P1");
    addModuleUse(s, "TOTAL", 0, "P2");
    // Index 2 picks ModuleTable[1], as the expected UTIL.PRG shows, so the index counts from 1.
    s.modules.ModuleIndex = 2;
    addModuleUse(s, "A", 0, "");
    addModuleUse(s, "TOTAL", 0, "");
    sortGlobalList(s);
    // Names come first, and within TOTAL the MAIN.PRG uses come before UTIL.PRG; the three
    // MAIN.PRG uses, added with no section, P1 and P2, come out in reverse order.
    EXPECT_EQ(globalList(), "A:UTIL.PRG TOTAL:P2(MAIN.PRG) TOTAL:P1(MAIN.PRG) TOTAL:MAIN.PRG TOTAL:UTIL.PRG");
}

TEST_F(NameListsTest, ModuleOfAUseIsTheFileNamePartCutToTwelve) {
    // The module kept is the part after the last backslash, cut to twelve characters:
    // "LONGMODULE.PRG" becomes "LONGMODULE.P".
    s.modules.ModuleTable[0] = "C:\\SRC\\LONGMODULE.PRG";
    addModuleUse(s, "A", 0, "");
    EXPECT_EQ(s.xref.GlobalNameList.head->module.view(), "LONGMODULE.P");
}

TEST_F(NameListsTest, ReleasingEmptiesTheListsAndTheCount) {
    add("A", 1);
    add("B", 2);
    addModuleUse(s, "A", 0, "");
    releaseLocalList(s);
    releaseGlobalList(s);
    EXPECT_EQ(s.xref.LocalNameList.head, nullptr);
    EXPECT_EQ(s.xref.LocalNameList.tail, nullptr);
    EXPECT_EQ(s.xref.LocalNameList.count, 0);
    EXPECT_EQ(s.xref.GlobalNameList.head, nullptr);
    // The list is still usable after being released: the next add starts a fresh list.
    releaseLocalList(s);  // releasing an empty list does nothing
    add("C", 3);
    EXPECT_EQ(localList(), "C:3");
}

TEST_F(NameListsTest, SortsALargeListWithoutDeepRecursion) {
    // 200000 records are added with falling line numbers and alternating names, so the whole list
    // has to be reordered; a sort whose recursion grows with list length could exhaust the stack
    // here.
    for (int i = 200000; i > 0; --i) add(i % 2 ? "ODD" : "EVEN", i);
    sortLocalList(s);
    int previous = 0;
    bool inOdd = false;
    for (const VariableOccurrence* r = s.xref.LocalNameList.head; r; r = r->next) {
        bool odd = r->name.view() == "ODD";
        // EVEN sorts before ODD, so there is exactly one switch, from EVEN to ODD; previous is
        // reset there, and lines must rise inside each name, for EVEN from 2 up to 200000.
        if (odd != inOdd) {
            ASSERT_TRUE(odd);
            inOdd = true;
            previous = 0;
        }
        ASSERT_GT(r->line, previous);
        previous = r->line;
    }
}

}  // namespace
}  // namespace tarvo
