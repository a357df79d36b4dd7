// Small helpers of the hostile-input and output-failure tests.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>
#include <string>

#include "e2e/run_tarvo.h"

namespace tarvo::e2e {

inline int occurrences(const std::string& text, const std::string& needle) {
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

// Every line of an output file ends with CR LF, and CR and LF come only so.
inline bool crLfLines(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
    }
    return true;
}

// Source lines with DOS line ends.
inline std::string lines(std::initializer_list<std::string> text) {
    std::string bytes;
    for (const std::string& line : text) bytes += line + "\r\n";
    return bytes;
}

inline RunSettings withTimeout(int seconds) {
    RunSettings settings;
    settings.timeoutSeconds = seconds;
    return settings;
}

// Runs as "nobody" when the tests run as root, for whom no permission bit holds.
inline RunSettings asUser() {
    RunSettings settings;
    settings.unprivileged = true;
    return settings;
}

// True when the program could be started as the unprivileged user (its
// build directory may be closed to others).
inline bool started(const RunResult& r) { return r.exitCode != 126 && r.exitCode != 127; }

// The directory is writable only by its owner: root (or the user running
// the tests) keeps it, and the program runs as someone else or, without
// root, the write bits go.
inline void makeReadOnly(const FixtureRun& dir) { chmod(dir.path().c_str(), geteuid() == 0 ? 0755 : 0555); }

// The program, run as "nobody", may write the directory.
inline bool makeWritableForUser(const FixtureRun& dir) {
    chmod(dir.path().c_str(), 0755);
    return geteuid() != 0 || chown(dir.path().c_str(), 65534, gid_t(-1)) == 0;
}

// A file no one but root may read.
inline void makeUnreadable(const FixtureRun& dir, const std::string& name) {
    chmod((dir.path() + "/" + name).c_str(), 0);
}

constexpr const char* FaultReportStart = "\u25A0 Tarvo v3.0 error ";

}  // namespace tarvo::e2e
