// Settings shown in edit fields and stored back from them.
#include "ui/setting_fields.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"
#include "text/text_routines.h"
#include "ui/field_editor.h"

namespace tarvo {

namespace {

// Gathers the lambdas into one callable, so std::visit picks the lambda that matches each binding
// alternative.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

// Copies two bytes from the offset inside setup(); memcpy avoids an unaligned int16_t access in
// the packed record.
int16_t readNumber(const NumberSetting& b) {
    int16_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(&setup()) + b.offset, sizeof value);
    return value;
}

void writeNumber(const NumberSetting& b, int16_t value) {
    std::memcpy(reinterpret_cast<char*>(&setup()) + b.offset, &value, sizeof value);
}

}  // namespace

int fieldNumber(std::string_view field) {
    if (field.empty() ||
        !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    int value = 0;
    // Clamping at every step keeps value at 32767 or below, so value * 10 + 9 cannot overflow. For
    // example, "99999" gives 32767 and "123" gives 123, while "12a" and "" were already turned
    // into 0 above.
    for (char c : field) value = std::min(value * 10 + (c - '0'), 32767);
    return value;
}

std::string shownSetting(const SettingBinding& binding) {
    return std::visit(Overloaded{
                          [](const YesNoSetting& b) { return std::string(*b.flag ? "Y" : "N"); },
                          [](const DiagramSetting& b) { return std::string(*b.flag ? "G" : "T"); },
                          [](const LetterSetting& b) { return std::string(1, *b.letter); },
                          [](const NumberSetting& b) { return std::to_string(readNumber(b)); },
                          [](const IndentSetting&) { return std::to_string(setup().indentCount); },
                          [](const TextSetting& b) { return std::string(b.text->view()); },
                          [](const CodepageSetting& b) {
                              // strnlen stops at CodepageNameSize, so a name that fills the array
                              // without a terminator is read whole and no further.
                              return std::string(*b.name, strnlen(*b.name, CodepageNameSize));
                          },
                      },
                      binding);
}

void storeSetting(const SettingBinding& binding, std::string_view field) {
    std::visit(Overloaded{
                   [&](const YesNoSetting& b) { *b.flag = field == "Y"; },
                   [&](const DiagramSetting& b) { *b.flag = field == "G"; },
                   [&](const LetterSetting& b) {
                       // An empty field keeps the current letter instead of storing a terminator.
                       if (!field.empty()) *b.letter = field[0];
                   },
                   [&](const NumberSetting& b) { writeNumber(b, int16_t(fieldNumber(field))); },
                   [&](const IndentSetting&) { setIndentCount(fieldNumber(field)); },
                   [&](const TextSetting& b) { b.text->assign(field); },
                   [&](const CodepageSetting& b) {
                       // The name is lower-cased before the lookup, so the field's case does not
                       // decide the match.
                       const std::string name = LowerCase(field);
                       const auto names = b.oemOnly ? oemCodepageNames() : codepageNames();
                       // "auto" is accepted only for the main page; the OEM fallback must name a
                       // real page.
                       const bool known = std::find(names.begin(), names.end(), name) != names.end() ||
                                          (!b.oemOnly && name == AutoCodepageName);
                       // A name not found leaves the stored name unchanged.
                       if (known) Extras::setName(*b.name, name);
                   },
               },
               binding);
}

CharSet caseLetters() {
    return charSet("LNPSU");
}
CharSet diagramLetters() {
    return charSet("GT");
}
CharSet yesNoLetters() {
    return charSet("NY");
}
CharSet portDigits() {
    // Printer ports 1 to 3.
    return charRange('1', '3');
}
CharSet digits() {
    return charRange('0', '9');
}
CharSet extensionChars() {
    return charSet("!$-_") | digits() | charRange('A', 'Z');
}
CharSet headingChars() {
    // Space through '}', so '~' cannot be typed in a heading.
    return charRange(' ', '}');
}
CharSet fileNameChars() {
    // Leaves out the blank, '*', ';' to '?' and the lower-case letters, so a name cannot hold a
    // wildcard.
    return charRange('!', ')') | charRange('+', ':') | charRange('@', '`') | charRange('{', '~');
}
CharSet dialectLetters() {
    return charSet("ACDF");
}
CharSet encodingLetters() {
    return charSet("CU");
}
// The digits of the pages and the letters of "utf-8" and "auto", in either case.
CharSet codepageNameChars() {
    return digits() | charSet("-AFOTUafotu");
}

}  // namespace tarvo
