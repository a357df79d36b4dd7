// The three lexicons. The classic statement table is the dBASE III/IV one:
// long keywords from four letters on, short ones exact, END only with a
// beginning of PRINTJOB. The newer table is the classic one and what the
// newer dialects add; where four letters of a newer keyword would be a
// classic one's (ENDT is ENDTEXT), the newer keyword takes more (ENDTR for
// ENDTRY; likewise ELSEI, ENDSW, ENDSEQ, ENDFU, ENDPRO).
#include "engine/lexicon.h"

#include <array>

#include "config/extras.h"

namespace tarvo {

namespace {

using K = LineKind;

constexpr KeywordForm exact(std::string_view word, Action action, LineKind kind = K::None) {
    return {word, uint8_t(word.size()), action, kind};
}
constexpr KeywordForm fromFour(std::string_view word, Action action, LineKind kind = K::None) {
    return {word, 4, action, kind};
}
constexpr KeywordForm abbreviated(std::string_view word, uint8_t least, Action action, LineKind kind = K::None) {
    return {word, least, action, kind};
}
constexpr KeywordForm routine(KeywordForm form, RoutineKind kind, uint8_t nameWord) {
    form.routine = kind;
    form.nameWord = nameWord;
    return form.with(ReadInClass);
}
constexpr KeywordForm followedBy(KeywordForm form, Follow follow) {
    form.follow = follow;
    return form;
}

constexpr std::array ClassicKeywords{
    exact("DO", Action::Do).with(TakesExpression),
    exact("IF", Action::Open, K::If).with(TakesExpression),
    fromFour("ENDDO", Action::Close, K::DoWhile),
    fromFour("ENDIF", Action::Close, K::If),
    exact("CASE", Action::Case).with(TakesExpression),
    fromFour("ENDCASE", Action::Close, K::DoCase),
    fromFour("OTHERWISE", Action::Otherwise),
    exact("ELSE", Action::Clause, K::If),
    fromFour("RETURN", Action::Return).with(TakesExpression),
    fromFour("RETRY", Action::Return),
    exact("EXIT", Action::Exit),
    exact("TEXT", Action::Text),
    fromFour("ENDTEXT", Action::EndText),
    exact("LOOP", Action::Loop),
    exact("SET", Action::Set),
    routine(fromFour("PROCEDURE", Action::Routine), RoutineKind::Procedure, 2),
    routine(fromFour("FUNCTION", Action::Routine), RoutineKind::Function, 2),
    exact("FOR", Action::Open, K::For),
    exact("NEXT", Action::Close, K::For),
    exact("SCAN", Action::Open, K::Scan),
    fromFour("ENDSCAN", Action::Close, K::Scan),
    fromFour("PRINT", Action::Open, K::PrintJob),  // PRINTJOB spelled out is not this keyword
    exact("END", Action::Close, K::PrintJob).then("PRINTJOB", 0),
};

constexpr uint8_t Newer = NewerForm;
constexpr uint8_t Clipper = NewerForm | ClipperMarker;

// What the newer dialects add to the classic table.
constexpr std::array NewerOnlyKeywords{
    routine(exact("EXIT", Action::Routine).then("PROCEDURE", 4), RoutineKind::ExitProcedure, 3).with(Newer),
    exact("FOR", Action::Open, K::For).then("EACH", 4).with(Newer),
    abbreviated("PRINTJOB", 6, Action::Open, K::PrintJob).with(Newer),
    // END alone closes what is open innermost; END with the name of what it
    // closes closes that; END with another word closes the innermost again.
    followedBy(exact("END", Action::CloseInnermost), Follow::Nothing).with(ReadInClass),
    exact("END", Action::Close, K::Sequence).then("SEQUENCE", 4).with(Newer),
    exact("END", Action::Close, K::Switch).then("SWITCH", 4).with(Newer),
    exact("END", Action::Close, K::With).then("WITH", 4).with(Newer),
    exact("END", Action::Close, K::Class).then("CLASS", 5).with(Newer | ReadInClass),
    exact("END", Action::Close, K::If).then("IF", 2).with(Newer),
    exact("END", Action::Close, K::DoCase).then("CASE", 4).with(Newer),
    exact("END", Action::Close, K::DoWhile).then("WHILE", 4).with(Newer),
    followedBy(exact("END", Action::CloseInnermost), Follow::OneWord).with(Newer | ReadInClass),
    abbreviated("ELSEIF", 5, Action::Clause, K::If).with(TakesExpression | Newer),
    fromFour("WHILE", Action::Open, K::DoWhile).with(TakesExpression | Newer),
    fromFour("ENDFOR", Action::Close, K::For).with(Newer),
    abbreviated("ENDFUNC", 5, Action::EndRoutine).with(Newer),
    abbreviated("ENDPROC", 6, Action::EndRoutine).with(Newer),
    fromFour("ENDPRINTJOB", Action::Close, K::PrintJob).with(Newer),
    fromFour("SWITCH", Action::Open, K::Switch).with(TakesExpression | Newer),
    abbreviated("ENDSWITCH", 5, Action::Close, K::Switch).with(Newer),
    fromFour("BEGIN", Action::Open, K::Sequence).then("SEQUENCE", 4).with(Newer),
    fromFour("RECOVER", Action::Clause, K::Sequence).with(Newer),
    fromFour("ALWAYS", Action::Clause, K::Sequence).with(Newer),
    abbreviated("ENDSEQUENCE", 6, Action::Close, K::Sequence).with(Newer),
    exact("TRY", Action::Open, K::Try).with(Newer),
    fromFour("CATCH", Action::Clause, K::Try).with(Newer),
    fromFour("FINALLY", Action::Clause, K::Try).with(Newer),
    abbreviated("ENDTRY", 5, Action::Close, K::Try).with(Newer),
    exact("WITH", Action::Open, K::With).then("OBJECT", 4).with(Newer),
    exact("WITH", Action::Open, K::With).with(Newer),  // Visual FoxPro's WITH without OBJECT
    fromFour("ENDWITH", Action::Close, K::With).with(Newer),
    exact("CLASS", Action::Open, K::Class).with(Newer),
    fromFour("CREATE", Action::Open, K::Class).then("CLASS", 5).with(Newer),
    exact("ENDCLASS", Action::Close, K::Class).with(Newer | ReadInClass),
    routine(fromFour("STATIC", Action::Routine).then("FUNCTION", 4), RoutineKind::StaticFunction, 3).with(Clipper),
    routine(fromFour("STATIC", Action::Routine).then("PROCEDURE", 4), RoutineKind::StaticProcedure, 3).with(Clipper),
    routine(exact("INIT", Action::Routine).then("PROCEDURE", 4), RoutineKind::InitProcedure, 3).with(Newer),
    // Inside a CLASS block METHOD declares; outside it begins the method's code.
    KeywordForm{"METHOD", 6, Action::Routine, K::None, Follow::Anything, {}, 0, Newer, RoutineKind::Method, 2},
    fromFour("STATIC", Action::Declare).with(Clipper),
    fromFour("LOCAL", Action::Declare).with(Clipper),
    fromFour("MEMVAR", Action::Declare).with(Newer),
    fromFour("FIELD", Action::Declare).with(Newer),
};

template <std::size_t N, std::size_t M>
constexpr std::array<KeywordForm, N + M> joined(const std::array<KeywordForm, N>& first,
                                                const std::array<KeywordForm, M>& then) {
    std::array<KeywordForm, N + M> forms{};
    for (std::size_t i = 0; i < N; ++i) forms[i] = first[i];
    for (std::size_t i = 0; i < M; ++i) forms[N + i] = then[i];
    return forms;
}

constexpr auto NewerKeywords = joined(ClassicKeywords, NewerOnlyKeywords);

// Of the forms of one spelling, those that ask more of what follows are
// tried first: nothing after the keyword, then a given word, then one name,
// then anything.
constexpr int specificity(Follow follow) {
    switch (follow) {
    case Follow::Nothing: return 0;
    case Follow::Word: return 1;
    case Follow::OneWord: return 2;
    case Follow::Anything: return 3;
    }
    return 3;
}

template <std::size_t N>
constexpr KeywordIndex indexOf(const std::array<KeywordForm, N>& forms) {
    // Every (spelling, form) pair in table order; then the pairs of each
    // spelling gathered, in the order the spellings first appear, the forms
    // of a spelling by their specificity and then in table order.
    std::array<uint64_t, KeywordIndex::MaxEntries> pairKeys{};
    std::array<uint8_t, KeywordIndex::MaxEntries> pairForms{};
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const KeywordForm& form = forms[i];
        for (std::size_t length = form.least; length <= form.word.size(); ++length) {
            // A table that does not fit its index stops the compilation here.
            if (pairs == KeywordIndex::MaxEntries || KeywordIndex::keyOf(form.word.substr(0, length)) == 0)
                throw "keyword table does not fit its index";
            pairKeys[pairs] = KeywordIndex::keyOf(form.word.substr(0, length));
            pairForms[pairs++] = uint8_t(i);
        }
    }
    KeywordIndex index;
    std::size_t filled = 0;
    for (std::size_t p = 0; p < pairs; ++p) {
        std::size_t slot = KeywordIndex::slotOf(pairKeys[p]);
        while (index.keys[slot] != 0 && index.keys[slot] != pairKeys[p]) slot = (slot + 1) & (KeywordIndex::Slots - 1);
        if (index.keys[slot] == pairKeys[p]) continue;  // gathered with its first pair
        index.keys[slot] = pairKeys[p];
        index.first[slot] = uint16_t(filled);
        for (int rank = 0; rank <= specificity(Follow::Anything); ++rank) {
            for (std::size_t q = p; q < pairs; ++q) {
                const KeywordForm& form = forms[pairForms[q]];
                if (pairKeys[q] != pairKeys[p] || specificity(form.follow) != rank) continue;
                index.forms[filled++] = pairForms[q];
                if (form.follow != Follow::Anything) index.asksSecond[slot] = true;
                if ((form.flags & NewerForm) != 0 || form.action == Action::Routine) index.mayMark[slot] = true;
            }
        }
        index.count[slot] = uint8_t(filled - index.first[slot]);
    }
    return index;
}

constexpr KeywordIndex ClassicIndex = indexOf(ClassicKeywords);
constexpr KeywordIndex NewerIndex = indexOf(NewerKeywords);

constexpr std::array Directives{
    DirectiveForm{"IF", 2, DirectiveAction::If},
    DirectiveForm{"IFDEF", 4, DirectiveAction::If},
    DirectiveForm{"IFNDEF", 4, DirectiveAction::If},
    DirectiveForm{"ELIF", 4, DirectiveAction::Elif},
    DirectiveForm{"ELSE", 4, DirectiveAction::Else},
    DirectiveForm{"ENDIF", 4, DirectiveAction::EndIf},
    DirectiveForm{"PRAGMA", 4, DirectiveAction::Pragma},
    DirectiveForm{"INCLUDE", 4, DirectiveAction::Other, true},
    DirectiveForm{"COMMAND", 4, DirectiveAction::Other, true},
    DirectiveForm{"XCOMMAND", 4, DirectiveAction::Other, true},
    DirectiveForm{"TRANSLATE", 4, DirectiveAction::Other, true},
    DirectiveForm{"XTRANSLATE", 4, DirectiveAction::Other, true},
};

constexpr std::array ClassicLoops{K::DoWhile};
constexpr std::array ClassicExits{K::DoWhile, K::Scan};
constexpr std::array NewerLoops{K::DoWhile, K::For, K::Scan};
constexpr std::array NewerExits{K::DoWhile, K::For, K::Scan, K::Switch};

// In character-code order, for the halving search of the reserved words.
constexpr std::array<std::string_view, 13> NewerReservedWords{
    "AS", "CLASS", "EACH", "IF", "IN", "INHERIT", "INIT", "INLINE", "NIL", "OBJECT", "SEQUENCE", "SWITCH", "TRY",
};

constexpr bool sortedByCode(const auto& words) {
    for (std::size_t i = 1; i < words.size(); ++i)
        if (!(words[i - 1] < words[i])) return false;
    return true;
}
static_assert(sortedByCode(NewerReservedWords));

// The newer lexicons with the rules Clipper/Harbour and FoxPro share.
constexpr Lexicon newerLexicon(std::string_view name, Continuation continuation, Braces braces) {
    return Lexicon{.name = name,
                   .keywords = NewerKeywords,
                   .index = &NewerIndex,
                   .scansComments = true,
                   .directives = Directives,
                   .separators = true,
                   .continuation = continuation,
                   .braces = braces,
                   .subscripts = true,
                   .keywordNames = true,
                   .assignmentOperators = true,
                   .routinesEndBlocks = true,
                   .headerParameters = true,
                   .loopTargets = NewerLoops,
                   .exitTargets = NewerExits,
                   .reservedWords = NewerReservedWords};
}

// word (upper case) is keyword or a beginning of it of at least least letters.
bool beginsKeyword(std::string_view word, std::string_view keyword, std::size_t least) {
    return word.size() >= least && keyword.starts_with(word);
}

bool followMatches(const KeywordForm& form, const SecondWord& second) {
    switch (form.follow) {
    case Follow::Anything: return true;
    case Follow::Word: return beginsKeyword(second.upper, form.second, form.secondLeast);
    case Follow::Nothing: return second.upper.empty() && second.last;
    case Follow::OneWord: return second.isName && second.last;
    }
    return false;
}

}  // namespace

