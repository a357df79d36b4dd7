// The shared text routines. Case changes touch the ASCII letters only, so
// code page 437 characters pass through unchanged.
#include "text/text_routines.h"

#include <algorithm>

#include "platform/host_files.h"

namespace tarvo {

namespace {

bool isPathSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// Number of characters up to and including the last path separator.
std::size_t directoryLength(std::string_view path) {
    // Scanning from the end makes the last separator win: for "A\B\C.PRG" the loop stops at i = 4,
    // so DirectoryPart gives "A\B\" and FileNamePart gives "C.PRG".
    for (std::size_t i = path.size(); i > 0; --i)
        if (isPathSeparator(path[i - 1])) return i;
    return 0;
}

}  // namespace

std::string_view TrimLeft(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isBlankOrControl(text[start])) ++start;
    return text.substr(start);
}

// Blanks are cut from the end first, and TrimLeft then handles the start. A text made only of
// blanks and control characters becomes an empty view.
std::string_view Trim(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && isBlankOrControl(text[end - 1])) --end;
    return TrimLeft(text.substr(0, end));
}

void makeUpperCase(std::string& text) {
    for (char& c : text) c = upperChar(c);
}

bool equalsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (upperChar(text[i]) != upper[i]) return false;
    return true;
}

std::string UpperCase(std::string_view text) {
    std::string result(text);
    makeUpperCase(result);
    return result;
}

std::string LowerCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = lowerChar(c);
    return result;
}

std::string_view DirectoryPart(std::string_view path) { return path.substr(0, directoryLength(path)); }

std::string_view FileNamePart(std::string_view path) { return path.substr(directoryLength(path)); }

std::string Replicate(char c, int n) {
    // The clamp keeps the count between 0 and MaxTextLength, so a negative n gives an empty string
    // and a larger n stops at 255 characters.
    return std::string(std::size_t(std::clamp(n, 0, int(MaxTextLength))), c);
}

// The count includes both ends: Spaces(3, 5) gives 3 blanks.
std::string Spaces(int from, int to) { return to < from ? std::string() : Replicate(' ', to - from + 1); }

std::string IntToText(int value, int width) {
    std::string digits = std::to_string(value);
    // The width is capped at 255. IntToText(42, 5) pads with 3 blanks to give "   42". When the
    // digits are already at least width long, padding is 0 or below and the digits come back
    // unpadded.
    const int padding = std::min(width, int(MaxTextLength)) - int(digits.size());
    return padding > 0 ? Replicate(' ', padding) + digits : digits;
}

bool FileExists(std::string_view name) { return fileExists(name); }

int AdvanceColumn(std::string_view text, int column) {
    // A tab moves to the next column of the form 8k + 1: column 1 or 5 goes to 9, and column 9
    // goes to 17. Every other character moves one column.
    for (char c : text) column = c == '\t' ? (column - 1) / 8 * 8 + 9 : column + 1;
    return column;
}

}  // namespace tarvo
