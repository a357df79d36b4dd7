// A short name kept inside its record, so that a record of the name lists
// is one allocation and a table of words needs none.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvo {

// Room for a name of up to N characters, kept inside the record so that a
// record is one allocation. Longer text is cut when it is stored.
template <std::size_t N>
struct ShortText {
    char text[N];
    uint8_t length = 0;

    void assign(std::string_view value) {
        length = uint8_t(std::min(value.size(), N));
        std::copy_n(value.data(), length, text);
    }
    std::string_view view() const { return {text, length}; }
};

}  // namespace tarvo
