// The outside checkers of the end-to-end tests: node with the packages of
// tests/e2e/node (npm ci there; .ci/run does it) and headless Chromium.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace tarvo::e2e {

// The program's path on PATH, or "" when there is none.
inline std::string findOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        std::string candidate(rest.substr(0, colon));
        candidate.append("/").append(program);
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return {};
}

inline std::string nodeToolsDirectory() { return std::string(TARVO_SOURCE_DIR) + "/tests/e2e/node"; }

}  // namespace tarvo::e2e
