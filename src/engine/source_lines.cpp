// Logical source lines. A dBASE statement continues on the next physical line
// when its line ends with ';'. Lines inside a TEXT block are not trimmed, so
// there a ';' followed by blanks does not continue the line.
#include "engine/source_lines.h"

#include <algorithm>
#include <string_view>

#include "config/settings.h"
#include "engine/classify.h"
#include "engine/comment_scan.h"
#include "engine/engine_state.h"
#include "engine/lexicon.h"
#include "platform/program.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// One physical line as it stands.
void readRawLine(EngineState& s) {
    // Serves the C code of a dump block: no trimming and no joining on ';'. At the end of input
    // RawLine stays empty, and a read error raises a fault.
    TextInput& source = s.line.Source;
    s.line.RawLine.clear();
    std::string_view piece;
    if (source.readLine(piece)) {
        appendWithinLine(s.line.RawLine, piece, s.line.Encoding);
    } else if (source.error() != 0) {
        raiseFaultAt(source.error());
    }
}

}  // namespace

void ReadSourceLine(EngineState& s) {
    LineState& line = s.line;
    line.CommentsMasked = false;
    line.MaybeSeparators = false;
    line.IsDirective = false;
    // Text lines are checked first, so they never go through comment scanning, even under a
    // scanning lexicon.
    if (InTextBlock(s)) {
        if (s.flow.TextBlock == TextForm::Dump)
            readRawLine(s);
        else
            ReadLogicalLine(s, true);
    } else if (s.reading.lexicon->scansComments) {
        // Skips the copy into WorkLine below.
        ReadScannedLine(s);
        return;
    } else {
        ReadLogicalLine(s, false);
    }
    line.WorkLine = line.RawLine;
}

void ReadLogicalLine(EngineState& s, bool keepBlanks) {
    TextInput& source = s.line.Source;
    std::string& line = s.line.RawLine;
    const SourceEncoding& encoding = s.line.Encoding;
    line.clear();
    // The number of the logical line's first physical line.
    s.line.StartLine = source.linesRead() + 1;
    s.line.StartColumn = 1;
    bool continued = true;
    while (continued) {
        std::string_view piece;
        if (!source.readLine(piece)) {
            if (source.error() != 0) raiseFaultAt(source.error());
            return;
        }
        if (!keepBlanks) {
            const std::string_view trimmed = Trim(piece);
            // Only while nothing has been gathered, so continuation lines never move the start
            // column.
            if (line.empty() && !trimmed.empty())
                s.line.StartColumn = AdvanceColumn(piece.substr(0, std::size_t(trimmed.data() - piece.data())), 1);
            piece = trimmed;
        }
        // Trimming comes first: "? a ;" followed by "+ b" gives "? a  + b". Without trimming, a
        // ';' followed by blanks does not continue the line.
        continued = !piece.empty() && piece.back() == ';';
        if (continued) {
            appendWithinLine(line, piece.substr(0, piece.size() - 1), encoding);
            appendWithinLine(line, " ", encoding);
        } else {
            appendWithinLine(line, piece, encoding);
        }
        // A ';' on the last line of the file still ends the logical line.
        if (source.atEnd()) return;
    }
}

bool SourceEnded(EngineState& s) {
    TextInput& source = s.line.Source;
    if (!source.atEnd()) return false;
    if (source.error() != 0) raiseFaultAt(source.error());
    return true;
}

void AdvanceLineCounter(EngineState& s) {
    const OptionDefaults& option = options();
    const int first = std::max<int>(option.firstLine, 1);
    const int last = option.lastLine;
    LineState& line = s.line;
    if (line.LineNumber == last || line.LineNumber < first) line.OutputEnabled = false;
    ++line.LineNumber;
    if (line.LineNumber == first && option.procedureToDisplay.length == 0) line.OutputEnabled = true;
}

}  // namespace tarvo
