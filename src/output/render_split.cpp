// Breaking a line that is too wide into a first part and continuation lines
// that stay valid dBASE source: each part but the last ends with ";", a
// string literal cut by a break is closed at the end of the part and reopened
// with "+ " at the start of the next, and a comment's continuation starts
// with "* " again. Every round must make the rest shorter, so the splitting
// always ends: where the scan finds no break character after the first
// position, or one that would not shorten the rest, that round breaks hard at
// the width; and where even that cannot shorten the rest, the rest is written
// whole. A break inside what the previous round put in front of the rest (the
// blank of "+ \"") is taken like any other: it leaves "+" alone on its line.
//
// The rest is kept as a short lead (what the breaks put in front of it) and a
// view of the unbroken tail of the text, so nothing is copied. Positions and
// lengths count characters: bytes in an 8-bit code page, whole sequences in
// a UTF-8 module, where a break can only fall between two characters (and
// every character from U+007F on is a break character, as every byte from
// 127 is in the 8-bit pages).
#include <algorithm>
#include <vector>

#include "config/settings.h"
#include "engine/classify.h"
#include "output/render.h"
#include "output/writer.h"
#include "run/session.h"

namespace tarvo {

namespace {

// Where the characters of the text begin: at every byte in an 8-bit code
// page, at each UTF-8 sequence otherwise (kept in room, which the session
// keeps from line to line).
class CharPositions {
public:
    CharPositions(std::string_view text, const SourceEncoding& encoding, std::vector<uint32_t>& room)
        : text_(text), count_(text.size()) {
        if (!encoding.utf8) return;
        room.clear();
        for (std::size_t at = 0; at < text.size(); at += encoding.prefix(text.substr(at), 1))
            room.push_back(uint32_t(at));
        count_ = room.size();
        room.push_back(uint32_t(text.size()));
        starts_ = room.data();
    }
    std::string_view text() const { return text_; }
    std::size_t count() const { return count_; }
    // The byte at which character k (0-based) begins; the text's size for count().
    std::size_t offset(std::size_t k) const { return starts_ ? starts_[k] : k; }

private:
    std::string_view text_;
    std::size_t count_;
    const uint32_t* starts_ = nullptr;
};

// What is still to be written: lead, then tail.
struct Rest {
    // Room for "+ " and a quote, "* ", and what a break inside an earlier
    // lead left over; a rest is taken only when it is shorter than the one
    // before, which keeps every lead within 5 characters.
    static constexpr int LeadRoom = 16;
    char lead[LeadRoom] = {};
    int leadLength = 0;
    // The tail: the text's characters from number from (0-based) on.
    const CharPositions* chars = nullptr;
    std::size_t from = 0;

