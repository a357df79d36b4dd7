// The look-through of a module for the markers of the newer dialects. Most
// lines hold none of the characters that begin a marker inside a line ('/'
// of "//" and "/*", ':' of ":=", ';' between statements), so a block is
// searched for those and the line ends only; a line is read closely (its
// literals and comments followed) only when it holds one of them or ends
// with ';', and every line's first word is compared with the keywords that
// begin with its letter.
#include "engine/module_markers.h"

#include <algorithm>
#include <cstring>

#include "engine/lexicon.h"
#include "platform/byte_set.h"
#include "platform/text_input.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

constexpr char CtrlZ = 26;
constexpr std::size_t LineLimit = 255;  // the characters of a physical line that count
constexpr std::size_t WordLimit = 15;   // longer words match no keyword

std::size_t skipBlanks(std::string_view text, std::size_t from) {
    while (from < text.size() && isBlankOrControl(text[from])) ++from;
    return from;
}

// The name at text[from] (letters, digits, '_' after a letter); empty when none.
std::string_view nameAt(std::string_view text, std::size_t from) {
    if (from >= text.size() || !isAsciiLetter(text[from])) return {};
    std::size_t end = from + 1;
    while (end < text.size() && isNameChar(text[end])) ++end;
    return text.substr(from, end - from);
}

// The rest of the line is a comment (or nothing).
bool restIsComment(std::string_view rest) {
    return rest.empty() || rest.starts_with("&&") || rest.starts_with("//") || rest.starts_with("/*");
}

// After a keyword: an operator that makes it a name (":=", "(", "->", ":",
// "++", "--", "+=" ...), or '[' right after the word.
bool namesTheKeyword(std::string_view rest, bool touching) {
    if (rest.empty()) return false;
    const char c = rest[0];
    const char next = rest.size() > 1 ? rest[1] : ' ';
    switch (c) {
    case '(': case ':': return true;
    case '[': return touching;
    case '-': return next == '>' || next == '-' || next == '=';
    case '+': return next == '+' || next == '=';
    case '*': case '/': return next == '=';
    default: return false;
    }
}

// Line ends, and the characters that begin a mark inside a line.
const ByteSet<5> MarkChars({'\n', '\r', '/', ':', ';'});

}  // namespace

bool MarkerScan::feed(std::string_view block) {
    if (decided()) return false;
    const char* data = block.data();
    std::size_t size = block.size();
    // A Ctrl-Z ends the text: what follows it is never read.
    const void* stop = std::memchr(data, CtrlZ, size);
    if (stop != nullptr) size = std::size_t(static_cast<const char*>(stop) - data);
    std::size_t lineStart = 0;
    if (crPending_ && size > 0 && data[0] == '\n') lineStart = 1;  // the LF of a CR LF
    crPending_ = false;
    bool marks = false;
    const auto markChars = MarkChars;  // a local copy stays in registers
    for (std::size_t base = 0; base < size; base += markChars.Chunk) {
        uint32_t mask = markChars.matches(data + base, std::min(markChars.Chunk, size - base));
        while (mask != 0) {
            const std::size_t at = base + std::size_t(__builtin_ctz(mask));
            mask &= mask - 1;
            if (at < lineStart) continue;  // the LF of a CR LF, taken with its CR
            const char c = data[at];
            if (c != '\n' && c != '\r') {
                marks = true;
                continue;
            }
            lineEnded(std::string_view(data + lineStart, at - lineStart), marks);
            if (decided()) return false;
            marks = false;
            lineStart = at + 1;
            if (c == '\r') {
                if (at + 1 == size) crPending_ = true;
                else if (data[at + 1] == '\n') ++lineStart;
            }
        }
    }
    if (lineStart < size) {
        if (!carrying_) carryLength_ = 0;
        addCarry(std::string_view(data + lineStart, size - lineStart));
        carrying_ = true;
    }
    if (stop == nullptr) return true;
    finish();
    ended_ = true;
    return false;
}

