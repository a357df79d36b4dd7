// Code pages through iconv, and the UTF-8 test of "auto".
#include "platform/codepage.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>
#include <wctype.h>

#include "platform/host_files.h"
#include "platform/utf8.h"

namespace tarvo {

namespace {

// The position of each name is the numeric value of its Codepage, so codepageNamed and
// codepageName convert by index alone; the assert below checks only that the count matches the
// enumeration, not the order.
constexpr std::array<std::string_view, 13> Names = {"437", "850", "852",  "857",  "860",  "861",  "863",
                                                    "865", "866", "1250", "1251", "1252", "utf-8"};
// The first nine names, "437" through "866", are the OEM pages that oemCodepageNames returns.
constexpr std::size_t OemCount = 9;
static_assert(Names.size() == std::size_t(Codepage::Utf8) + 1, "a name for every page, in its order");

constexpr char EndOfFileMark = 26;  // Ctrl-Z ends a source, as its reader takes it

// The iconv name of a page: glibc knows them all as CPnnn.
std::string iconvName(Codepage page) { return "CP" + std::string(codepageName(page)); }

// One byte through iconv into UTF-32LE; U+FFFD where the page has no character.
char32_t characterOf(iconv_t cd, uint8_t byte) {
    char in = char(byte);
    unsigned char out[4];
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    // Passing null input resets iconv's shift state, so a conversion left partway by an earlier
    // byte cannot change how this byte converts.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh state for every byte
    // A byte the page leaves undefined makes iconv fail, and so does one that needs more than four
    // output bytes; one that yields less than a full character leaves outLeft above zero. Each
    // case gives U+FFFD.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1) || outLeft != 0)
        return ReplacementCharacter;
    // The four output bytes are little-endian: 41 00 00 00 gives U+0041.
    return char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
}

// asked is set before iconv is tried, so a page that iconv does not know is tried once and then
// stays unavailable. available becomes true only after all 256 bytes are filled.
struct PageTable {
    bool asked = false;
    bool available = false;
    CodepageChars chars{};
};

// Built on first use; one per 8-bit page.
PageTable& tableOf(Codepage page) {
    // One entry per name, indexed by the page's value. The UTF-8 entry is never filled, so
    // codepageChars returns nullptr for it.
    static std::array<PageTable, Names.size()> tables;
    PageTable& table = tables[std::size_t(page)];
    if (table.asked || page == Codepage::Utf8) return table;
    table.asked = true;
    // UTF-32LE makes every character exactly four bytes, which is the width characterOf reads
    // back.
    const iconv_t cd = iconv_open("UTF-32LE", iconvName(page).c_str());
    // asked is already true here, so later calls return this empty, unavailable table without
    // calling iconv_open again.
    if (cd == iconv_t(-1)) return table;
    for (int byte = 0; byte < 256; ++byte)
        table.chars[std::size_t(byte)] = characterOf(cd, uint8_t(byte));
    iconv_close(cd);
    table.available = true;
    return table;
}

}  // namespace

std::span<const std::string_view> oemCodepageNames() { return std::span(Names).first(OemCount); }
std::span<const std::string_view> codepageNames() { return Names; }

// The comparison is exact and case-sensitive, so "UTF-8" finds nothing while "utf-8" gives
// Codepage::Utf8.
std::optional<Codepage> codepageNamed(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return Codepage(i);
    return std::nullopt;
}

std::string_view codepageName(Codepage page) {
    const std::size_t i = std::size_t(page);
    // A value outside the enumeration gives an empty name instead of indexing past the array.
    return i < Names.size() ? Names[i] : std::string_view();
}

const CodepageChars* codepageChars(Codepage page) {
    // This guard keeps a value beyond the enumeration from indexing the static tables in tableOf.
    if (std::size_t(page) >= Names.size()) return nullptr;
    const PageTable& table = tableOf(page);
    return table.available ? &table.chars : nullptr;
}

bool codepageAvailable(Codepage page) {
    // UTF-8 is decoded without iconv, so it counts as available even though it has no table.
    return page == Codepage::Utf8 || codepageChars(page) != nullptr;
}

bool isLetterCharacter(char32_t c) {
    // The locale is made once per run; a null result means C.UTF-8 is missing, which the fallback
    // below handles.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    // Below 0x80 only the ASCII letters count, so digits and '_' are never letters here.
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // Without the locale every character beyond ASCII may stand in a name.
    if (!unicode) return c != ReplacementCharacter;
    return iswalpha_l(wint_t(c), unicode) != 0;
}

Codepage detectCodepage(std::string_view fileName, Codepage fallback) {
    // The source name is found with DOS manners, so "MAIN.PRG" reaches main.prg.
    const std::optional<std::string> path = resolveExisting(fileName);
    if (!path) return fallback;
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fallback;
    Utf8Check check;
    char chunk[64 * 1024];
    bool ended = false;
    // Reading stops at end of file, at a read error, at the mark, or as soon as the check is
    // broken, since no later byte can make the file UTF-8 again.
    while (!ended && !check.broken()) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is retried instead of being taken as the end.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::string_view piece(chunk, std::size_t(n));
        // Bytes after Ctrl-Z are not checked, so whatever follows the mark cannot turn a UTF-8
        // source into the fallback page.
        if (const std::size_t mark = piece.find(EndOfFileMark); mark != std::string_view::npos) {
            piece = piece.substr(0, mark);
            ended = true;
        }
        check.feed(piece);
    }
    ::close(fd);
    return check.isUtf8() ? Codepage::Utf8 : fallback;
}

std::size_t characterCount(Codepage page, std::string_view text) {
    // In UTF-8 "é" is two bytes but one character; in an 8-bit page every byte is one character.
    return page == Codepage::Utf8 ? utf8Length(text) : text.size();
}

void decodeText(Codepage page, std::string_view text, std::u32string& out) {
    if (page == Codepage::Utf8) {
        for (std::size_t at = 0; at < text.size();) {
            const Utf8Char c = nextUtf8(text, at);
            out += c.code;
            at += c.length;
        }
        return;
    }
    const CodepageChars* chars = codepageChars(page);
    // When iconv does not know the page, each byte becomes the code point of its own value: 0xE9
    // becomes U+00E9.
    for (char byte : text) out += chars ? (*chars)[uint8_t(byte)] : char32_t(uint8_t(byte));
}

void appendTextAsUtf8(Codepage page, std::string_view text, std::string& out) {
    if (page == Codepage::Utf8) {
        for (std::size_t at = 0; at < text.size();) {
            const Utf8Char c = nextUtf8(text, at);
            // Well-formed sequences are copied byte for byte. Each malformed step that nextUtf8
            // reports becomes one U+FFFD, so the output is always valid UTF-8.
            if (c.wellFormed)
                out.append(text.substr(at, c.length));
            else
                appendUtf8(out, ReplacementCharacter);
            at += c.length;
        }
        return;
    }
    const CodepageChars* chars = codepageChars(page);
    // The same fallback as decodeText: without a table, each byte value is taken as its own code
    // point.
    for (char byte : text) appendUtf8(out, chars ? (*chars)[uint8_t(byte)] : char32_t(uint8_t(byte)));
}

}  // namespace tarvo
