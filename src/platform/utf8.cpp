// UTF-8 decoding with the replacement of ill-formed pieces.
#include "platform/utf8.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

// The length of the sequence a lead byte opens; 0 for a byte that opens none
// (a continuation byte, an overlong lead C0/C1, F5 and above).
int sequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The range the second byte must lie in after this lead: narrower than
// 80..BF where the lead alone would allow overlong forms, surrogates or
// code points above U+10FFFF.
void secondByteRange(uint8_t lead, uint8_t& low, uint8_t& high) {
    low = 0x80;
    high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    else if (lead == 0xED) high = 0x9F;
    else if (lead == 0xF0) low = 0x90;
    else if (lead == 0xF4) high = 0x8F;
}

bool isAscii8(const char* p) {
    uint64_t eight;
    std::memcpy(&eight, p, 8);
    return (eight & 0x8080808080808080u) == 0;
}

}  // namespace

Utf8Char nextUtf8(std::string_view text, std::size_t at) {
    const uint8_t lead = uint8_t(text[at]);
    const int length = sequenceLength(lead);
    if (length == 1) return {lead, 1, true};
    if (length == 0) return {ReplacementCharacter, 1, false};
    char32_t code = lead & (0xFF >> (length + 1));
    uint8_t low, high;
    secondByteRange(lead, low, high);
    for (int k = 1; k < length; ++k) {
        if (at + std::size_t(k) >= text.size()) return {ReplacementCharacter, uint8_t(k), false};
        const uint8_t byte = uint8_t(text[at + std::size_t(k)]);
        if (byte < low || byte > high) return {ReplacementCharacter, uint8_t(k), false};
        code = (code << 6) | (byte & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {code, uint8_t(length), true};
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count)
        at += uint8_t(text[at]) < 0x80 ? 1 : nextUtf8(text, at).length;
    return count;
}

std::size_t utf8Prefix(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (; count > 0 && at < text.size(); --count)
        at += uint8_t(text[at]) < 0x80 ? 1 : nextUtf8(text, at).length;
    return at;
}

std::size_t utf8Fitting(std::string_view text, std::size_t limit) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t next = at + (uint8_t(text[at]) < 0x80 ? 1 : nextUtf8(text, at).length);
        if (next > limit) break;
        at = next;
    }
    return at;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

void Utf8Check::feed(std::string_view bytes) {
    if (broken_) return;
    std::size_t i = 0;
    if (pending_ > 0) {
        // Complete the sequence that the end of the last piece cut.
        const std::size_t need = std::size_t(sequenceLength(uint8_t(buffer_[0])));
        const std::size_t take = std::min(need - pending_, bytes.size());
        std::copy_n(bytes.data(), take, buffer_ + pending_);
        pending_ += take;
        if (pending_ < need) return;
        const Utf8Char c = nextUtf8(std::string_view(buffer_, pending_), 0);
        broken_ = !c.wellFormed;
        multibyte_ = true;
        pending_ = 0;
        i = take;
    }
    while (i < bytes.size() && !broken_) {
        if (i + 8 <= bytes.size() && isAscii8(bytes.data() + i)) {
            i += 8;
            continue;
        }
        const uint8_t lead = uint8_t(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t need = std::size_t(sequenceLength(lead));
        if (need == 0) {
            broken_ = true;
            return;
        }
        if (i + need > bytes.size()) {
            // The sequence goes on in the next piece; judged there.
            pending_ = bytes.size() - i;
            std::copy_n(bytes.data() + i, pending_, buffer_);
            return;
        }
        const Utf8Char c = nextUtf8(bytes, i);
        broken_ = !c.wellFormed;
        multibyte_ = true;
        i += c.length;
    }
}

}  // namespace tarvo