void MarkerScan::finish() {
    if (carrying_ && !markers_.clipper) physicalLine(std::string_view(carry_, carryLength_), true);
    carrying_ = false;
}

void MarkerScan::addCarry(std::string_view piece) {
    const std::size_t taken = std::min(piece.size(), LineLimit - std::min(carryLength_, LineLimit));
    std::copy_n(piece.data(), taken, carry_ + carryLength_);
    carryLength_ += taken;
}

// A line that began in an earlier block is put together first.
void MarkerScan::lineEnded(std::string_view text, bool mayHoldMarks) {
    if (carrying_) {
        addCarry(text);
        carrying_ = false;
        physicalLine(std::string_view(carry_, carryLength_), true);
        return;
    }
    physicalLine(text.substr(0, std::min(text.size(), LineLimit)), mayHoldMarks);
}

void MarkerScan::physicalLine(std::string_view text, bool mayHoldMarks) {
    if (inText_) {
        textLine(text);
        return;
    }
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlankOrControl(text[begin])) ++begin;
    while (end > begin && isBlankOrControl(text[end - 1])) --end;
    const std::string_view trimmed = text.substr(begin, end - begin);
    const bool continues = !trimmed.empty() && trimmed.back() == ';';
    const bool readClosely = mayHoldMarks || continues;
    if (!continued_) {
        quote_ = 0;
        comment_ = false;
        textFollows_ = false;
        statementStart(trimmed, readClosely);
        if (decided()) return;
    }
    if (!comment_ && readClosely) scanCode(trimmed);
    continued_ = continues;
    if (!continued_ && textFollows_) {
        inText_ = true;
        textContinued_ = false;
    }
}

// Text lines are read as they stand; one that ends with ';' goes on in the
// next. A line that begins with ENDTEXT (not an assignment) ends the text.
void MarkerScan::textLine(std::string_view text) {
    if (!textContinued_) {
        const std::size_t start = skipBlanks(text, 0);
        const std::string_view word = nameAt(text, start);
        const std::size_t after = skipBlanks(text, start + word.size());
        const UpperCopy<WordLimit> upper(word);
        if (upper.view().size() >= 4 && std::string_view("ENDTEXT").starts_with(upper.view()) &&
            !(after < text.size() && text[after] == '=')) {
            inText_ = false;
            continued_ = !text.empty() && text.back() == ';';
            quote_ = 0;
            comment_ = false;
            return;
        }
    }
    textContinued_ = !text.empty() && text.back() == ';';
}

// The first word of a statement. readClosely: the line will be scanned for
// marks, so a NOTE comment must be known.
void MarkerScan::statementStart(std::string_view text, bool readClosely) {
    if (text.empty()) return;
    const char c = text[0];
    if (c == '*' || (c == '&' && text.size() > 1 && text[1] == '&')) {
        comment_ = true;
        return;
    }
    if (c == '#') {
        directive(text);
        return;
    }
    if (!isAsciiLetter(c)) return;
    // The word and its key at once: most lines' first word is no keyword.
    uint64_t key = 0;
    std::size_t end = 0;
    for (; end < text.size() && isNameChar(text[end]); ++end)
        key = isAsciiLetter(text[end]) && key < (uint64_t(1) << 55) ? key * 32 + uint64_t(text[end] & 31) : ~uint64_t(0);
    const std::string_view word = text.substr(0, end);
    const std::size_t restAt = skipBlanks(text, end);
    const std::string_view rest = text.substr(restAt);
    if (!rest.empty() && rest[0] == '=') return;  // an assignment: never a keyword line
    const KeywordIndex& index = *lexicon_.index;
    const std::size_t slot = key == ~uint64_t(0) ? index.Slots : index.find(key);
    if (slot == index.Slots) {
        if (readClosely && equalsUpper(word, "NOTE")) comment_ = true;
        return;
    }
    const std::span<const uint8_t> forms = index.formsAt(slot);
    if (namesTheKeyword(rest, restAt == end)) {
        const bool expression = (lexicon_.keywords[forms.front()].flags & TakesExpression) != 0 &&
                                (rest[0] == '(' || rest[0] == '[');
        if (!expression) {
            markers_.newer = true;  // a keyword used as a name
            return;
        }
    }
    keywordLine(forms, index.asksSecond[slot], rest);
}

