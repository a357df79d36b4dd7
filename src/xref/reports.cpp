// Cross-reference report layout. Local lines: the name with a colon in a
// 13-column field, then 6-column entries per line number ('=' before the
// number of an assigning line), wrapped at ListingWidth under a 13-blank
// indent. Global lines: the name in a 19-column field, then MODULE or
// SECTION(MODULE) entries, wrapped under a 19-blank indent.
#include "xref/reports.h"

#include <string>

#include "config/settings.h"
#include "engine/reserved_words.h"
#include "modules/contents.h"
#include "output/file_names.h"
#include "output/heading.h"
#include "output/writer.h"
#include "run/session.h"
#include "text/text_routines.h"
#include "xref/name_lists.h"

namespace tarvo {

namespace {

// The report title is cut to this many characters by the line's encoding, so a multi-byte name is
// not split inside a character.
constexpr std::size_t TitleLength = 12;

// Ends the current output line by writing empty text with the line-ending flag set.
// writeGlobalGroups passes the source colour, and the other callers take PlainText.
void endLine(Session& s, uint8_t colour = PlainText) { writeOut(s, "", colour, true); }

// One line-number entry, six columns while numbers have at most four digits.
void writeLineEntry(Session& s, const VariableOccurrence& record) {
    std::string digits = std::to_string(record.line);
    int width = record.assigned ? 4 : 5;
    std::string entry(digits.size() < std::size_t(width) ? width - digits.size() : 0, ' ');
    if (record.assigned) entry += '=';
    entry += digits;
    entry += ' ';
    writeOut(s, entry, record.assigned ? setup().lineNumberColor : setup().sourceLineColor, false);
}

// Walks the sorted list one name group at a time. A group is the run of records with the same
// name. Output stops between records once RunState becomes 'Q'.
void writeLocalGroups(Session& s) {
    const uint8_t text = setup().sourceLineColor;
    const VariableOccurrence* record = s.xref.LocalNameList.head;
    while (record && s.run.RunState != 'Q') {
        const VariableOccurrence* first = record;
        // With the modules option, each name group adds one global use, taken from the group's
        // first record: its name, case mask and section.
        if (options().modules) addModuleUse(s, first->name.view(), first->caseMask, first->section.view());
        std::string shown = applyCaseMask(first->caseMask, first->name.view());
        endLine(s);
        writeSource(s, shown, text, false);
        writeOut(s, ":", text, false);
        // Pads the name and its colon out to the 13-column field.
        writeOut(s, Spaces(int(s.line.Encoding.length(shown)) + 1, 12), text, false);
        // Each new line number adds 6 to column, so the first entry brings it to 18. With
        // ListingWidth 80, the twelfth entry would reach 84 and goes to a new line instead. Eleven
        // entries fit on each line, and wrapped lines fit eleven too, counting from 17.
        int column = 12;
        int lastLine = 0;
        for (; record && record->name.view() == first->name.view() && s.run.RunState != 'Q';
             record = record->next) {
            // Records of one line sit together after the sort, so each line number is written
            // once. The first record of the run decides whether it shows '='.
            if (record->line != lastLine) {
                column += 6;
                if (column > s.layout.ListingWidth) {
                    column = 17;
                    endLine(s);
                    writeOut(s, Spaces(1, 13), text, false);
                }
                writeLineEntry(s, *record);
            }
            lastLine = record->line;
        }
    }
}

// Writes one output line per name, then one entry per module use in sorted order, wrapping under a
// 19-blank indent.
void writeGlobalGroups(Session& s) {
    const uint8_t text = setup().sourceLineColor;
    const ModuleUse* record = s.xref.GlobalNameList.head;
    while (record && s.run.RunState != 'Q') {
        const ModuleUse* first = record;
        endLine(s, text);
        std::string shown = applyCaseMask(first->caseMask, first->name.view());
        writeSourceIn(s, first->page, shown, text, false);
        writeOut(s, ":", text, false);
        // Pads the name, written in its module's code page, and the colon out to the 19-column
        // field.
        writeOut(s, Spaces(int(characterCount(first->page, shown)), 17), text, false);
        int column = 19;
        for (; record && record->name.view() == first->name.view() && s.run.RunState != 'Q';
             record = record->next) {
            std::string_view module = record->module.view();
            std::string_view section = record->section.view();
            const int sectionWidth = int(characterCount(record->page, section));
            // Module "MAIN" with section "INIT" gives width 4 + 4 + 2 = 10 for the parentheses,
            // and column grows by 11 counting the trailing space.
            int width = int(module.size()) + (section.empty() ? 0 : sectionWidth + 2);
            column += width + 1;
            if (column >= s.layout.ListingWidth - 1) {
                column = width + 21;
                endLine(s);
                writeOut(s, Spaces(1, 19), text, false);
            }
            std::string entry;
            if (section.empty()) {
                entry.append(module).append(" ");
            } else {
                // The section is written in the record's code page, ahead of the "(MODULE) " text.
                writeSourceIn(s, record->page, section, text, false);
                entry.append("(").append(module).append(") ");
            }
            writeOut(s, entry, text, false);
        }
    }
}

}  // namespace

void writeLocalXref(Session& s, std::string_view title) {
    const OptionDefaults& o = options();
    const uint8_t text = setup().sourceLineColor;
    title = title.substr(0, s.line.Encoding.prefix(title, TitleLength));
    s.observers.sectionXref(s);
    // XrefActive stays set while the report is written and is cleared at the end.
    if (!s.run.SingleOutput) s.output.XrefActive = true;
    // In printer style, a report that would start within five lines of the page's end begins on a
    // new page.
    if (printerStyle() && s.run.PageLineCount >= setup().printerPageLines - 5) newPage(s, true);
    if (printerStyle() && o.modules) recordContents(s, s.modules.ModuleName, ContentsKind::CrossReference);

    endLine(s);
    writeOut(s, "VARIABLES CROSS-REFERENCE FOR ", text, false);
    writeSource(s, title, text, true);
    endLine(s);
    writeOut(s, "Variable     Line number in file", text, true);
    writeOut(s, "--------     -------------------", text, false);
    writeLocalGroups(s);
    endLine(s);
    endLine(s);
    s.output.XrefActive = false;
}

void writeGlobalXref(Session& s) {
    const uint8_t text = setup().sourceLineColor;
    ModuleState& m = s.modules;
    // The "[Creating Global Cross-Reference]" notice shows at the cursor while the list is sorted.
    // The row is then cleared from column 1.
    if (s.run.SingleOutput) openListing(s, options().outputFileName.view(), false);
    else openListing(s, derivedFileName(m.entry(1), "GBL"), true);
    // The headings of this report and of the contents name the main module.
    m.ModuleIndex = 1;

    Screen& screen = s.screen;
    writeAt(s, screen.whereX(), screen.whereY(), setup().errorColor, "[Creating Global Cross-Reference]",
            false);
    sortGlobalList(s);
    screen.gotoXY(1, screen.whereY());
    screen.clearToEndOfRow();

    newPage(s, true);
    // After the page break, so the entry names the page the report starts on.
    if (printerStyle()) recordContents(s, "-Global Cross-Ref-", ContentsKind::Global);
    writeOut(s, "GLOBAL VARIABLES CROSS-REFERENCE FOR " + std::string(FileNamePart(s.run.InputFileName)),
             text, true);
    endLine(s);
    writeOut(s, "Variable occurs in Modules", text, true);
    writeOut(s, "--------           -------", text, false);
    writeGlobalGroups(s);
    endLine(s);
    closeListing(s);
}

}  // namespace tarvo
