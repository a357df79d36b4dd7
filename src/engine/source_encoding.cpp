// Choosing a module's code page and the name tables of the pages.
#include "engine/source_encoding.h"

#include "engine/engine_state.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// Letters may begin and continue a name, while digits and '_' only continue one; bytes from 0x80
// up belong to no name.
constexpr CharClasses ClassicClasses = [] {
    CharClasses table{};
    for (int c = 0; c < 256; ++c) {
        if (isAsciiLetter(char(c))) table[std::size_t(c)] = NameStart | NamePart;
        if ((c >= '0' && c <= '9') || c == '_') table[std::size_t(c)] = NamePart;
    }
    return table;
}();

// The classic table with the page's letters beyond ASCII; in UTF-8 every
// byte of a multi-byte character (a character beyond ASCII in a name is a
// letter in practice, and its bytes must never split the name).
CharClasses classesWithLetters(Codepage page) {
    CharClasses table = ClassicClasses;
    const CodepageChars* chars = codepageChars(page);
    // Only bytes from 0x80 up change; when codepageChars gives no table for the page, they stay
    // outside names.
    for (int byte = 0x80; byte < 256; ++byte) {
        const bool letter =
            page == Codepage::Utf8 || (chars && isLetterCharacter((*chars)[std::size_t(byte)]));
        if (letter) table[std::size_t(byte)] = NameStart | NamePart;
    }
    return table;
}

}  // namespace

const CharClasses& classicCharClasses() { return ClassicClasses; }

const CharClasses& charClassesOf(Codepage page) {
    // Other pages' tables are built on first use and kept in statics, so the returned reference
    // stays valid; the arrays are sized so that Utf8 must be the last page.
    if (page == Codepage::Cp437) return ClassicClasses;
    static std::array<CharClasses, std::size_t(Codepage::Utf8) + 1> tables;
    static std::array<bool, std::size_t(Codepage::Utf8) + 1> built{};
    const std::size_t i = std::size_t(page);
    if (!built[i]) {
        tables[i] = classesWithLetters(page);
        built[i] = true;
    }
    return tables[i];
}

Codepage sourceCodepageOf(const Extras& settings, std::string_view fileName) {
    // An unknown name gives 437 here; sourceCodepagesUsable is what reports it.
    if (settings.codepageName() != AutoCodepageName)
        return codepageNamed(settings.codepageName()).value_or(Codepage::Cp437);
    const Codepage fallback = codepageNamed(settings.codepageFallbackName()).value_or(Codepage::Cp437);
    return detectCodepage(fileName, fallback);
}

bool sourceCodepagesUsable(const Extras& settings, std::string& why) {
    // Checks the same name that sourceCodepageOf reads: the fallback under "auto", otherwise the
    // setting.
    const bool automatic = settings.codepageName() == AutoCodepageName;
    const std::string_view name = automatic ? settings.codepageFallbackName() : settings.codepageName();
    const std::optional<Codepage> page = codepageNamed(name);
    if (!page) {
        why = "unknown code page '" + std::string(name) + "' in the settings";
        return false;
    }
    // Page 437 with output that is not UTF-8 needs no conversion, so iconv is not asked.
    if (*page == Codepage::Cp437 && settings.outputEncoding != EncodingUtf8) return true;
    if (codepageAvailable(*page)) return true;
    why = "code page " + std::string(name) + " is not available (iconv cannot read CP" +
          std::string(name) + ")";
    return false;
}

void useSourceCodepage(EngineState& s, Codepage page) {
    SourceEncoding& encoding = s.line.Encoding;
    encoding.page = page;
    encoding.utf8 = page == Codepage::Utf8;
    // The table is static, so this pointer outlives the call.
    encoding.classes = &charClassesOf(page);
    s.line.Source.setUtf8(encoding.utf8);
}

void appendWithinLine(std::string& line, std::string_view piece, const SourceEncoding& encoding) {
    const std::size_t limit = std::size_t(MaxLineLength);
    if (encoding.utf8) {
        // Room is counted in characters, and min keeps a line already at the limit from wrapping
        // the unsigned subtraction: with 3 characters of room, an 8-character piece keeps its
        // first 3.
        const std::size_t have = encoding.length(line);
        piece = piece.substr(0, encoding.prefix(piece, limit - std::min(have, limit)));
    } else if (line.size() + piece.size() > limit) {
        piece = piece.substr(0, limit - std::min(line.size(), limit));
    }
    line.append(piece);
}

}  // namespace tarvo
