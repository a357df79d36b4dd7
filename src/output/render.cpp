// The listing form of one source line: line number, flow diagram and text.
// An opening statement is drawn with the margin that stood before it and its
// opening corner; its body lines carry one more level character; a branch
// (ELSE, CASE, OTHERWISE) is drawn at the enclosing level with a branch
// corner; a closing statement after its level was removed, with its closing
// corner. The three parts show on the screen in their own colours.
#include "output/render.h"

#include <algorithm>
#include <charconv>

#include "config/settings.h"
#include "engine/block_stack.h"
#include "engine/classify.h"
#include "engine/lexicon.h"
#include "output/writer.h"
#include "run/session.h"

namespace tarvo {

namespace {

bool graphicMode() { return setup().graphicDiagrams != 0; }

// The margin is drawn into OutputState::Margin first, whose capacity covers
// the longest one, so drawing allocates nothing.
void drawText(Session& s, std::string_view text) { s.output.Margin.append(text); }
void drawRepeated(Session& s, char c, int n) {
    if (n > 0) s.output.Margin.append(std::size_t(n), c);
}
void drawChar(Session& s, char c) { s.output.Margin.push_back(c); }

// The first count characters of the source text, so that a cut listing line
// is ListingWidth - 1 characters wide.
void writeTruncated(Session& s) {
    const std::string_view text = s.line.RawLine;
    const SourceEncoding& encoding = s.line.Encoding;
    const int length = int(encoding.length(text));
    const int count = s.layout.ListingWidth - (OutputLineLength(s) - length) - 1;
    writeSource(s, text.substr(0, encoding.prefix(text, std::size_t(std::clamp(count, 0, length)))),
                setup().sourceLineColor, false);
}

// A line inside TEXT ... ENDTEXT: written as read, without margin or corner.
void renderTextLine(Session& s) {
    const std::string_view text = s.line.RawLine;
    if (OutputLineLength(s) <= s.layout.ListingWidth - 2)
        writeSource(s, text, setup().sourceLineColor, false);
    else if (setup().truncateLongLines)
        writeTruncated(s);
    else
        splitLongLine(s, 0, text, true);
}

// Whether the statement text must be cut or broken. A generated Clipper
// program may have lines of up to 255 characters whatever the file width.
bool tooLong(const Session& s) {
    const int length = OutputLineLength(s);
    const bool clipper = setup().clipperDialect != 0;
    if (clipper && length > 255) return true;
    if (clipper && options().destination == 'F') return false;
    return length > s.layout.ListingWidth - 2;
}

void renderStatementText(Session& s) {
    if (!tooLong(s))
        writeSource(s, s.line.RawLine, setup().sourceLineColor, false);
    else if (setup().truncateLongLines)
        writeTruncated(s);
    else
        splitLongLine(s, int(s.flow.DiagramPrefix.size()), s.line.RawLine);
}

}  // namespace

char cornerFor(LineKind kind) {
    switch (kind) {
    case LineKind::If:
    case LineKind::PrintJob:
    case LineKind::Sequence:
    case LineKind::Try:
    case LineKind::With:
    case LineKind::Class: return char(218);  // ┌
    case LineKind::DoWhile:
    case LineKind::Scan: return char(214);  // ╓
    case LineKind::DoCase:
    case LineKind::Switch: return char(213);  // ╒
    case LineKind::For: return char(201);  // ╔
    case LineKind::EndIf:
    case LineKind::EndPrintJob:
    case LineKind::EndBlock: return char(192);  // └
    case LineKind::EndDo:
    case LineKind::EndScan: return char(211);  // ╙
    case LineKind::Next: return char(200);  // ╚
    case LineKind::EndCase:
    case LineKind::EndSwitch: return char(212);  // ╘
    case LineKind::CaseClause: return char(198);  // ╞
    case LineKind::Else: return char(195);  // ├
    default: return ' ';
    }
}

void writeLineNumber(Session& s) {
    // Right-aligned in four characters; a longer number shows its first four digits.
    char digits[16];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), s.line.LineNumber);
    const int length = error == std::errc() ? int(end - digits) : 0;
    char field[5] = {' ', ' ', ' ', ' ', ' '};
    const int shown = std::min(length, 4);
    std::copy_n(digits, shown, field + (4 - shown));
    writeOut(s, std::string_view(field, sizeof field), setup().lineNumberColor, false);
}

