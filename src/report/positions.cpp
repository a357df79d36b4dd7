// Statement positions (see positions.h).
#include "report/positions.h"

#include <algorithm>

#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

// A new module starts with no statement position and an empty drift list, so its drift entries
// begin again from its own first line.
void SourcePositions::startModule() {
    statement_ = {};
    drift_.clear();
}

SourcePosition SourcePositions::currentStatement(const Session& s) {
    const LineState& line = s.line;
    // The first word's column: what stands before it in the line (blanks of
    // a text line) counts from where the line's first character stands.
    const std::size_t before = line.WordCount >= 1 ? std::size_t(line.WordStart[1] - 1) : 0;
    const std::string_view work = line.WorkLine;
    // The column is found by advancing from the line's StartColumn over the text before the first
    // word. For example, WordStart[1] = 5 advances over 4 characters. The cut to the work line's
    // length keeps substr inside the string.
    return {line.StartLine, AdvanceColumn(work.substr(0, std::min(before, work.size())), line.StartColumn)};
}

void SourcePositions::lineClassified(const Session& s) {
    const LineState& line = s.line;
    statement_ = currentStatement(s);

    const int drift = line.StartLine - line.LineNumber;
    if (drift_.empty() || drift_.back().second != drift) drift_.emplace_back(line.LineNumber, drift);

    const FlowState& flow = s.flow;
    const int top = flow.Top;
    // A line opens a structure when the top BlockStack entry records this logical line as its
    // OpenLine. Its position and raw text are kept under that level for a later left-open finding.
    if (top >= 1 && top <= MaxOpenBlocks && flow.BlockStack[std::size_t(top)].OpenLine == line.LineNumber) {
        Opener& opener = openers_[std::size_t(top)];
        opener.at = statement_;
        opener.text.assign(line.RawLine);
    }
}

SourcePosition SourcePositions::opener(int entry) const {
    return entry >= 1 && entry <= MaxOpenBlocks ? openers_[std::size_t(entry)].at : SourcePosition{};
}

std::string_view SourcePositions::openerText(int entry) const {
    return entry >= 1 && entry <= MaxOpenBlocks ? std::string_view(openers_[std::size_t(entry)].text)
                                                : std::string_view();
}

int SourcePositions::physicalLine(int logicalLine) const {
    // upper_bound finds the first change after logicalLine, and the entry before it holds the
    // drift in effect. With {(1,0),(10,2)}, logical 15 gives 17 and logical 5 gives 5. A line
    // before the first entry stays unchanged.
    const auto after = std::upper_bound(drift_.begin(), drift_.end(), logicalLine,
                                        [](int n, const std::pair<int, int>& d) { return n < d.first; });
    return after == drift_.begin() ? logicalLine : logicalLine + std::prev(after)->second;
}

SourcePosition SourcePositions::lastLineRead(const Session& s) {
    return {std::max(1, s.line.Source.linesRead()), 1};
}

}  // namespace tarvo
