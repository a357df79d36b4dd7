// The settings records with their factory defaults, each behind its tag. The
// tag bytes exist only in these initialisers, so each occurs exactly once in
// the program file; the patcher takes them from here when it searches.
#include "config/settings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "config/settings_image.h"

namespace tarvo {

void PString::assign(std::string_view value) {
    length = uint8_t(std::min<size_t>(value.size(), sizeof text));
    if (length) std::memcpy(text, value.data(), length);
}

namespace {

constexpr PString pstring(std::string_view value) {
    PString p{};
    p.length = uint8_t(value.size());
    for (size_t i = 0; i < value.size(); ++i) p.text[i] = value[i];
    return p;
}

}  // namespace

// Not static and not const: they must stay in writable initialised data, where
// the patched bytes of the program file are what the program starts with.
TaggedOptionDefaults taggedOptionDefaults = {
    {'T', 'A', 'R', 'V', 'O', ':', 'O', 'P', 'T', 'D', 'E', 'F', 'S', ':', 'V', '3'},
    {
        'S', 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        pstring(""),
        pstring("(screen)"),
        1,
        0,
    },
};

TaggedSetup taggedSetup = {
    {'T', 'A', 'R', 'V', 'O', ':', 'S', 'E', 'T', 'U', 'P', ':', 'V', '3', '.', '0'},
    {
        3,
        pstring("   "),
        1,
        pstring(""),
        pstring(""),
        80,
        63,
        25,
        80,
        255,
        'U',
        'P',
        1,
        0,
        0,
        pstring("PRG"),
        pstring("XRF"),
        pstring("FLO"),
        pstring("PRN"),
        0,
        0,
        '1',
        pstring("\\Tarvo v&V                  &S                 Page &P\\Module:  &M\\"),
        1,
        0x07,
        0x0F,
        0x07,
        0x0C,
        0x0F,
        0x0B,
        0x0F,
        0x07,
        0x0F,
        0x7B,
    },
};

OptionDefaults& settings_detail::optionsRecord = taggedOptionDefaults.record;
Setup& settings_detail::setupRecord = taggedSetup.record;

void setIndentCount(int count) {
    Setup& s = setup();
    s.indentCount = int16_t(count);
    s.indentString.assign(std::string(size_t(std::clamp(count, 0, 255)), ' '));
}

}  // namespace tarvo
