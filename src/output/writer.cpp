// The one writer of report lines, the two output channels and the prompts
// that belong to output. writeOut sends text to the screen (destination S)
// or to the active channel, counts ended lines, stops full screens, breaks
// printed pages, watches for Esc, and turns a failed channel write into one
// message and an orderly stop of the run (RunState 'Q'), after which every
// channel write is skipped.
#include "output/writer.h"

#include <cerrno>
#include <string>

#include "config/settings.h"
#include "output/heading.h"
#include "output/run_files.h"
#include "platform/cp437.h"
#include "platform/device_names.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/signals.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// Reads a waiting key, if any (other keys are discarded); true for Esc.
bool escWaiting(Session& s) {
    return s.keyboard.keyPressed() && readPromptKey(s) == KeyEsc;
}

// Ctrl-C in command-line mode stops the run as Q at a prompt would.
void noteInterrupt(Session& s) {
    if (interruptRequested()) s.run.RunState = 'Q';
}

bool screenFull(const Session& s) {
    return destination() == 'S' && !s.run.NonStop && s.run.PageLineCount >= setup().screenLines - 3;
}

// The "Con" or "Lpt" device of the destination, else the given file name.
std::string channelTarget(std::string_view name) {
    switch (destination()) {
        case 'S':
            return "Con";
        case 'P':
            return std::string("Lpt") + setup().printerPort;
        default:
            return std::string(name);
    }
}

// Opens a channel; false when it stays closed: a stopped run opens no more
// outputs, and one that would go over a source of the run stops it instead.
// A file goes to its staged file (run_files.h). A file that cannot be opened
// ends the program through the fatal error report.
// target: where the name leads (outputTarget), resolved by the caller.
bool openChannel(Session& s, TextOutput& channel, std::string_view name, const OutputTarget& target, bool fresh) {
    if (s.run.RunState == 'Q') return false;
    channel.setConsoleSink([&screen = s.screen](std::string_view text) { screen.write(text); });
    channel.setPrinterJobs(&s.output.printerJobs);
    // A device (the console, a printer port, Nul, Aux) is opened as it is and
    // takes no mode; a staged file is continued, as it holds what comes before.
    OutputFile file{OutputFile::Kind::Device, std::string(name), 0};
    if (!isDeviceName(name)) file = openOutputFile(s, name, target, fresh);
    if (file.kind == OutputFile::Kind::Refused) return false;
    if (file.kind == OutputFile::Kind::Failed) TARVO_FAULT(file.error);
    const bool staged = file.kind == OutputFile::Kind::Staged;
    if (const int error = channel.open(file.path, staged ? TextOutput::Mode::Append : TextOutput::Mode::Fresh))
        TARVO_FAULT(error);
    return true;
}

// Buffered output meets a full disk or a missing printer at the latest when
// the channel is closed, so a failed close is a failed write. After a quit the
// failure no longer matters: the run has stopped already.
void closeChannel(Session& s, TextOutput& channel) {
    const bool printer = channel.printerPort() != 0;
    const int error = channel.close();
    if (error != 0 && s.run.RunState != 'Q') outputFailed(s, error, printer);
}

// Asks the user a one-key question on the current row in colour and clears
// the row again; returns the key upper-cased.
int askOnRow(Session& s, uint8_t colour, std::string_view question) {
    Screen& screen = s.screen;
    const uint8_t remembered = screen.textAttr();
    screen.setTextAttr(colour);
    screen.write(question);
    const int key = readPromptKey(s);
    screen.gotoXY(1, screen.whereY());
    screen.clearToEndOfRow();
    screen.setTextAttr(remembered);
    return key < 256 ? upperChar(char(key)) : key;
}

// What the bytes of a report text are: tarvo's own code page 437 text, or
// source text in the code page it points to.
using SourcePage = const Codepage*;

// What every channel write comes down to (small, so that the writers keep it
// inline; the conversions below stay out of line for the same reason).
void sendBytes(Session& s, std::string_view bytes) {
    if (s.run.RunState == 'Q') return;
    // A cross-reference that shares the listing's file has no channel of its own.
    TextOutput& channel = s.output.XrefActive && s.output.XrefChannel.isOpen() ? s.output.XrefChannel
                                                                              : s.output.ListingChannel;
    if (const int error = channel.write(bytes); error != 0) outputFailed(s, error, channel.printerPort() != 0);
}

