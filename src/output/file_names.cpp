// Derived file names: see file_names.h.
#include "output/file_names.h"

#include "engine/text_routines.h"

namespace tarvo {

std::string derivedFileName(std::string_view name, std::string_view extension) {
    const size_t nameStart = DirectoryPart(name).size();
    const size_t dot = name.find('.', nameStart);
    std::string result(name.substr(0, dot == std::string_view::npos ? name.size() : dot));
    result += '.';
    result += extension;
    return result;
}

}  // namespace tarvo
