// The code page 437 table: the glyphs the screen shows and their UTF-8 bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace tarvo {
namespace {

TEST(Cp437, GlyphsOfTheControlRangeAndTheUpperHalf) {
    const std::pair<int, char32_t> cases[] = {
        {0, U' '},     {1, U'☺'},    {7, U'•'},    {17, U'◄'},  {30, U'▲'},  {31, U'▼'},  {32, U' '},
        {'A', U'A'},   {127, U'⌂'},  {128, U'Ç'},  {179, U'│'}, {186, U'║'}, {196, U'─'}, {205, U'═'},
        {201, U'╔'},   {219, U'█'},  {225, U'ß'},  {254, U'■'}, {255, 0xA0},
    };
    for (auto [code, glyph] : cases) EXPECT_EQ(cp437ToUnicode(uint8_t(code)), glyph) << code;
}

TEST(Cp437, Utf8BytesMatchTheGlyphs) {
    EXPECT_EQ(cp437Utf8('a'), "a");
    EXPECT_EQ(cp437Utf8(0), " ");
    EXPECT_EQ(cp437Utf8(0x84), "\xc3\xa4");      // ä
    EXPECT_EQ(cp437Utf8(30), "\xe2\x96\xb2");    // ▲
    EXPECT_EQ(cp437Utf8(254), "\xe2\x96\xa0");   // ■
    // Every code gives a well-formed sequence of 1 to 3 bytes.
    for (int code = 0; code < 256; ++code) {
        const std::string_view b = cp437Utf8(uint8_t(code));
        ASSERT_GE(b.size(), 1u);
        ASSERT_LE(b.size(), 3u);
        for (size_t i = 1; i < b.size(); ++i) EXPECT_EQ(uint8_t(b[i]) & 0xC0, 0x80) << code;
    }
}

TEST(Cp437, ReverseLookupForTypedCharacters) {
    for (int code = 32; code < 256; ++code) EXPECT_EQ(unicodeToCp437(cp437ToUnicode(uint8_t(code))), code) << code;
    EXPECT_EQ(unicodeToCp437(U'€'), -1);
    EXPECT_EQ(unicodeToCp437(U'☺'), -1);  // the control range is not typed through its glyphs
}

}  // namespace
}  // namespace tarvo
