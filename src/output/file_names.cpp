// Derived file names: see file_names.h.
#include "output/file_names.h"

#include "platform/device_names.h"
#include "text/text_routines.h"

namespace tarvo {

// Only a dot after the directory part ends the name, and the first such dot does: "A.B.PRG" with
// "XRF" gives "A.XRF".
std::string derivedFileName(std::string_view name, std::string_view extension) {
    const size_t nameStart = DirectoryPart(name).size();
    const size_t dot = name.find('.', nameStart);
    std::string result(name.substr(0, dot == std::string_view::npos ? name.size() : dot));
    result += '.';
    result += extension;
    return result;
}

// Checks run in order (blank, then length in bytes against MaxTextLength, then the serial port);
// an empty result accepts the name.
std::string outputNameRefusal(std::string_view name) {
    if (Trim(name).empty()) return "The output file name is empty";
    if (name.size() > MaxTextLength) return "The output file name is longer than 255 characters";
    if (isSerialPortName(name)) return std::string(name) + " is the serial port: it cannot take the output";
    return "";
}

}  // namespace tarvo
