// The table of contents: entries are made on the page current at each call
// and printed at the end of the run, sorted by text with a diminishing-gap
// exchange sort (equal texts are never exchanged with each other directly).
#include "modules/contents.h"

#include <string>
#include <utility>

#include "config/settings.h"
#include "engine/reserved_words.h"
#include "output/file_names.h"
#include "output/heading.h"
#include "output/writer.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// The gap halves from the count down to 1 (count 5 gives gaps 2 and 1), and each pass walks back
// by the gap, swapping while the earlier text sorts after the later one; the final gap-1 pass
// leaves the whole table in order.
void sortContents(ModuleState& m) {
    auto& table = m.ContentsTable;
    const int count = m.ContentsCount;
    int gap = count;
    while (gap > 1) {
        gap /= 2;
        for (int start = 0; start <= count - gap; ++start) {
            // Entries are numbered from 1: entry k is table[k - 1].
            for (int k = start; k > 0 && k + gap <= count &&
                                compareNames(table[std::size_t(k - 1)].text,
                                             table[std::size_t(k + gap - 1)].text) == NameAfter;
                 k -= gap)
                std::swap(table[std::size_t(k - 1)], table[std::size_t(k + gap - 1)]);
        }
    }
}

}  // namespace

void recordContents(Session& s, std::string_view text, ContentsKind kind) {
    ModuleState& m = s.modules;
    const int page = s.output.PageNumber;
    // A cross-reference adds no entry. It goes to the latest entry only when that entry was kept,
    // so one that follows an overflow does not land on the 200th entry.
    if (kind == ContentsKind::CrossReference) {
        if (m.ContentsCount > 0 && !m.ContentsDropped)
            m.ContentsTable[std::size_t(m.ContentsCount - 1)].xrefPage = page;
        return;
    }
    // The flag is recomputed on every add, so it always tells whether the most recent Section or
    // Global call was dropped.
    m.ContentsDropped = m.ContentsCount >= MaxContents;
    if (m.ContentsDropped) return;
    ContentsEntry& entry = m.ContentsTable[std::size_t(m.ContentsCount++)];
    // The cut counts characters of the line's encoding, so a multi-byte character is never split;
    // the encoding's page is kept so writeContents can write the text back in it.
    entry.text = text.substr(0, s.line.Encoding.prefix(text, ContentsTextLength));
    entry.page = s.line.Encoding.page;
    entry.listingPage = page;
    entry.xrefPage = 0;
}

void writeContents(Session& s) {
    ModuleState& m = s.modules;
    if (s.run.SingleOutput) openListing(s, options().outputFileName.view(), false);
    else openListing(s, derivedFileName(m.entry(1), "TOC"), true);
    // Sorting happens in place at write time, so the table's order is lost after this.
    sortContents(m);
    newPage(s, true);

    const std::string indent(36, ' ');
    writeOut(s, indent + "CONTENTS", PlainText, true);
    writeOut(s, indent + "--------", PlainText, true);
    writeOut(s, "", PlainText, true);
    writeOut(s, "                                              Source        Local", PlainText, true);
    writeOut(s, "Module                                        Listing     Cross-Ref", PlainText, true);
    writeOut(s, "------                                        -------     ---------", PlainText, true);
    for (int n = 0; n < m.ContentsCount; ++n) {
        const ContentsEntry& entry = m.ContentsTable[std::size_t(n)];
        writeSourceIn(s, entry.page, entry.text, PlainText, false);
        // Pads the name to 47 displayed characters before the listing page; "MAIN.PRG" has 8
        // characters and gets 39 blanks.
        std::string line(47 - characterCount(entry.page, entry.text), ' ');
        line += IntToText(entry.listingPage, 4);
        line.append(10, ' ');
        line += IntToText(entry.xrefPage, 4);
        writeOut(s, line, PlainText, true);
    }
    closeListing(s);
}

}  // namespace tarvo
