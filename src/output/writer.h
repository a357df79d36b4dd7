// The one writer of report lines and the output channels. Every listing line,
// message, heading, banner, cross-reference and contents line is built from
// writeOut calls; texts at fixed screen positions go through writeAt.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo {

struct Session;

// text: up to 255 code page 437 characters; colour: an attribute byte.
void writeOut(Session& s, std::string_view text, uint8_t colour, bool endLine);
void writeAt(Session& s, int column, int row, uint8_t colour, std::string_view text, bool lineEnd);
// writeAt without line end and without page stop: for the footer rows, which
// lie outside the listing window and must not raise the page-stop prompt there.
void placeText(Session& s, int column, int row, uint8_t colour, std::string_view text);
// Writes to the active channel (XrefChannel while XrefActive); a failure stops the run.
void writeChannel(Session& s, std::string_view text);

void pageStopPrompt(Session& s);
void abortPrompt(Session& s);
// Waits for one key at a prompt: its code, or 256 + the scan code of an
// extended key (read whole, so its second half is not taken for another key).
int readPromptKey(Session& s);

void openListing(Session& s, std::string_view name, bool fresh);
void closeListing(Session& s);
void openXref(Session& s, std::string_view name);
void closeXref(Session& s);
void finishPrinter(Session& s);
// The end of a run's printing: every printer port's job is closed, and a
// printer command that failed is a failed write (the printer is not ready).
void endPrinterJobs(Session& s);
bool printerReady(int printerNumber);

}  // namespace tarvo
