// The code pages of the sources: their characters as iconv gives them, the
// names the settings use, the letters that may stand in names, decoding into
// code points and UTF-8, and the file test of "auto".
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "platform/temp_dir.h"
#include "platform/utf8.h"

namespace tarvo {
namespace {

using testing::TempDir;

// Each case ties one byte to the character expected from iconv; in every page tested, the
// printable ASCII bytes 0x20 to 0x7E also map to themselves. A byte the page leaves undefined,
// 0x81 in Cp1252, gives the replacement character.
TEST(Codepage, EveryPageHasItsCharactersFromIconv) {
    struct Case {
        Codepage page;
        uint8_t byte;
        char32_t character;
    } cases[] = {
        {Codepage::Cp437, 0x82, U'é'},  {Codepage::Cp437, 0xB3, U'│'}, {Codepage::Cp437, 0x09, U'\t'},
        {Codepage::Cp850, 0xC6, U'ã'},  {Codepage::Cp850, 0xA3, U'ú'}, {Codepage::Cp852, 0xA5, U'ą'},
        {Codepage::Cp857, 0x9E, U'Ş'},  {Codepage::Cp860, 0x84, U'ã'}, {Codepage::Cp861, 0x8C, U'ð'},
        {Codepage::Cp863, 0x84, U'Â'},  {Codepage::Cp865, 0x9B, U'ø'}, {Codepage::Cp866, 0x80, U'А'},
        {Codepage::Cp866, 0xF1, U'ё'},  {Codepage::Cp1250, 0xB9, U'ą'}, {Codepage::Cp1251, 0xC0, U'А'},
        {Codepage::Cp1252, 0x80, U'€'}, {Codepage::Cp1252, 0x81, ReplacementCharacter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(codepageName(c.page)) + " byte " + std::to_string(c.byte));
        const CodepageChars* chars = codepageChars(c.page);
        ASSERT_NE(chars, nullptr);
        EXPECT_EQ((*chars)[c.byte], c.character);
        for (int ascii = 0x20; ascii < 0x7F; ++ascii) EXPECT_EQ((*chars)[std::size_t(ascii)], char32_t(ascii));
    }
    // UTF-8 has no byte table, yet it counts as an available page.
    EXPECT_EQ(codepageChars(Codepage::Utf8), nullptr);
    EXPECT_TRUE(codepageAvailable(Codepage::Utf8));
}

// Every setting name leads to a page whose name is that same text. "utf-8" is accepted only in
// lower case; the auto name and an unlisted page such as 1253 give no page.
TEST(Codepage, NamesOfTheSettings) {
    for (std::string_view name : codepageNames()) {
        const std::optional<Codepage> page = codepageNamed(name);
        ASSERT_TRUE(page) << name;
        EXPECT_EQ(codepageName(*page), name);
    }
    // Nine OEM pages, the last of them 866.
    EXPECT_EQ(oemCodepageNames().size(), 9u);
    EXPECT_EQ(oemCodepageNames().back(), "866");
    EXPECT_EQ(codepageNamed("utf-8"), Codepage::Utf8);
    EXPECT_FALSE(codepageNamed(AutoCodepageName));
    EXPECT_FALSE(codepageNamed("UTF-8"));
    EXPECT_FALSE(codepageNamed("1253"));
}

// Accented Latin, Polish, Cyrillic letters and ß count as letters; digits, the underscore, box
// drawing, the euro sign, guillemets and the replacement character do not.
TEST(Codepage, LettersBeyondAscii) {
    for (char32_t c : {U'a', U'Z', U'ã', U'Ú', U'ł', U'Ж', U'ё', U'ß'}) EXPECT_TRUE(isLetterCharacter(c)) << unsigned(c);
    for (char32_t c : {U'1', U'_', U'│', U'═', U'€', U'«', ReplacementCharacter})
        EXPECT_FALSE(isLetterCharacter(c)) << unsigned(c);
}

// In Cp850 each byte is one character. In UTF-8 a stray 0xFF, or a sequence cut short such as
// "\xe2\x82" before a blank, becomes one U+FFFD each. characterCount counts characters, not bytes:
// "número" is 7 bytes in UTF-8 but 6 characters.
TEST(Codepage, DecodingIntoCodePointsAndUtf8) {
    std::u32string decoded;
    decodeText(Codepage::Cp850, "Aten\x87\xc6o", decoded);
    EXPECT_EQ(decoded, U"Atenção");
    decoded.clear();
    decodeText(Codepage::Utf8, "a\xff\xc3\xa3", decoded);
    EXPECT_EQ(decoded, U"a\uFFFDã");

    std::string utf8;
    appendTextAsUtf8(Codepage::Cp866, "\x8f\xe0\xa8", utf8);
    EXPECT_EQ(utf8, "При");
    utf8.clear();
    appendTextAsUtf8(Codepage::Utf8, "ok \xe2\x82 \xc3\xa9", utf8);
    EXPECT_EQ(utf8, "ok \xef\xbf\xbd é");
    EXPECT_EQ(characterCount(Codepage::Utf8, "número"), 6u);
    EXPECT_EQ(characterCount(Codepage::Cp850, "n\xa3mero"), 6u);
}

// "auto" takes UTF-8 only when the file is well-formed UTF-8 and has at least one byte beyond
// ASCII: plain ASCII, OEM bytes and a mix fall back to the given page. Bytes after Ctrl-Z are
// ignored, and a file that cannot be read gives the fallback page.
TEST(Codepage, AutoTakesUtf8OnlyForWellFormedTextBeyondAscii) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        Codepage page;
    } cases[] = {
        {"UTF8.PRG", "? \"n\xc3\xbamero\"\r\n", Codepage::Utf8},
        {"ASCII.PRG", "? \"numero\"\r\n", Codepage::Cp866},
        {"OEM.PRG", "? \"\x8f\xe0\xa8\"\r\n", Codepage::Cp866},
        {"MIXED.PRG", "? \"n\xc3\xbamero\" \x8f\r\n", Codepage::Cp866},
        // Behind Ctrl-Z is no longer the source.
        {"EOFMARK.PRG", "? \"n\xc3\xbamero\"\r\n\x1a\xff\xff", Codepage::Utf8},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        EXPECT_EQ(detectCodepage(dir.path() + "/" + c.name, Codepage::Cp866), c.page) << c.name;
    }
    EXPECT_EQ(detectCodepage(dir.path() + "/MISSING.PRG", Codepage::Cp852), Codepage::Cp852);
}

}  // namespace
}  // namespace tarvo
