// Page headings, module banners and the end-of-program line. The heading is
// the template of Setup written character by character: '\' ends a heading
// line, '&' takes the next character as an escape. Its lines go through
// writeOut and count toward the new page; while they are written no further
// page break starts, so a page length shorter than the heading cannot make
// the heading break its own page again and again.
#include "output/heading.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "config/settings.h"
#include "output/writer.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

constexpr std::string_view VersionText = "3.0";

// text, then blanks up to width characters; a longer text is written whole.
void writePadded(Session& s, std::string_view text, int width) {
    writeOut(s, text, PlainText, false);
    const std::string blanks = Spaces(int(text.size()) + 1, width);
    if (!blanks.empty()) writeOut(s, blanks, PlainText, false);
}

void lineEnd(Session& s) { writeOut(s, "", PlainText, true); }

void writeHeading(Session& s) {
    const std::string_view heading = setup().reportHeading.view();
    std::size_t i = 0;
    while (i < heading.size()) {
        const std::size_t special = std::min(heading.find_first_of("&\\", i), heading.size());
        if (special > i) writeOut(s, heading.substr(i, special - i), PlainText, false);
        if (special == heading.size()) break;
        if (heading[special] == '\\') {
            lineEnd(s);
            i = special + 1;
        } else if (special + 1 < heading.size()) {
            expandHeadingEscape(s, heading[special + 1]);
            i = special + 2;
        } else {
            writeOut(s, "&", PlainText, false);  // a '&' with nothing after it prints itself
            i = special + 1;
        }
    }
    lineEnd(s);
}

}  // namespace

std::string dateText(const DateTime& when) {
    static constexpr std::array<const char*, 12> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[32];
    const int month = std::clamp(when.month, 1, 12);
    std::snprintf(text, sizeof text, "%s %02d, %04d", Months[std::size_t(month - 1)], when.day, when.year);
    return text;
}

std::string timeText(const DateTime& when) {
    const bool afternoon = when.hour >= 12;
    char text[32];
    std::snprintf(text, sizeof text, "%2d:%02d%s", afternoon ? when.hour - 12 : when.hour, when.minute,
                  afternoon ? "pm" : "am");
    return text;
}

void expandHeadingEscape(Session& s, char letter) {
    const std::string_view entry = s.modules.currentEntry();
    switch (letter) {
    case 'P': writePadded(s, IntToText(s.output.PageNumber, 0), 5); break;
    case 'V': writeOut(s, VersionText, PlainText, false); break;
    case 'S': writePadded(s, FileNamePart(s.run.InputFileName), 13); break;
    case 'M': writePadded(s, FileNamePart(entry), 13); break;
    case 'F': writeOut(s, entry, PlainText, false); break;
    case 'D': writeOut(s, dateText(currentDateTime()), PlainText, false); break;
    case 'T': writeOut(s, timeText(currentDateTime()), PlainText, false); break;
    case '=': writePadded(s, options().procedureToDisplay.view(), 11); break;
    case '&': writeOut(s, "&", PlainText, false); break;
    case '\\': writeOut(s, "\\", PlainText, false); break;
    default: {
        const char text[2] = {'&', letter};
        writeOut(s, std::string_view(text, 2), PlainText, false);
        break;
    }
    }
}

void newPage(Session& s, bool forced) {
    OutputState& out = s.output;
    const bool eachModule = setup().formFeedEachModule != 0;
    if (forced || out.PageNumber == 0 || eachModule) {
        if (out.PageNumber > 0) writeChannel(s, "\f");  // not counted as a line
        ++out.PageNumber;
        s.run.PageLineCount = 0;
        const bool outerBreak = out.inPageBreak;
        out.inPageBreak = true;
        writeHeading(s);
        out.inPageBreak = outerBreak;
    }
    if (forced || eachModule) return;
    writeModuleBanner(s);
}

void writeModuleBanner(Session& s) {
    const std::string_view entry = s.modules.currentEntry();
    std::string banner = "---[Module ";
    banner.append(entry);
    banner.push_back(']');
    // As wide as the printer; an entry too long for that gets no dashes.
    banner.append(std::size_t(std::max(0, setup().printerWidth - int(banner.size()))), '-');
    lineEnd(s);
    writeOut(s, banner, PlainText, true);
}

std::string endOfProgramText(int errorCount) {
    if (errorCount == 0) return "[End of program -- Tarvo found no errors]";
    if (errorCount == 1) return "[End of program -- Tarvo found 1 error]";
    return "[End of program -- Tarvo found " + std::to_string(errorCount) + " errors]";
}

void endOfProgramLine(Session& s) {
    // A generated program file gets no summary.
    if (options().destination == 'F') return;
    lineEnd(s);
    writeOut(s, endOfProgramText(s.messages.ModuleErrorCount), setup().selectedColor, true);
}

}  // namespace tarvo
