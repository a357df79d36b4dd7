// UTF-8 read character by character: well-formed sequences, the maximal
// ill-formed pieces that each count as one U+FFFD, counting and cutting
// between characters, and the file test of "auto" fed in pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/utf8.h"

namespace tarvo {
namespace {

// Each case decodes the character at offset 0. Ill-formed input gives ReplacementCharacter, with a
// length of 1 when the lead can never begin a sequence or its second byte is out of range (lone
// 80, C0, F5, ED A0, E0 80, F4 90). A well-formed start cut short keeps its length: 2 when cut by
// "A", 3 when cut by the end.
TEST(Utf8, CharactersAndIllFormedPieces) {
    struct Case {
        const char* what;
        std::string bytes;
        char32_t code;
        int length;
        bool wellFormed;
    } cases[] = {
        {"ASCII", "A", U'A', 1, true},
        {"two bytes", "\xc3\xa3", U'ã', 2, true},
        {"three bytes", "\xe2\x82\xac", U'€', 3, true},
        {"four bytes", "\xf0\x9f\x98\x80", U'😀', 4, true},
        {"a lone continuation byte", "\x80x", ReplacementCharacter, 1, false},
        {"an overlong lead", "\xc0\xaf", ReplacementCharacter, 1, false},
        {"a lead beyond U+10FFFF", "\xf5\x80\x80\x80", ReplacementCharacter, 1, false},
        {"a sequence cut short by ASCII", "\xe2\x82" "A", ReplacementCharacter, 2, false},
        {"a sequence cut short by the end", "\xf0\x9f\x98", ReplacementCharacter, 3, false},
        {"a surrogate", "\xed\xa0\x80", ReplacementCharacter, 1, false},
        {"an overlong three-byte form", "\xe0\x80\x80", ReplacementCharacter, 1, false},
        {"beyond U+10FFFF after F4", "\xf4\x90\x80\x80", ReplacementCharacter, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Utf8Char got = nextUtf8(c.bytes, 0);
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.length, c.length);
        EXPECT_EQ(got.wellFormed, c.wellFormed);
    }
}

TEST(Utf8, CountingAndCuttingBetweenCharacters) {
    // The bytes are n(1) ú(2) "mero "(5) €(3) FF(1) !(1), 13 in all; the stray byte counts as one
    // character, giving 10. utf8Prefix(8) stops after the euro sign at byte 11, and
    // utf8Fitting(10) stops at byte 8 because the euro sign would need bytes 9 to 11.
    const std::string text = "n\xc3\xbamero \xe2\x82\xac\xff!";  // "número €" + a stray byte + "!"
    EXPECT_EQ(utf8Length(text), 10u);
    EXPECT_EQ(utf8Prefix(text, 2), 3u);     // "nú"
    EXPECT_EQ(utf8Prefix(text, 8), 11u);    // up to and with the euro sign
    EXPECT_EQ(utf8Prefix(text, 99), text.size());
    EXPECT_EQ(utf8Fitting(text, 2), 1u);    // "ú" does not fit whole
    EXPECT_EQ(utf8Fitting(text, 10), 8u);   // nor does "€"
    EXPECT_EQ(utf8Fitting(text, 99), text.size());
    std::string out;
    for (char32_t c : {U'a', U'ã', U'€', U'😀'}) appendUtf8(out, c);
    EXPECT_EQ(out, "a\xc3\xa3\xe2\x82\xac\xf0\x9f\x98\x80");
}

// The check counts as UTF-8 only when every piece is well-formed and at least one multi-byte
// character was seen. A sequence split across pieces is joined before judging, but one still open
// after the last piece counts as ill-formed, as does a single bad byte anywhere.
TEST(Utf8, FileCheckNeedsWellFormedTextWithAMultiByteCharacter) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        bool utf8;
    } cases[] = {
        {"ASCII only says nothing", {"IF x\r\n", "ENDIF\r\n"}, false},
        {"a multi-byte character", {"? \"n\xc3\xbamero\"\r\n"}, true},
        {"a character cut by the piece boundary", {"? \"n\xe2\x82", "\xac\"\r\n"}, true},
        {"a boundary after the lead byte only", {"\xf0", "\x9f", "\x98\x80"}, true},
        {"a code page 850 byte", {"? \"Aten\x87\xc6o\"\r\n"}, false},
        {"a sequence the file's end cuts", {"x \xc3"}, false},
        {"an error after good characters", {"\xc3\xa3 ok", " \xff"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Utf8Check check;
        for (const std::string& piece : c.pieces) check.feed(piece);
        EXPECT_EQ(check.isUtf8(), c.utf8);
    }
}

}  // namespace
}  // namespace tarvo