// The line ends and form feeds that lay out a channel's text.
bool isLayoutByte(char c) { return c == '\r' || c == '\n' || c == '\f'; }

[[gnu::noinline]] void writeOwnTextAsUtf8(Session& s, std::string_view text) {
    std::string& encoded = s.output.encoded;
    encoded.clear();
    for (const char& c : text)
        encoded += isLayoutByte(c) ? std::string_view(&c, 1) : cp437Utf8(uint8_t(c));
    sendBytes(s, encoded);
}

// Source text of a page other than 437, which the screen's own cells cannot show.
[[gnu::noinline]] void showDecoded(Session& s, std::string_view text, uint8_t colour, Codepage page) {
    std::u32string& decoded = s.output.decoded;
    decoded.clear();
    decodeText(page, text, decoded);
    s.screen.writeDecoded(decoded, colour);
}

[[gnu::noinline]] void writeSourceAsUtf8(Session& s, std::string_view text, Codepage page) {
    std::string& encoded = s.output.encoded;
    encoded.clear();
    appendTextAsUtf8(page, text, encoded);
    sendBytes(s, encoded);
}

// Inlined into each of the three writers, so that writeOut, called for every
// piece of every report line, is what it would be without source text.
[[gnu::always_inline]] inline void writeReport(Session& s, std::string_view text, uint8_t colour, bool endLine,
                                               SourcePage source) {
    if (!s.line.OutputEnabled) {
        if (escWaiting(s)) pageStopPrompt(s);
        return;
    }
    if (destination() == 'S') {
        Screen& screen = s.screen;
        if (source && *source != Codepage::Cp437)
            showDecoded(s, text, colour, *source);
        else
            screen.writeInColour(text, colour);
        if (endLine) {
            screen.lineEnd();
            ++s.run.PageLineCount;
            noteInterrupt(s);
            if (escWaiting(s)) pageStopPrompt(s);
        }
        if (screenFull(s)) pageStopPrompt(s);
        return;
    }
    // Channels carry characters only; the colour matters on the screen alone.
    if (!s.output.utf8Output)
        sendBytes(s, text);  // the classic bytes, source text as read
    else if (source)
        writeSourceAsUtf8(s, text, *source);
    else
        writeOwnTextAsUtf8(s, text);
    if (!endLine) return;
    ++s.run.PageLineCount;
    noteInterrupt(s);
    if (escWaiting(s)) abortPrompt(s);
    if (printerStyle()) {
        // The left margin goes at the end of each line, before its CR LF.
        static const std::string margin(255, ' ');
        writeChannel(s, std::string_view(margin).substr(0, uint8_t(setup().leftMargin)));
        // The heading of the new page is written through writeOut too; while
        // it is written no further page break starts, whatever printerPageLines says.
        if (s.run.PageLineCount >= setup().printerPageLines && !s.output.inPageBreak) {
            s.output.inPageBreak = true;
            newPage(s, true);
            s.output.inPageBreak = false;
        }
    }
    writeChannel(s, "\r\n");
}

}  // namespace

char destination() {
    return options().destination;
}

bool printerStyle() {
    return destination() == 'P' || destination() == 'O';
}

void outputFailed(Session& s, int error, bool printer) {
    // A write that a stop broke off is no failure: the run just stops.
    if (error == EINTR && stopRequested()) {
        s.run.RunState = 'Q';
        return;
    }
    Screen& screen = s.screen;
    s.output.writeError = error;
    writeAt(s, screen.whereX(), screen.whereY(), PlainText, "", true);
    if (const std::string why = printer ? s.output.printerJobs.complaint(ScreenColumns - 1) : ""; !why.empty())
        writeAt(s, 1, screen.whereY(), setup().errorColor, why, true);
    if (destination() == 'F' || destination() == 'O')
        writeAt(s, 1, screen.whereY(), setup().errorColor,
                "DISK ERROR (MAY BE FULL)--Press any key", false);
    else if (destination() == 'P')
        writeAt(s, 1, screen.whereY(), setup().errorColor, "PRINTER NOT READY--Press any key",
                false);
    readPromptKey(s);
    s.run.RunState = 'Q';
}

