// The lexicons: what a dialect's statements look like, as data the reading
// and the classifier follow. A lexicon lists the statement keywords (with
// their abbreviation rules, what must follow them, and what each opens,
// branches or closes), the comment, directive and separator forms, the
// continuation rule, how literals open, and a few reading rules of the newer
// dialects. The classic reading of dBASE III/IV is one of the lexicons;
// Clipper 5.x/Harbour and FoxBase/FoxPro 2.x share the newer statement table
// and differ only where their languages disagree.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/flow_state.h"

namespace tarvo {

// What a statement keyword does.
enum class Action : uint8_t {
    Do,              // DO: a DO WHILE or DO CASE by its second word, else a module call
    Open,            // opens the structure `kind`
    Clause,          // a branch of the structure `kind`, drawn like ELSE
    Case,            // CASE of a DO CASE or SWITCH
    Otherwise,       // OTHERWISE of a DO CASE or SWITCH
    Close,           // closes the structure `kind`
    CloseInnermost,  // END: closes whatever structure is open innermost
    Return,          // RETURN, RETRY
    Exit,
    Loop,
    Text,            // TEXT: the lines up to ENDTEXT are text
    EndText,
    Set,             // SET: SET PROCEDURE TO and SET FORMAT TO name modules
    Routine,         // starts a routine (procedure, function, method)
    EndRoutine,      // ENDFUNC, ENDPROC
    Declare          // LOCAL, STATIC, MEMVAR, FIELD: an ordinary statement
};

enum class RoutineKind : uint8_t {
    Procedure,
    Function,
    StaticProcedure,
    StaticFunction,
    InitProcedure,
    ExitProcedure,
    Method
};

// What must follow the keyword for the form to match.
enum class Follow : uint8_t {
    Anything,
    Word,     // word 2 is `second` or a beginning of it of at least secondLeast letters
    Nothing,  // the keyword stands alone
    OneWord   // one name follows, and nothing after it
};

// KeywordForm flags.
constexpr uint8_t TakesExpression = 1;  // "IF (x)", "CASE [a] $ b": the keyword is no name before ( or [
constexpr uint8_t ReadInClass = 2;      // also read inside CLASS ... ENDCLASS, whose other lines declare
constexpr uint8_t NewerForm = 4;        // a statement no dBASE III program holds
constexpr uint8_t ClipperMarker = 8;    // a statement only Clipper and Harbour have

struct KeywordForm {
    std::string_view word;  // upper case
    uint8_t least;          // letters needed: word.size() for an exact keyword
    Action action;
    LineKind kind = LineKind::None;  // the structure the statement opens, branches or closes
    Follow follow = Follow::Anything;
    std::string_view second = {};
    uint8_t secondLeast = 0;  // 0 also matches a line without word 2
    uint8_t flags = 0;
    RoutineKind routine = RoutineKind::Procedure;
    uint8_t nameWord = 2;  // the word that names the routine

    // The same form, matching only when word 2 begins `word` (at least `least` letters).
    constexpr KeywordForm then(std::string_view word2, uint8_t least2) const {
        KeywordForm form = *this;
        form.follow = Follow::Word;
        form.second = word2;
        form.secondLeast = least2;
        return form;
    }
    constexpr KeywordForm with(uint8_t moreFlags) const {
        KeywordForm form = *this;
        form.flags = uint8_t(form.flags | moreFlags);
        return form;
    }
};

// Every spelling a keyword table accepts (a keyword or a beginning of it long
// enough), hashed, each with the forms that accept it in the order they are
// tried; so a word is looked up once instead of being compared with every
// keyword. Keys pack the letters in five bits each, so either case gives the
// same key.
struct KeywordIndex {
    static constexpr std::size_t Slots = 512;  // a power of two
    static constexpr std::size_t MaxEntries = 512;
    static constexpr std::size_t MaxLetters = 12;

    std::array<uint64_t, Slots> keys{};   // 0: a free slot
    std::array<uint16_t, Slots> first{};  // into forms
    std::array<uint8_t, Slots> count{};
    std::array<bool, Slots> asksSecond{};     // some form of the key asks what follows the keyword
    std::array<bool, Slots> mayMark{};        // some form of the key marks a newer dialect, or starts a routine
    std::array<uint8_t, MaxEntries> forms{};  // form numbers, grouped by key

    // The slot of key; Slots when the key is not there.
    constexpr std::size_t find(uint64_t key) const {
        if (key == 0) return Slots;
        for (std::size_t slot = slotOf(key);; slot = (slot + 1) & (Slots - 1)) {
            if (keys[slot] == 0) return Slots;
            if (keys[slot] == key) return slot;
        }
    }
    constexpr std::span<const uint8_t> formsAt(std::size_t slot) const {
        if (slot == Slots) return {};
        return std::span<const uint8_t>(forms).subspan(first[slot], count[slot]);
    }

