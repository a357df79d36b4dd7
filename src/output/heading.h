// Pages of printed and print-style output: the page break with its form feed
// and the report heading (a template from Setup with escapes for the page
// number, version, program and module names, date and time), the banner line
// that introduces each module on a continuous page, and the summary line
// that closes every module's listing with its error count.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace tarvo {

struct Session;

// Starts a page when one is due (forced, the first page of the run, or every
// module with formFeedEachModule) and, unless forced or formFeedEachModule
// is on, writes the module banner.
void newPage(Session& s, bool forced);

// Writes the text of the heading escape '&' followed by letter.
void expandHeadingEscape(Session& s, char letter);

// "Mar 07, 1990".
std::string dateText(const DateTime& when);
// " 2:05pm": a 12-hour clock on which noon is 0:00pm and midnight 0:00am.
std::string timeText(const DateTime& when);

// A blank line and "---[Module " entry "]" filled with dashes to printerWidth.
void writeModuleBanner(Session& s);

// The summary after a module's listing: a blank line and "[End of program --
// Tarvo found no errors]" (or "1 error", "N errors"). Nothing for destination F.
void endOfProgramLine(Session& s);

// The text of the summary for a module with errorCount errors.
std::string endOfProgramText(int errorCount);

}  // namespace tarvo