const Lexicon ClassicLexicon{.name = "dbase",
                             .keywords = ClassicKeywords,
                             .index = &ClassicIndex,
                             .loopTargets = ClassicLoops,
                             .exitTargets = ClassicExits};
// A ';' before a "//" comment still continues a Clipper statement; '{' opens
// arrays and code blocks.
const Lexicon ClipperLexicon = newerLexicon("clipper", Continuation::CodeSemicolon, Braces::Code);
// FoxPro keeps the dBASE continuation; '{' opens a date literal.
const Lexicon FoxProLexicon = newerLexicon("foxpro", Continuation::TrailingSemicolon, Braces::DateLiteral);

const Lexicon& lexiconOf(char dialect) {
    switch (dialect) {
    case DialectClipper: return ClipperLexicon;
    case DialectFoxPro: return FoxProLexicon;
    default: return ClassicLexicon;
    }
}

const KeywordForm* firstFollowed(const Lexicon& lexicon, std::span<const uint8_t> forms, const SecondWord& second) {
    for (const uint8_t number : forms) {
        const KeywordForm& form = lexicon.keywords[number];
        if (followMatches(form, second)) return &form;
    }
    return nullptr;
}

const KeywordForm* findKeywordWord(const Lexicon& lexicon, std::string_view first) {
    const std::span<const uint8_t> forms = lexicon.index->formsOf(first);
    return forms.empty() ? nullptr : &lexicon.keywords[forms.front()];
}

const DirectiveForm* findDirective(const Lexicon& lexicon, std::string_view name) {
    for (const DirectiveForm& form : lexicon.directives)
        if (beginsKeyword(name, form.name, form.least)) return &form;
    return nullptr;
}

}  // namespace tarvo
