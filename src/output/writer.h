// The one writer of report lines and the output channels. Every listing line,
// message, heading, banner, cross-reference and contents line is built from
// writeOut calls; texts at fixed screen positions go through writeAt.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/codepage.h"

namespace tarvo {

struct Session;

// The destination option: S screen, P printer, O one print-style file, F a
// generated program file per module.
char destination();
// The destination is the printer or a print file (O): output in pages with
// headings, and the table of contents.
bool printerStyle();

// text: up to 255 code page 437 characters; colour: an attribute byte.
void writeOut(Session& s, std::string_view text, uint8_t colour, bool endLine);
// The same for source text: bytes of a module in its code page (writeSource:
// the module being read). The screen shows it decoded (a 437 source as the
// screen's own characters); the channels get the bytes as read, or with
// --output-encoding=utf-8 the text decoded into UTF-8.
void writeSource(Session& s, std::string_view text, uint8_t colour, bool endLine);
void writeSourceIn(Session& s, Codepage page, std::string_view text, uint8_t colour, bool endLine);
void writeAt(Session& s, int column, int row, uint8_t colour, std::string_view text, bool lineEnd);
// writeAt without line end and without page stop: for the footer rows, which
// lie outside the listing window and must not raise the page-stop prompt there.
void placeText(Session& s, int column, int row, uint8_t colour, std::string_view text);
// Writes tarvo's own text to the active channel (XrefChannel while
// XrefActive); a failure stops the run. With --output-encoding=utf-8 its
// code page 437 characters go out as their Unicode glyphs in UTF-8, except
// the line ends and form feeds that lay out the output.
void writeChannel(Session& s, std::string_view text);
// An output that failed (a write, or a file that could not take its name):
// the disk or printer message, a key, and the run stops; the error number is
// kept as the exit code of a command-line run. A printer port's command that
// failed (printer) says why on the row above.
void outputFailed(Session& s, int error, bool printer = false);

// Bytes that go to the channel as they are whatever the output encoding:
// the printer's control sequences.
void writeChannelBytes(Session& s, std::string_view bytes);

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
