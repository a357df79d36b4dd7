// Logical source lines. A dBASE statement continues on the next physical line
// when its line ends with ';'. Lines inside a TEXT block are not trimmed, so
// there a ';' followed by blanks does not continue the line.
#include "engine/source_lines.h"

#include <algorithm>
#include <string_view>

#include "config/settings.h"
#include "engine/text_routines.h"
#include "platform/program.h"
#include "run/session.h"

namespace tarvo {

namespace {

// Cut only when the piece does not fit. (Written so, the compiler copies
// with a call to memcpy; a length it knows to be below 256 it copies with a
// slow-starting string instruction, once per line.) A UTF-8 line counts
// characters, and is only ever cut between them.
void appendBounded(std::string& line, std::string_view piece, const SourceEncoding& encoding) {
    const std::size_t limit = std::size_t(MaxLineLength);
    if (encoding.utf8) {
        const std::size_t have = encoding.length(line);
        piece = piece.substr(0, encoding.prefix(piece, limit - std::min(have, limit)));
    } else if (line.size() + piece.size() > limit) {
        piece = piece.substr(0, limit - std::min(line.size(), limit));
    }
    line.append(piece);
}

}  // namespace

void ReadLogicalLine(Session& s, bool keepBlanks) {
    TextInput& source = s.line.Source;
    std::string& line = s.line.RawLine;
    const SourceEncoding& encoding = s.line.Encoding;
    line.clear();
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
            if (line.empty() && !trimmed.empty())
                s.line.StartColumn = AdvanceColumn(piece.substr(0, std::size_t(trimmed.data() - piece.data())), 1);
            piece = trimmed;
        }
        continued = !piece.empty() && piece.back() == ';';
        if (continued) {
            appendBounded(line, piece.substr(0, piece.size() - 1), encoding);
            appendBounded(line, " ", encoding);
        } else {
            appendBounded(line, piece, encoding);
        }
        if (source.atEnd()) return;
    }
}

bool SourceEnded(Session& s) {
    TextInput& source = s.line.Source;
    if (!source.atEnd()) return false;
    if (source.error() != 0) raiseFaultAt(source.error());
    return true;
}

void AdvanceLineCounter(Session& s) {
    const OptionDefaults& option = options();
    const int first = std::max<int>(option.firstLine, 1);
    const int last = option.lastLine;
    LineState& line = s.line;
    if (line.LineNumber == last || line.LineNumber < first) line.OutputEnabled = false;
    ++line.LineNumber;
    if (line.LineNumber == first && option.procedureToDisplay.length == 0) line.OutputEnabled = true;
}

}  // namespace tarvo