void MarkerScan::keywordLine(std::span<const uint8_t> forms, bool asksSecond, std::string_view rest) {
    SecondWord follow;
    UpperCopy<WordLimit> secondUpper{std::string_view()};
    std::string_view second;
    if (asksSecond) {
        const std::string_view code = restIsComment(rest) ? std::string_view() : rest;
        second = nameAt(code, 0);
        secondUpper = UpperCopy<WordLimit>(second);
        follow.isName = !second.empty();
        follow.upper = follow.isName ? secondUpper.view() : code.substr(0, std::min<std::size_t>(code.size(), 1));
        follow.last = code.empty() || (follow.isName && restIsComment(code.substr(skipBlanks(code, second.size()))));
    }
    const KeywordForm* form = firstFollowed(lexicon_, forms, follow);
    if (form == nullptr) return;
    if (form->action == Action::Text) textFollows_ = true;
    if ((form->flags & NewerForm) != 0) markers_.newer = true;
    if ((form->flags & ClipperMarker) != 0) markers_.clipper = true;
    if (form->action == Action::Routine) {
        // A parameter list in parentheses; FUNCTION name( is Clipper's.
        std::size_t at = 0;
        for (int n = 2; n <= form->nameWord; ++n) at = skipBlanks(rest, at + nameAt(rest, at).size());
        if (at < rest.size() && rest[at] == '(') {
            markers_.newer = true;
            if (form->routine == RoutineKind::Function) markers_.clipper = true;
        }
    }
}

void MarkerScan::directive(std::string_view text) {
    markers_.newer = true;
    const UpperCopy<WordLimit> name(nameAt(text, skipBlanks(text, 1)));
    const DirectiveForm* form = findDirective(lexicon_, name.view());
    if (form != nullptr && form->clipperMarker) markers_.clipper = true;
}

// The code of a line, with the literal left open by the line before: "//",
// "/*" and ":=" are Clipper's; a ';' with code after it separates statements.
void MarkerScan::scanCode(std::string_view text) {
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (quote_ != 0) {
            const std::size_t close = text.find(quote_, i);
            if (close == std::string_view::npos) return;
            quote_ = 0;
            i = close;
            continue;
        }
        const char next = i + 1 < size ? text[i + 1] : ' ';
        switch (text[i]) {
        case '\'': case '"': quote_ = text[i]; break;
        case '[': case '{': quote_ = ']'; break;  // as the classic tokeniser reads them
        case '&':
            if (next == '&') return;
            break;
        case '/':
            if (next == '/' || next == '*') {
                markers_.newer = markers_.clipper = true;
                return;
            }
            break;
        case ':':
            if (next == '=') {
                markers_.newer = markers_.clipper = true;
                return;
            }
            break;
        case ';': {
            const std::string_view after = text.substr(skipBlanks(text, i + 1));
            if (!after.empty() && !after.starts_with("&&")) markers_.newer = true;
            break;
        }
        default: break;
        }
    }
}

ModuleMarkers scanModuleMarkers(std::string_view fileName) {
    TextInput input;
    if (input.open(fileName) != 0 || !input.isRegularFile()) return {};
    MarkerScan scan(ClipperLexicon);
    std::string_view block;
    bool more = true;
    while (more && input.readBlock(block)) more = scan.feed(block);
    if (more) scan.finish();
    return scan.markers();
}

}  // namespace tarvo
