// Helpers for the settings-save tests: the tags and record bytes as they are
// in memory, program-like files built around them, and a byte comparison in
// the manner of `cmp -l`.
#pragma once

#include <string>
#include <vector>

#include "config/settings_image.h"

namespace tarvo::testing {

// Named here because inside a test body "Setup" is gtest's own member.
constexpr size_t OptionsSize = sizeof(OptionDefaults);
constexpr size_t SetupSize = sizeof(Setup);
constexpr size_t ReportHeadingOffset = offsetof(Setup, reportHeading);

inline std::string optionTag() { return {taggedOptionDefaults.tag, SettingsTagLength}; }
inline std::string setupTag() { return {taggedSetup.tag, SettingsTagLength}; }
inline std::string optionBytes() {
    return {reinterpret_cast<const char*>(&options()), OptionsSize};
}
inline std::string setupBytes() { return {reinterpret_cast<const char*>(&setup()), SetupSize}; }
inline std::string extrasTag() { return {taggedExtras.tag, SettingsTagLength}; }
inline std::string extrasBytes() { return {reinterpret_cast<const char*>(&extras()), sizeof(Extras)}; }

// Offsets of every occurrence of needle in haystack.
inline std::vector<size_t> occurrences(const std::string& haystack, const std::string& needle) {
    std::vector<size_t> found;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        found.push_back(at);
    return found;
}

// The offsets at which two files of equal size differ.
inline std::vector<size_t> differingOffsets(const std::string& a, const std::string& b) {
    std::vector<size_t> offsets;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) offsets.push_back(i);
    return offsets;
}

// Keeps the records as they were and puts them back at the end of a test.
class SettingsGuard {
public:
    SettingsGuard() : options_(options()), setup_(setup()), extras_(extras()) {}
    ~SettingsGuard() {
        options() = options_;
        setup() = setup_;
        extras() = extras_;
    }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    OptionDefaults options_;
    Setup setup_;
    Extras extras_;
};

}  // namespace tarvo::testing
