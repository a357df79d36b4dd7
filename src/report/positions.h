// Where the statements of the module being read stand in its file. The line
// loop counts logical lines (continued lines joined, and with the setting
// for it one more per continuation it writes); editors and CI count physical
// lines and columns. This keeps, per module, the position of the current
// statement, the positions of the statements that opened the structures
// still open, and how logical line numbers map to physical ones (a short
// list of the places where the two drift apart).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/flow_state.h"
#include "report/findings.h"

namespace tarvo {

struct Session;

class SourcePositions {
public:
    void startModule();
    // After the line is classified: its position, and its own when it opens a structure.
    void lineClassified(const Session& s);

    SourcePosition statement() const { return statement_; }
    // The position of the line being classified, from the session alone.
    static SourcePosition currentStatement(const Session& s);
    // The statement that opened BlockStack entry n, and its text.
    SourcePosition opener(int entry) const;
    std::string_view openerText(int entry) const;
    // The physical line of a logical line number of this module.
    int physicalLine(int logicalLine) const;
    // The last line of the module read so far, at column 1.
    static SourcePosition lastLineRead(const Session& s);

private:
    struct Opener {
        SourcePosition at;
        std::string text;
    };
    SourcePosition statement_;
    std::array<Opener, MaxOpenBlocks + 1> openers_;
    // (logical line, physical - logical from that line on), in line order.
    std::vector<std::pair<int, int>> drift_;
};

}  // namespace tarvo
