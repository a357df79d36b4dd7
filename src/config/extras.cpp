// The Extras record with its factory values, behind its tag. As with the
// classic records, the tag bytes exist only in this initialiser, so the tag
// occurs exactly once in the program file.
#include "config/extras.h"

#include <algorithm>
#include <cstring>

#include "config/settings_image.h"

namespace tarvo {

// Not static and not const: a save patches these bytes in the program file.
TaggedExtras taggedExtras = {
    {'T', 'A', 'R', 'V', 'O', ':', 'E', 'X', 'T', 'R', 'A', 'S', ':', 'V', '1', '.'},
    {ExtrasVersion, DialectAuto, {'4', '3', '7'}, {'4', '3', '7'}, EncodingClassic, {}},
};

Extras& settings_detail::extrasRecord = taggedExtras.record;

Extras factoryExtras() {
    Extras e{};
    e.version = ExtrasVersion;
    e.dialect = DialectAuto;
    Extras::setName(e.codepage, "437");
    Extras::setName(e.codepageFallback, "437");
    e.outputEncoding = EncodingClassic;
    return e;
}

void adoptExtrasVersion() {
    if (extras().version != ExtrasVersion) extras() = factoryExtras();
}

void Extras::setName(char (&field)[CodepageNameSize], std::string_view name) {
    std::memset(field, 0, CodepageNameSize);
    std::memcpy(field, name.data(), std::min(name.size(), CodepageNameSize));
}

std::string_view Extras::nameOf(const char (&field)[CodepageNameSize]) {
    return {field, strnlen(field, CodepageNameSize)};
}

}  // namespace tarvo