int readPromptKey(Session& s) {
    const int key = s.keyboard.readKey();
    return key == 0 ? 256 + s.keyboard.readKey() : key;
}

void writeOut(Session& s, std::string_view text, uint8_t colour, bool endLine) {
    writeReport(s, text, colour, endLine, nullptr);
}

void writeSource(Session& s, std::string_view text, uint8_t colour, bool endLine) {
    writeReport(s, text, colour, endLine, &s.line.Encoding.page);
}

void writeSourceIn(Session& s, Codepage page, std::string_view text, uint8_t colour, bool endLine) {
    writeReport(s, text, colour, endLine, &page);
}

void placeText(Session& s, int column, int row, uint8_t colour, std::string_view text) {
    Screen& screen = s.screen;
    const uint8_t remembered = screen.textAttr();
    screen.setTextAttr(colour);
    screen.gotoXY(column, row);
    screen.write(text);
    screen.setTextAttr(remembered);
}

void writeAt(Session& s, int column, int row, uint8_t colour, std::string_view text, bool lineEnd) {
    placeText(s, column, row, colour, text);
    if (lineEnd) {
        s.screen.lineEnd();
        noteInterrupt(s);  // the banners of a pass over modules that write nothing else
    }
    if (screenFull(s)) pageStopPrompt(s);
}

void writeChannel(Session& s, std::string_view text) {
    if (s.output.utf8Output)
        writeOwnTextAsUtf8(s, text);
    else
        sendBytes(s, text);
}

void writeChannelBytes(Session& s, std::string_view bytes) { sendBytes(s, bytes); }

void pageStopPrompt(Session& s) {
    if (s.run.CommandLineMode || destination() != 'S') return;
    s.run.PageLineCount = 0;
    const int key =
        askOnRow(s, setup().selectedColor,
                 s.run.NonStop ? "Q to quit, N for page-stops, any other key to continue."
                               : "Q to quit, N for non-stop, any other key to continue.");
    if (key == 'Q' || key == KeyEsc)
        s.run.RunState = 'Q';
    else if (key == 'N')
        s.run.NonStop = !s.run.NonStop;
}

void abortPrompt(Session& s) {
    const int key = askOnRow(s, setup().errorColor, "Abort processing? ");
    if (key == 'Y' || key == 'Q') s.run.RunState = 'Q';
}

void openListing(Session& s, std::string_view name, bool fresh) {
    const std::string channelName = channelTarget(name);
    const OutputTarget target = outputTarget(channelName);
    const bool opened = openChannel(s, s.output.ListingChannel, channelName, target, fresh);
    s.output.listingName = opened ? channelName : "";
    s.output.listingPath = opened ? target.path : "";
}

void closeListing(Session& s) {
    closeChannel(s, s.output.ListingChannel);
}

void openXref(Session& s, std::string_view name) {
    s.output.xrefName.clear();
    if (s.run.SingleOutput) return;
    const std::string channelName = channelTarget(name);
    const OutputTarget target = outputTarget(channelName);
    // Named like the listing (both extensions alike): the cross-references go
    // into the listing's file, as they do into a single output file.
    if (s.output.ListingChannel.isOpen() && samePath(target.path, s.output.listingPath)) return;
    if (openChannel(s, s.output.XrefChannel, channelName, target, true)) s.output.xrefName = channelName;
}

void closeXref(Session& s) {
    if (s.output.XrefChannel.isOpen()) closeChannel(s, s.output.XrefChannel);
}

void finishPrinter(Session& s) {
    if (!s.run.SingleOutput) return;
    openListing(s, options().outputFileName.view(), false);
    const bool ready = printerReady(s.run.printerNumber);
    if (setup().formFeedEachModule && ready) writeChannel(s, "\f");
    if (ready) writeChannelBytes(s, setup().printerResetSequence.view());
    closeListing(s);
}

void endPrinterJobs(Session& s) {
    // After Ctrl-C a command is not waited for: the stop ends it
    // (stoppable_io.h). The run is stopped then, the printer has not failed.
    const int error = s.output.printerJobs.closeAll();
    noteInterrupt(s);
    if (error != 0 && s.run.RunState != 'Q') outputFailed(s, error, true);
}

bool printerReady(int printerNumber) {
    return printerStatus(printerNumber) == PrinterReady;
}

}  // namespace tarvo
