// Diagnostics lines and the SARIF log (see diagnostics.h). The SARIF log is
// written by hand as it streams: tool and rules first, then one result per
// finding. Paths become URIs relative to the working directory, with every
// byte outside the unreserved characters percent-encoded.
#include "report/diagnostics.h"

#include <cstdint>

#include "text/source_text.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

constexpr std::string_view ToolVersion = "3.0";
constexpr std::string_view InformationUri = "https://github.com/tarvo/tarvo";
constexpr std::string_view ModuleEndNote = "the module ends here";
// The buffer goes out once a finding leaves it at or above this size.
constexpr std::size_t FlushAt = 64 * 1024;

// '/' stays unescaped so path separators survive; every other byte outside these is
// percent-encoded.
bool unreservedInUri(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

// A backslash becomes '/' before the test, so "./src\My File.bas" comes out as
// "src/My%20File.bas"; each byte of a multibyte character is encoded on its own.
void appendUri(std::string& out, std::string_view path) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    if (path.starts_with("./")) path.remove_prefix(2);
    for (char c : path) {
        if (c == '\\') c = '/';
        if (unreservedInUri(c)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(Hex[uint8_t(c) >> 4]);
            out.push_back(Hex[uint8_t(c) & 15]);
        }
    }
}

// FNV-1a over the statement without its surrounding blanks.
unsigned long long statementHash(std::string_view statement) {
    // The 64-bit FNV offset basis and prime; trimming first keeps a change of indentation from
    // changing the hash.
    unsigned long long hash = 14695981039346656037ull;
    for (char c : Trim(statement)) hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    return hash;
}

// Always 16 lowercase digits, most significant first: 255 gives "00000000000000ff".
void appendHex(std::string& out, unsigned long long value) {
    static constexpr char Hex[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4) out.push_back(Hex[(value >> shift) & 15]);
}

void appendJsonString(std::string& out, std::string_view bytes) {
    out.push_back('"');
    appendJsonText(out, bytes);
    out.push_back('"');
}

// A comma goes before every rule but the first, so the JSON array has no trailing comma.
void appendRules(std::string& out) {
    bool first = true;
    for (const FindingRule& rule : findingRules()) {
        out.append(first ? "\n" : ",\n");
        first = false;
        out.append("        {\"id\": ");
        appendJsonString(out, rule.id);
        out.append(", \"shortDescription\": {\"text\": ");
        appendJsonString(out, ruleTitle(rule));
        out.append("}, \"fullDescription\": {\"text\": ");
        appendJsonString(out, rule.fullDescription);
        out.append("}, \"defaultConfiguration\": {\"level\": \"");
        out.append(levelName(rule.level));
        out.append("\"}}");
    }
}

}  // namespace

// For SARIF the document is opened up to the "results" array, which stays open for sarifResult and
// finish; the GNU form starts with an empty buffer.
DiagnosticsWriter::DiagnosticsWriter(Form form, std::FILE* out) : form_(form), out_(out) {
    if (form_ != Form::Sarif) return;
    buffer_.append("{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
                   "  \"version\": \"2.1.0\",\n  \"runs\": [{\n    \"tool\": {\"driver\": {\n"
                   "      \"name\": \"tarvo\",\n      \"version\": \"");
    buffer_.append(ToolVersion);
    buffer_.append("\",\n      \"informationUri\": \"");
    buffer_.append(InformationUri);
    buffer_.append("\",\n      \"rules\": [");
    appendRules(buffer_);
    buffer_.append("]\n    }},\n    \"results\": [");
}

// Occurrence counts start again with each module, so fingerprint numbers count repeats within one
// module only.
void DiagnosticsWriter::moduleStarted() { occurrences_.clear(); }

// A finding left open gets a second note line, or a related location, at f.end.
void DiagnosticsWriter::finding(const Finding& f) {
    if (form_ == Form::Sarif) {
        sarifResult(f);
    } else {
        gnuLine(f.path, f.at, levelName(f.rule->level), f.message, f.rule->id);
        if (f.leftOpen) gnuLine(f.path, f.end, "note", ModuleEndNote, {});
    }
    flushIfFull();
}

// Makes "path:line:column: level: message [id]"; the bracketed id is left off when empty, as for
// the module-end note.
void DiagnosticsWriter::gnuLine(std::string_view path, SourcePosition at, std::string_view level,
                                std::string_view message, std::string_view id) {
    std::string& out = buffer_;
    out.append(path);
    out.append(":").append(std::to_string(at.line)).append(":").append(std::to_string(at.column));
    out.append(": ").append(level).append(": ");
    appendSourceUtf8(out, message);
    if (!id.empty()) out.append(" [").append(id).append("]");
    out.push_back('\n');
}

void DiagnosticsWriter::sarifLocation(std::string_view path, SourcePosition at) {
    std::string& out = buffer_;
    out.append("\"physicalLocation\": {\"artifactLocation\": {\"uri\": \"");
    appendUri(out, path);
    out.append("\", \"uriBaseId\": \"%SRCROOT%\"}, \"region\": {\"startLine\": ");
    out.append(std::to_string(at.line)).append(", \"startColumn\": ").append(std::to_string(at.column));
    out.append("}}");
}

void DiagnosticsWriter::sarifResult(const Finding& f) {
    std::string& out = buffer_;
    out.append(firstResult_ ? "\n      {" : ",\n      {");
    firstResult_ = false;
    out.append("\"ruleId\": ");
    appendJsonString(out, f.rule->id);
    // The index is the rule's place in the rules array written by the constructor.
    out.append(", \"ruleIndex\": ").append(std::to_string(ruleIndex(*f.rule)));
    out.append(", \"level\": \"").append(levelName(f.rule->level)).append("\", \"message\": {\"text\": ");
    appendJsonString(out, f.message);
    out.append("},\n       \"locations\": [{");
    sarifLocation(f.path, f.at);
    out.append("}]");
    if (f.leftOpen) {
        out.append(",\n       \"relatedLocations\": [{\"id\": 1, ");
        sarifLocation(f.path, f.end);
        out.append(", \"message\": {\"text\": \"");
        out.append(ModuleEndNote);
        out.append("\"}}]");
    }
    const unsigned long long hash = statementHash(f.statement);
    out.append(",\n       \"partialFingerprints\": {\"primaryLocationLineHash\": \"");
    appendHex(out, hash);
    // The fingerprint is the hash and a count of findings on the same trimmed statement: the
    // second such finding in a module gets ":2".
    out.append(":").append(std::to_string(++occurrences_[hash])).append("\"}}");
}

void DiagnosticsWriter::flushIfFull() {
    // Checked after a finding is appended, so the buffer can pass FlushAt by one finding; a failed
    // fwrite here shows up through ferror in finish.
    if (buffer_.size() < FlushAt) return;
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
}

bool DiagnosticsWriter::finish() {
    // With no results the array closes right after "[" as an empty "[]"; else it closes on a new
    // line after the last result.
    if (form_ == Form::Sarif) buffer_.append(firstResult_ ? "]\n  }]\n}\n" : "\n    ]\n  }]\n}\n");
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
    // ferror stays set after any earlier failed write, so one false covers the whole log.
    return std::fflush(out_) == 0 && !std::ferror(out_);
}

}  // namespace tarvo