    static constexpr std::size_t slotOf(uint64_t key) {
        return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 55) & (Slots - 1);
    }
    // The key of a word of letters only (either case); 0 for anything else.
    static constexpr uint64_t keyOf(std::string_view word) {
        if (word.empty() || word.size() > MaxLetters) return 0;
        uint64_t key = 0;
        for (char c : word) {
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return 0;
            key = key * 32 + uint64_t(c & 31);
        }
        return key;
    }
    // The numbers of the forms that accept word, in the order they are tried.
    constexpr std::span<const uint8_t> formsOf(std::string_view word) const { return formsAt(find(keyOf(word))); }
};

// What a directive does to the reading.
enum class DirectiveAction : uint8_t {
    Other,   // #define, #include ...: listed only
    If,      // #if, #ifdef, #ifndef
    Elif,
    Else,
    EndIf,
    Pragma   // #pragma BEGINDUMP ... #pragma ENDDUMP hold C code
};

struct DirectiveForm {
    std::string_view name;  // upper case, without the '#'
    uint8_t least;
    DirectiveAction action;
    bool clipperMarker = false;  // #include, #command, #translate and their kin
};

// How a statement is continued on the next physical line.
enum class Continuation : uint8_t {
    TrailingSemicolon,  // the line, trimmed, ends with ';' (inside a comment too)
    CodeSemicolon       // the last character of code is ';'; a comment may follow it
};

// What '{' opens.
enum class Braces : uint8_t {
    UpToBracket,  // a literal that ']' closes
    DateLiteral,  // a literal that '}' closes ({^2024-01-31}, {01/31/24})
    Code          // nothing: arrays and code blocks are code
};

struct Lexicon {
    std::string_view name = {};
    // The statement keywords. Of the forms a word matches, those that ask
    // more of what follows are tried first, then the table's order; the
    // first whose follow-up matches wins.
    std::span<const KeywordForm> keywords = {};
    const KeywordIndex* index = nullptr;  // the keywords by spelling

    // Comment and directive forms. With scansComments, "//", "/* */", "&&" and
    // whole-line "*" and NOTE comments are found outside literals and kept out
    // of the statement text; without it only the classifier's first-word
    // test knows comments.
    bool scansComments = false;
    std::span<const DirectiveForm> directives = {};  // none: '#' begins no directive
    bool separators = false;  // ';' inside a line separates statements
    Continuation continuation = Continuation::TrailingSemicolon;
    Braces braces = Braces::UpToBracket;
    bool subscripts = false;  // '[' right after a name, ')' or ']' indexes an array

    // Reading rules of the newer dialects.
    bool keywordNames = false;         // a keyword followed by :=, (, [, ->, :, ++ ... is a name
    bool assignmentOperators = false;  // :=, +=, -=, *=, /=, ++ and -- assign
    bool routinesEndBlocks = false;    // a routine start reports and closes what is still open
    bool headerParameters = false;     // a routine header's parameters are variables

    std::span<const LineKind> loopTargets = {};  // what LOOP goes back to
    std::span<const LineKind> exitTargets = {};  // what EXIT leaves
    // Reserved words beyond the built-in ones, sorted by character code.
    std::span<const std::string_view> reservedWords = {};
};

extern const Lexicon ClassicLexicon;  // dBASE III/IV: the classic reading
extern const Lexicon ClipperLexicon;  // Clipper 5.x, Harbour
extern const Lexicon FoxProLexicon;   // FoxBase, FoxPro 2.x

// The lexicon of a dialect letter; the classic one for 'D' and anything unknown.
const Lexicon& lexiconOf(char dialect);

// What follows a statement's first word, as far as the keyword forms ask.
struct SecondWord {
    std::string_view upper;  // word 2 upper-cased (the caller's buffer); empty when none
    bool isName = false;     // word 2 is a name
    bool last = true;        // nothing follows word 2 (or word 1, when there is no word 2)
};

// Of forms (the numbers the lexicon's index gives for a statement's first
// word), the first that what follows the word (second) matches; nullptr when
// none does.
const KeywordForm* firstFollowed(const Lexicon& lexicon, std::span<const uint8_t> forms, const SecondWord& second);
// The first form whose keyword the word is, whatever follows it.
const KeywordForm* findKeywordWord(const Lexicon& lexicon, std::string_view first);
// The directive form of a directive name (upper case); nullptr when none.
const DirectiveForm* findDirective(const Lexicon& lexicon, std::string_view name);

}  // namespace tarvo
