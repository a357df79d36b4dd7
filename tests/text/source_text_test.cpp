// Source bytes as the text of the HTML site and the JSON of SARIF: code page
// 437 decoded to UTF-8, and each output's own characters escaped.
#include <gtest/gtest.h>

#include <string>

#include "text/source_text.h"

namespace tarvo {
namespace {

TEST(SourceText, DecodedAndEscapedForEachOutput) {
    struct Case { std::string bytes, utf8, html, json; };
    const Case cases[] = {
        {"x = 1", "x = 1", "x = 1", "x = 1"},
        {"<a href=\"x\">&'", "<a href=\"x\">&'", "&lt;a href=&quot;x&quot;&gt;&amp;&#39;", "<a href=\\\"x\\\">&'"},
        {"\xB3\xC9\xB0", "\u2502\u2554\u2591", "\u2502\u2554\u2591", "\u2502\u2554\u2591"},
        {"a\tb\\", "a\tb\\", "a\tb\\", "a\\tb\\\\"},
        {std::string("\0\x01\x7F", 3), " \u263A\u2302", " \u263A\u2302", " \u263A\u2302"},
    };
    for (const Case& c : cases) {
        std::string utf8, html, json;
        appendSourceUtf8(utf8, c.bytes);
        appendHtmlText(html, c.bytes);
        appendJsonText(json, c.bytes);
        EXPECT_EQ(utf8, c.utf8) << c.bytes;
        EXPECT_EQ(html, c.html) << c.bytes;
        EXPECT_EQ(json, c.json) << c.bytes;
    }
}

}  // namespace
}  // namespace tarvo
