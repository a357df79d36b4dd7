// Terminal key bytes decoded into key codes, and the scripted keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/keyboard_decoder.h"
#include "platform/keyboard_script.h"

namespace tarvo {
namespace {

// All bytes are fed at once. If input is still incomplete, timeout is called, as when the input
// delay runs out. This turns a lone Esc into KeyEsc and drops a cut-off sequence. Then every
// decoded key is drained.
std::vector<int> decode(std::string_view bytes, bool thenTimeout = true) {
    KeyDecoder d;
    d.feed(bytes);
    if (thenTimeout && d.pending()) d.timeout();
    std::vector<int> keys;
    while (d.hasKey()) keys.push_back(d.nextKey());
    return keys;
}

// An extended key comes as two codes, 0 and then the scan code.
std::vector<int> ext(int scan) { return {0, scan}; }

struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
};

// Modifier parameters in CSI sequences are ignored. Alt with a key gives that key's PC Alt scan
// code. Unknown or over-long sequences, NUL, broken UTF-8 and characters missing from code page
// 437 are dropped, and the keys after them are still decoded.
TEST(KeyDecoder, DecodesTheTerminalsKeySequences) {
    const std::vector<Case> cases = {
        {"letter", "a", {'a'}},
        {"enter", "\r", {KeyEnter}},
        {"tab", "\t", {KeyTab}},
        {"ctrl-c is a key", "\x03", {3}},
        {"delete is backspace", "\x7f", {KeyBackspace}},
        {"ctrl-h is backspace", "\x08", {KeyBackspace}},
        {"up csi", "\x1b[A", ext(ScanUp)},
        {"down csi", "\x1b[B", ext(ScanDown)},
        {"right csi", "\x1b[C", ext(ScanRight)},
        {"left csi", "\x1b[D", ext(ScanLeft)},
        {"up ss3", "\x1bOA", ext(ScanUp)},
        {"left ss3", "\x1bOD", ext(ScanLeft)},
        {"home H", "\x1b[H", ext(ScanHome)},
        {"end F", "\x1b[F", ext(ScanEnd)},
        {"home ss3", "\x1bOH", ext(ScanHome)},
        {"end ss3", "\x1bOF", ext(ScanEnd)},
        {"home 1~", "\x1b[1~", ext(ScanHome)},
        {"home 7~", "\x1b[7~", ext(ScanHome)},
        {"end 4~", "\x1b[4~", ext(ScanEnd)},
        {"end 8~", "\x1b[8~", ext(ScanEnd)},
        {"ins", "\x1b[2~", ext(ScanIns)},
        {"del", "\x1b[3~", ext(ScanDel)},
        {"pgup", "\x1b[5~", ext(ScanPgUp)},
        {"pgdn", "\x1b[6~", ext(ScanPgDn)},
        {"f1 ss3", "\x1bOP", ext(ScanF1)},
        {"f2 ss3", "\x1bOQ", ext(60)},
        {"f3 ss3", "\x1bOR", ext(61)},
        {"f4 ss3", "\x1bOS", ext(62)},
        {"f1 11~", "\x1b[11~", ext(ScanF1)},
        {"f4 14~", "\x1b[14~", ext(62)},
        {"f5", "\x1b[15~", ext(63)},
        {"f6", "\x1b[17~", ext(64)},
        {"f7", "\x1b[18~", ext(65)},
        {"f8", "\x1b[19~", ext(66)},
        {"f9", "\x1b[20~", ext(67)},
        {"f10", "\x1b[21~", ext(ScanF10)},
        {"f11", "\x1b[23~", ext(133)},
        {"f12", "\x1b[24~", ext(134)},
        {"linux console f1", "\x1b[[A", ext(ScanF1)},
        {"linux console f5", "\x1b[[E", ext(63)},
        {"ctrl-up ignores the modifier", "\x1b[1;5A", ext(ScanUp)},
        {"shift-f5 ignores the modifier", "\x1b[15;2~", ext(63)},
        {"shift-tab", "\x1b[Z", ext(15)},
        {"keypad enter", "\x1bOM", {KeyEnter}},
        {"keypad digit", "\x1bOp", {'0'}},
        {"lone esc after the delay", "\x1b", {KeyEsc}},
        {"esc esc", "\x1b\x1b", {KeyEsc, KeyEsc}},
        {"alt-x is the pc's alt-x", "\x1bx", ext(45)},
        {"alt-Q", "\x1bQ", ext(16)},
        {"alt-1", "\x1b" "1", ext(120)},
        {"esc then another key", "\x1b\r", {KeyEsc, KeyEnter}},
        {"keys run together", "ab\x1b[Ac\r", {'a', 'b', 0, ScanUp, 'c', KeyEnter}},
        {"unknown tilde code dropped", "\x1b[99~z", {'z'}},
        {"unknown final dropped", "\x1b[5uz", {'z'}},
        {"over-long sequence dropped", "\x1b[" + std::string(40, '1') + "~", {}},
        {"cut-off sequence dropped", "\x1b[1", {}},
        {"nul dropped", std::string("\0a", 2), {'a'}},
        {"utf-8 umlaut to cp437", "\xc3\xa4", {0x84}},
        {"utf-8 box drawing to cp437", "\xe2\x95\x90", {205}},
        {"utf-8 without a pc character dropped", "\xe2\x82\xac" "a", {'a'}},
        {"broken utf-8 dropped", "\xc3" "a", {'a'}},
        {"stray continuation dropped", "\x80" "a", {'a'}},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

// Without a timeout, partial input is held: pending stays true and no key comes out until the
// sequence or the UTF-8 character is complete. nextKey returns -1 once nothing is queued.
TEST(KeyDecoder, WaitsForTheRestOfASequence) {
    KeyDecoder d;
    d.feed("\x1b");
    EXPECT_TRUE(d.pending());
    EXPECT_FALSE(d.hasKey());
    d.feed("[");
    EXPECT_TRUE(d.pending());
    d.feed("A");
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(d.nextKey(), 0);
    EXPECT_EQ(d.nextKey(), ScanUp);
    EXPECT_EQ(d.nextKey(), -1);

    // Code page 437 puts é at 0x82.
    d.feed("\xc3");  // first half of a UTF-8 character
    EXPECT_TRUE(d.pending());
    d.feed("\xa9");
    EXPECT_EQ(d.nextKey(), 0x82);  // é
}

// remaining counts codes, so the extended key counts two and the total is 5. Past the end, readKey
// keeps returning Esc and readsPastEnd counts those reads.
TEST(ScriptKeyboard, GivesItsKeysThenEscForever) {
    ScriptKeyboard k("a\r");
    k.pushExtended(ScanPgDn);
    k.push(std::vector<int>{27});
    EXPECT_EQ(k.remaining(), 5u);
    std::vector<int> read;
    while (k.keyPressed()) read.push_back(k.readKey());
    EXPECT_EQ(read, (std::vector<int>{'a', KeyEnter, 0, ScanPgDn, KeyEsc}));
    EXPECT_FALSE(k.keyPressed());
    EXPECT_EQ(k.readKey(), KeyEsc);
    EXPECT_EQ(k.readKey(), KeyEsc);
    EXPECT_EQ(k.readsPastEnd(), 2);

    // The list constructor takes codes exactly as given: 0 and ScanUp come back as two separate
    // codes.
    ScriptKeyboard codes({0, ScanUp, 13});
    EXPECT_EQ(codes.readKey(), 0);
    EXPECT_EQ(codes.readKey(), ScanUp);
    EXPECT_EQ(codes.readKey(), 13);
}

}  // namespace
}  // namespace tarvo