    int length() const { return leadLength + int(chars->count() - from); }
    std::string_view tail() const { return chars->text().substr(chars->offset(from)); }
    // The first count characters of the tail.
    std::string_view tailHead(int count) const {
        const std::size_t start = chars->offset(from);
        return chars->text().substr(start, chars->offset(from + std::size_t(count)) - start);
    }
    // The character at 1-based position pos (its first byte; a blank outside the rest).
    char at(int pos) const {
        if (pos < 1 || pos > length()) return ' ';
        if (pos <= leadLength) return lead[pos - 1];
        return chars->text()[chars->offset(from + std::size_t(pos - 1 - leadLength))];
    }
};

// One round of the splitting: the part to write and the rest after it.
struct Break {
    std::string_view headLead, headTail;  // the first p - 1 characters of the rest
    char closer = 0;                      // closes a literal the head leaves open
    Rest rest;
};

char openerOf(char closer) { return closer == ']' ? '[' : closer; }

// Breaks rest before 1-based position p (the character at p begins the
// continuation). False when that would not make the rest shorter.
bool breakBefore(const Rest& rest, int p, bool comment, bool textLine, Break& out) {
    const int taken = p - 1;
    if (taken < 1 || taken > rest.length()) return false;
    const int fromLead = std::min(taken, rest.leadLength);
    out.headLead = std::string_view(rest.lead, std::size_t(fromLead));
    out.headTail = rest.tailHead(taken - fromLead);
    out.closer = textLine ? 0 : closeOpenQuote(out.headLead, out.headTail);

    Rest& next = out.rest;
    next.leadLength = 0;
    auto put = [&next](std::string_view piece) {
        if (next.leadLength + int(piece.size()) > Rest::LeadRoom) return false;
        std::copy(piece.begin(), piece.end(), next.lead + next.leadLength);
        next.leadLength += int(piece.size());
        return true;
    };
    const char reopen[3] = {'+', ' ', openerOf(out.closer)};
    if (out.closer && !put(std::string_view(reopen, 3))) return false;
    if (comment && !put("* ")) return false;
    if (!put(std::string_view(rest.lead + fromLead, std::size_t(rest.leadLength - fromLead)))) return false;
    next.chars = rest.chars;
    next.from = rest.from + std::size_t(taken - fromLead);
    return next.length() < rest.length();
}

}  // namespace

bool isBreakChar(char c) {
    const auto code = static_cast<unsigned char>(c);
    switch (code) {
    case ' ': case '*': case '+': case ',': case '-': case '/': case '~':
        return true;
    default:
        return code >= 127;
    }
}

char closeOpenQuote(std::string_view head, std::string_view more) {
    const std::size_t length = head.size() + more.size();
    auto at = [&](std::size_t i) { return i < head.size() ? head[i] : more[i - head.size()]; };
    std::size_t i = 0;
    while (i < length) {
        const char c = at(i);
        if (c != '"' && c != '\'' && c != '[') {
            ++i;
            continue;
        }
        const char closer = c == '[' ? ']' : c;
        std::size_t j = i + 1;
        while (j < length && at(j) != closer) ++j;
        if (j == length) return closer;  // the head ends inside this literal
        i = j + 1;
    }
    return 0;
}

void splitLongLine(Session& s, int indent, std::string_view text, bool textLine) {
    const int width = s.layout.ListingWidth;
    const int numberWidth = s.layout.LineNumberWidth;
    const bool comment = s.line.FirstWord == "*";
    const uint8_t textColour = setup().sourceLineColor;
    // The widest first part: with ";", line number and margin, ListingWidth - 2.
    const int widest = width - 3 - numberWidth - indent;

    const CharPositions positions(text, s.line.Encoding, s.output.charStarts);
    Rest rest;
    rest.chars = &positions;
    Break cut;
    while (numberWidth + indent + rest.length() > width - 2) {
        int p = widest;
        while (p > 1 && !isBreakChar(rest.at(p))) --p;
        // The break found is taken wherever it lies, also inside what the
        // previous round put in front, as long as it shortens the rest.
        const bool broken = (p > 1 && breakBefore(rest, p, comment, textLine, cut)) ||
                            breakBefore(rest, widest, comment, textLine, cut);
        if (!broken) break;  // the rest cannot be shortened: it is written whole

        writeSource(s, cut.headLead, textColour, false);
        writeSource(s, cut.headTail, textColour, false);
        const char ending[2] = {cut.closer, ';'};
        writeOut(s, cut.closer ? std::string_view(ending, 2) : std::string_view(";"), textColour, true);
        rest = cut.rest;

        // Continuations take the next numbers, as in a file that holds the broken lines.
        if (setup().newNumberForContinuation) ++s.line.LineNumber;
        if (options().lineNumbers && LineShown(s)) writeLineNumber(s);
        // A continuation is indented like a body line of the current level.
        if (!s.flow.NoDiagramGap && !textLine) {
            writeOut(s, s.flow.DiagramPrefix, setup().diagramColor, false);
            writeOut(s, " ", setup().diagramColor, false);
        }
    }
    writeSource(s, std::string_view(rest.lead, std::size_t(rest.leadLength)), textColour, false);
    writeSource(s, rest.tail(), textColour, false);
}

}  // namespace tarvo
