// Source bytes as Unicode text (see source_text.h). Printable ASCII, most of
// any program, is copied without a table look-up.
#include "text/source_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace tarvo {

namespace {

// The UTF-8 of one source byte.
std::string_view decodeByte(char c) {
    static constexpr std::string_view Tab = "\t";
    return c == '\t' ? Tab : cp437Utf8(uint8_t(c));
}

bool plainAscii(char c) { return c >= 32 && c < 127; }

// Appends bytes decoded, with escape(c) giving the replacement of an ASCII
// character that the output must escape (empty: none).
template <class Escape>
void appendDecoded(std::string& out, std::string_view bytes, Escape escape) {
    std::size_t run = 0;  // start of the plain characters not yet appended
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const std::string_view escaped = escape(c);
        if (plainAscii(c) && escaped.empty()) continue;
        out.append(bytes.substr(run, i - run));
        out.append(escaped.empty() ? decodeByte(c) : escaped);
        run = i + 1;
    }
    out.append(bytes.substr(run));
}

// The same for a page other than 437: what lies between the escaped ASCII
// characters is decoded from the page (a UTF-8 sequence never holds ASCII
// bytes, so escaping never splits one).
template <class Escape>
void appendDecodedFrom(Codepage page, std::string& out, std::string_view bytes, Escape escape) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::string_view escaped = escape(bytes[i]);
        if (escaped.empty()) continue;
        appendTextAsUtf8(page, bytes.substr(run, i - run), out);
        out.append(escaped);
        run = i + 1;
    }
    appendTextAsUtf8(page, bytes.substr(run), out);
}

std::string_view htmlEscape(char c) {
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return {};
    }
}

}  // namespace

void appendSourceUtf8(std::string& out, std::string_view bytes) {
    appendDecoded(out, bytes, [](char) { return std::string_view(); });
}

void appendHtmlText(std::string& out, std::string_view bytes, Codepage page) {
    if (page == Codepage::Cp437)
        appendDecoded(out, bytes, htmlEscape);
    else
        appendDecodedFrom(page, out, bytes, htmlEscape);
}

void appendJsonText(std::string& out, std::string_view bytes) {
    appendDecoded(out, bytes, [](char c) -> std::string_view {
        switch (c) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\t': return "\\t";
        default: return {};
        }
    });
}

}  // namespace tarvo