void drawPrefix(Session& s) {
    FlowState& flow = s.flow;
    const LineKind kind = flow.LineFlags;
    const char corner = graphicMode() ? cornerFor(kind) : ' ';
    if (options().errorsOnly) return;
    const std::string* prefix = &flow.DiagramPrefix;
    if (isOpener(kind))
        prefix = &flow.LinePrefix;
    else if (flow.BlockKind == LineKind::CaseClause || kind == LineKind::Else)
        prefix = &flow.ClausePrefix;
    drawText(s, *prefix);
    if (flow.BlockKind == LineKind::CaseClause) flow.BlockKind = LineKind::None;
    if (!flow.NoDiagramGap && LineShown(s) && options().diagramming) drawChar(s, corner);
}

void drawLoopArrow(Session& s, bool isLoop) {
    FlowState& flow = s.flow;
    const bool diagramming = options().diagramming != 0;
    // The loop's column in the margin that shows the structures' letters:
    // the symbol column, or DiagramPrefix itself in text diagrams.
    const bool columns = graphicMode() || !diagramming;
    const std::string_view searched = columns ? flow.SymbolColumn : flow.DiagramPrefix;
    const Lexicon& lexicon = *s.reading.lexicon;
    const std::span<const LineKind> targets = isLoop ? lexicon.loopTargets : lexicon.exitTargets;
    // The innermost loop whose level still stands in the margin.
    std::size_t found = std::string_view::npos;
    for (int entry = InnermostOf(flow, targets); entry != 0; entry = InnermostOf(flow, targets, entry - 1)) {
        const std::size_t start = SegmentStart(flow, entry, columns);
        if (start < searched.size()) {
            found = start;
            break;
        }
    }
    if (found == std::string_view::npos) {
        flow.BlockError = true;
        drawPrefix(s);
        return;
    }
    if (!diagramming) {
        drawPrefix(s);
        return;
    }
    // The arrow stands in the loop's own column; its shaft runs through the
    // inner levels and the corner column up to the statement text.
    const std::string_view prefix = flow.DiagramPrefix;
    const std::size_t column = std::min(found, prefix.size());
    drawText(s, prefix.substr(0, column));
    const auto& chars = s.run.DiagramChars;
    drawChar(s, isLoop ? chars[UpArrow] : chars[DownArrow]);
    drawRepeated(s, chars[DoubleLine], int(prefix.size()) - int(column));
}

void drawReturnLine(Session& s) {
    if (options().errorsOnly) return;
    const auto& chars = s.run.DiagramChars;
    if (!s.flow.NoDiagramGap) drawChar(s, chars[LeftArrow]);
    drawRepeated(s, chars[SingleLine], int(s.flow.DiagramPrefix.size()));
}

void renderLine(Session& s) {
    FlowState& flow = s.flow;
    const OptionDefaults& opts = options();
    s.output.Margin.clear();
    // At the outermost level text diagrams have no corner column.
    if (flow.DiagramPrefix.empty() && !graphicMode()) flow.NoDiagramGap = true;
    if (opts.lineNumbers && LineShown(s)) writeLineNumber(s);

    if (flow.LineFlags == LineKind::InText && !opts.errorsOnly && !opts.controlsOnly) {
        renderTextLine(s);
        return;
    }
    // The lines after TEXT are text lines up to ENDTEXT.
    if (flow.LineFlags == LineKind::Text) flow.LineFlags = LineKind::InText;
    if (!LineShown(s)) return;

    switch (flow.LineFlags) {
    case LineKind::Exit: drawLoopArrow(s, false); break;
    case LineKind::Loop: drawLoopArrow(s, true); break;
    case LineKind::Return:
        if (opts.diagramming)
            drawReturnLine(s);
        else
            drawPrefix(s);
        break;
    default: drawPrefix(s); break;
    }
    if (!s.output.Margin.empty()) writeOut(s, s.output.Margin, setup().diagramColor, false);
    if (opts.errorsOnly) return;
    renderStatementText(s);
}

}  // namespace tarvo
