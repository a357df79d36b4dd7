// The findings on standard output instead of the listing, in one of two
// forms: GNU lines (file:line:column: level: message [id]) that editors and
// CI log scanners parse, or one SARIF 2.1.0 log for code scanning. Findings
// are written as they come, module by module; the SARIF log is completed
// by finish.
#pragma once

#include <cstdio>
#include <string>
#include <unordered_map>

#include "report/findings.h"

namespace tarvo {

class DiagnosticsWriter {
public:
    enum class Form { Gnu, Sarif };

    DiagnosticsWriter(Form form, std::FILE* out);
    DiagnosticsWriter(const DiagnosticsWriter&) = delete;
    DiagnosticsWriter& operator=(const DiagnosticsWriter&) = delete;

    void moduleStarted();
    void finding(const Finding& f);
    // Completes the output; false when it could not be written.
    bool finish();

private:
    void gnuLine(std::string_view path, SourcePosition at, std::string_view level, std::string_view message,
                 std::string_view id);
    void sarifResult(const Finding& f);
    void sarifLocation(std::string_view path, SourcePosition at);
    void flushIfFull();

    Form form_;
    std::FILE* out_;
    std::string buffer_;
    bool firstResult_ = true;
    // Findings of the module so far by the hash of their statement, so that
    // equal statements get fingerprints of their own (hash:occurrence).
    std::unordered_map<unsigned long long, int> occurrences_;
};

}  // namespace tarvo
