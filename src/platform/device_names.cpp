// Recognition of the DOS device names (see device_names.h).
#include "platform/device_names.h"

namespace tarvo {

namespace {

// The name without one trailing ':'.
std::string_view deviceStem(std::string_view name) {
    // Only one colon is removed, so "CON::" leaves "CON:" and names no device.
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    return name;
}

bool equalsIgnoringCase(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Only ASCII letters are folded, and upper must already be in capitals for the comparison
        // to succeed.
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

}  // namespace

bool isConsoleName(std::string_view name) { return equalsIgnoringCase(deviceStem(name), "CON"); }

int printerPortOfName(std::string_view name) {
    std::string_view stem = deviceStem(name);
    if (equalsIgnoringCase(stem, "PRN")) return 1;
    // "LPT" must be followed by exactly one character, so "LPT10" and "LPT" give 0.
    if (stem.size() != 4 || !equalsIgnoringCase(stem.substr(0, 3), "LPT")) return 0;
    char digit = stem[3];
    // The digit becomes the port number, as in '2' - '0' = 2; "LPT4" gives 0.
    return digit >= '1' && digit <= '3' ? digit - '0' : 0;
}

bool isNullDeviceName(std::string_view name) { return equalsIgnoringCase(deviceStem(name), "NUL"); }

bool isSerialPortName(std::string_view name) { return equalsIgnoringCase(deviceStem(name), "AUX"); }

bool isDeviceName(std::string_view name) {
    return isConsoleName(name) || printerPortOfName(name) != 0 || isNullDeviceName(name) || isSerialPortName(name);
}

}  // namespace tarvo
