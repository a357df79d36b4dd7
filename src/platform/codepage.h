// The code pages that dBASE sources are written in, and their characters in
// Unicode. The characters of the 8-bit pages come from glibc's iconv, asked
// once per page for each of the 256 bytes the first time the page is needed;
// no table of them is typed in here. UTF-8 sources are read with
// platform/utf8.h. Code page 437 is also tarvo's own character set (its
// diagrams, frames and menus, platform/cp437.h); as a source page it is read
// through iconv like the others, so that its control bytes are the control
// characters they stand for in a text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvo {

enum class Codepage : uint8_t {
    Cp437, Cp850, Cp852, Cp857, Cp860, Cp861, Cp863, Cp865, Cp866, Cp1250, Cp1251, Cp1252, Utf8
};

// The names the settings and the options use: the OEM pages "437" to "866",
// which may also be the fallback of "auto", then "1250" to "1252" and "utf-8".
std::span<const std::string_view> oemCodepageNames();
std::span<const std::string_view> codepageNames();
constexpr std::string_view AutoCodepageName = "auto";

std::optional<Codepage> codepageNamed(std::string_view name);
std::string_view codepageName(Codepage page);

using CodepageChars = std::array<char32_t, 256>;
// The characters of an 8-bit page's bytes; a byte the page leaves undefined
// is U+FFFD. nullptr for UTF-8, and when iconv does not know the page.
const CodepageChars* codepageChars(Codepage page);
// Whether a run can read sources in the page (iconv knows it).
bool codepageAvailable(Codepage page);

// Whether a character is a letter by Unicode's classes (as the C.UTF-8 locale
// has them): what may stand in a name besides the ASCII letters.
bool isLetterCharacter(char32_t c);

// The page of the source file with the setting "auto": UTF-8 when the whole
// file is well-formed UTF-8 and holds at least one character beyond ASCII,
// else the fallback. A file that cannot be read gets the fallback (the module
// pass meets the failure when it opens the file).
Codepage detectCodepage(std::string_view fileName, Codepage fallback);

// The number of characters of text read in page.
std::size_t characterCount(Codepage page, std::string_view text);
// The characters of text read in page, appended to out.
void decodeText(Codepage page, std::string_view text, std::u32string& out);
// The same, appended to out as UTF-8.
void appendTextAsUtf8(Codepage page, std::string_view text, std::string& out);

}  // namespace tarvo
