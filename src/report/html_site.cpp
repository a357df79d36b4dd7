// The HTML site (see html_site.h): module pages as the pass goes, the index
// at the end.
#include "report/html_site.h"

#include <charconv>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "config/settings.h"
#include "engine/reserved_words.h"
#include "output/heading.h"
#include "platform/program.h"
#include "report/module_graph.h"
#include "report/positions.h"
#include "run/session.h"
#include "text/source_text.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// out_ is written to the open page once it holds 256 KiB, and in full at commit.
constexpr std::size_t PageFlushAt = 256 * 1024;

// The PC's sixteen colours, for the settings' attribute bytes.
constexpr std::string_view DosColours[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                              "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                              "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// The low four bits pick the foreground and bits 4 to 6 the background; bit 7 is ignored. For
// example, 0x1E gives #ffff55 on #0000aa.
std::string colourRule(std::string_view selector, uint8_t attribute) {
    return std::string(selector) + "{color:" + std::string(DosColours[attribute & 15]) +
           ";background:" + std::string(DosColours[(attribute >> 4) & 7]) + "}\n";
}

// The fixed rules come first, so the colour rules from the settings appended after them set the
// listing's own colours.
std::string styleSheet() {
    const Setup& st = setup();
    std::string css =
        "body{font-family:'DejaVu Sans',Arial,sans-serif;margin:1em 2em;color:#222;background:#fafafa}\n"
        "pre.listing{font-family:'DejaVu Sans Mono','Liberation Mono',Consolas,monospace;line-height:1.2;"
        "padding:.5em 1em;overflow-x:auto;tab-size:8}\n"
        "pre.listing a.n{color:inherit;text-decoration:none;user-select:none}\n"
        ".r:target{outline:2px solid #ffd700}\n"
        ".f{background:#5a1010}\n.w{background:#4a3a00}\n"
        ".m{font-style:normal;font-weight:bold}\n"
        "table{border-collapse:collapse}td,th{padding:2px 8px;text-align:left;vertical-align:top}\n"
        "tr:nth-child(even){background:#eef}\n.error{color:#b00000}.warning{color:#8a6d00}\n"
        ".missing{color:#888}\nnav{margin-bottom:1em}\n";
    css += colourRule("pre.listing", st.sourceLineColor);
    css += colourRule("pre.listing .d", st.diagramColor);
    css += colourRule("pre.listing .m", st.errorColor);
    css += colourRule("pre.listing .n", st.lineNumberColor);
    css += colourRule("pre.listing .e", st.selectedColor);
    return css;
}

// A page's file name: the module's file name with ".html", any character
// that is not plainly safe in a file name and a URL made '_'.
std::string pageName(std::string_view path) {
    // For example, a path ending in "MY FILE.PRG" gives "MY_FILE.PRG.html"; the extension stays
    // part of the name.
    std::string name(FileNamePart(path));
    for (char& c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_'))
            c = '_';
    return name + ".html";
}

// An empty page gives a same-page link such as "#L12". The page name itself is written as it is,
// without escaping.
void appendLineLink(std::string& out, std::string_view page, int line, std::string_view text) {
    out += "<a href=\"";
    out += page;
    out += "#L" + std::to_string(line) + "\">";
    appendHtmlText(out, text);
    out += "</a>";
}

}  // namespace

// Both parts are escaped. For example, section "MAIN" and name "TOTAL" give "x-MAIN-TOTAL". The
// module pages and the index must build it the same way for their links to meet.
std::string xrefAnchor(std::string_view section, std::string_view name) {
    std::string anchor = "x-";
    appendHtmlText(anchor, section);
    anchor += '-';
    appendHtmlText(anchor, name);
    return anchor;
}

// A directory that cannot be made raises TARVO_FAULT. The trailing slash lets page names be
// appended directly.
HtmlSite::HtmlSite(std::string directory) : directory_(std::move(directory)), style_(styleSheet()) {
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (error) TARVO_FAULT(error.value());
    if (!directory_.ends_with('/')) directory_ += '/';
}

HtmlSite::~HtmlSite() {
    if (page_) std::fclose(page_);
}

// The page is written to the staged temporary file and replaces the real name only in commitPage.
// Every page starts with the same head and style sheet.
void HtmlSite::openPage(const std::string& name, std::string_view title) {
    if (const int error = pageFile_.stage(directory_ + name, false)) TARVO_FAULT(error);
    page_ = std::fopen(pageFile_.temporary().c_str(), "wb");
    if (!page_) TARVO_FAULT(errno);
    out_ = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>";
    appendHtmlText(out_, title);
    out_ += " - Tarvo</title>\n<style>\n";
    out_ += style_;
    out_ += "</style></head><body>\n";
}

// force ignores the threshold; with no open page nothing is written and out_ is kept. A short
// write raises TARVO_FAULT with errno, or with EIO when errno is 0.
void HtmlSite::flushPage(bool force) {
    if (!page_ || (!force && out_.size() < PageFlushAt)) return;
    if (std::fwrite(out_.data(), 1, out_.size(), page_) != out_.size()) TARVO_FAULT(errno ? errno : EIO);
    out_.clear();
}

void HtmlSite::commitPage() {
    flushPage(true);
    // page_ is cleared before closing, so the destructor never closes it twice. When the close
    // fails, the staged file is dropped before the fault is raised.
    std::FILE* const page = page_;
    page_ = nullptr;
    if (std::fclose(page) != 0) {
        const int error = errno;
        pageFile_.drop();
        TARVO_FAULT(error);
    }
    if (const int error = pageFile_.commit()) TARVO_FAULT(error);
}

// Idempotent. The pre is opened by the first line or leftOpen call, and closed again before the
// cross-reference and at the module's end.
void HtmlSite::enterListing() {
    if (inListing_) return;
    out_ += "<pre class=\"listing\">";
    inListing_ = true;
}

void HtmlSite::leaveListing() {
    if (!inListing_) return;
    out_ += "</pre>\n";
    inListing_ = false;
}

void HtmlSite::moduleStarted(const Session& s, std::string_view path) {
    module_ = s.modules.ModuleIndex;
    // A module number outside 1..MaxModules opens no page. The per-line calls then find no page
    // and do nothing.
    if (module_ < 1 || module_ > MaxModules) return;
    Module& m = modules_[std::size_t(module_)];
    m.entry = s.modules.currentEntry();
    m.path = path;
    m.page = pageName(path);
    // The anchors and open-structure lines are kept per page, so they are reset for each module.
    anchors_.clear();
    openLines_.clear();
    openPage(m.page, FileNamePart(path));
    out_ += "<nav><a href=\"index.html\">Index</a></nav>\n<h1>";
    appendHtmlText(out_, path);
    out_ += "</h1>\n";
    inListing_ = false;
}

void HtmlSite::routineStarted(const Session& s, int line) {
    if (!page_) return;
    // Recorded with the current ModuleName and its line; line() anchors it and the index links to
    // it.
    Module& m = modules_[std::size_t(module_)];
    m.routines.push_back({s.modules.ModuleName, line});
}

void HtmlSite::line(const Session& s, int line, std::span<const Finding> findings) {
    if (!page_) return;
    enterListing();
    // A line of every listed source line: appends only, nothing allocated.
    std::string& out = out_;
    char digits[16];
    // to_chars into a stack buffer, so the number is formatted without allocating.
    const std::string_view number(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, line).ptr - digits));
    out += "<span class=\"r";
    // Only the first finding's level colours the row: " f" for an error, " w" for a warning.
    if (!findings.empty()) out += findings.front().rule->level == FindingLevel::Error ? " f" : " w";
    out += "\" id=\"L";
    out += number;
    out += "\">";
    const Module& m = modules_[std::size_t(module_)];
    // A routine anchor is written once per name, on the line where the latest routine starts.
    if (!m.routines.empty() && m.routines.back().line == line && anchors_.insert(m.routines.back().name).second) {
        out += "<a id=\"r-";
        appendHtmlText(out, m.routines.back().name);
        out += "\"></a>";
    }
    out += "<a class=\"n\" href=\"#L";
    out += number;
    out += "\">";
    // Right-aligns the number to five columns; 42 becomes "   42". Longer numbers get no padding.
    out.append(number.size() < 5 ? 5 - number.size() : 0, ' ');
    out += number;
    out += "</a> ";
    const std::string_view margin = s.output.Margin;
    // A margin made only of spaces is copied as it is; anything else is escaped and wrapped in the
    // diagram-colour span.
    if (margin.find_first_not_of(' ') == std::string_view::npos) {
        out += margin;
    } else {
        out += "<span class=\"d\">";
        appendHtmlText(out, margin);
        out += "</span>";
    }
    appendHtmlText(out, s.line.RawLine, s.line.Encoding.page);
    for (const Finding& f : findings) {
        out += "  <span class=\"m\">\xE2\x97\x84 ";  // ◄
        appendHtmlText(out, f.message);
        out += " [";
        out += f.rule->id;
        out += "]</span>";
    }
    out += "</span>\n";
    flushPage();
}

void HtmlSite::leftOpen(const Finding& f) {
    if (!page_) return;
    enterListing();
    // The line is kept so that moduleEnded can colour the row that opened the structure. The
    // message itself appears here, where the module ends.
    openLines_.push_back(f.at.line);
    out_ += "<span class=\"m\">      \xE2\x97\x84 ";
    appendHtmlText(out_, f.message);
    out_ += " (opened at ";
    appendLineLink(out_, "", f.at.line, "line " + std::to_string(f.at.line));
    out_ += "; the module ends at line " + std::to_string(f.end.line) + ") [";
    out_ += f.rule->id;
    out_ += "]</span>\n";
}

void HtmlSite::sectionXref(const Session& s, const SourcePositions& positions) {
    if (!page_) return;
    leaveListing();
    out_ += "<section class=\"xref\"><h2>Variables cross-reference for ";
    appendHtmlText(out_, s.modules.ModuleName);
    out_ += "</h2>\n<table><tr><th>Variable</th><th>Lines (= assigned)</th></tr>\n";
    const VariableOccurrence* record = s.xref.LocalNameList.head;
    while (record) {
        const VariableOccurrence* first = record;
        out_ += "<tr id=\"" + xrefAnchor(first->section.view(), first->name.view()) + "\"><th>";
        appendHtmlText(out_, applyCaseMask(first->caseMask, first->name.view()), s.line.Encoding.page);
        out_ += "</th><td>";
        int lastLine = 0;
        // A line met again right after itself is written once. Each line is mapped to its physical
        // line, and "=" marks an assignment.
        for (; record && record->name.view() == first->name.view(); record = record->next) {
            if (record->line == lastLine) continue;
            lastLine = record->line;
            const int line = positions.physicalLine(record->line);
            appendLineLink(out_, "", line, (record->assigned ? "=" : "") + std::to_string(line));
            out_ += ' ';
        }
        out_ += "</td></tr>\n";
        flushPage();
    }
    out_ += "</table></section>\n";
}

void HtmlSite::moduleEnded(const Session& s) {
    if (!page_) return;
    leaveListing();
    if (!openLines_.empty()) {
        out_ += "<style>";
        for (int line : openLines_) out_ += "#L" + std::to_string(line) + ",";
        out_.back() = '{';
        out_ += "background:#5a1010}</style>\n";
    }
    out_ += "<p class=\"end\">";
    appendHtmlText(out_, endOfProgramText(s.messages.ModuleErrorCount));
    out_ += "</p>\n</body></html>\n";
    commitPage();
}

// Only marks the module for the index, which lists it as not found; no page is made.
void HtmlSite::moduleMissing(const Session& s) {
    const int index = s.modules.ModuleIndex;
    if (index < 1 || index > MaxModules) return;
    modules_[std::size_t(index)].entry = s.modules.currentEntry();
    modules_[std::size_t(index)].missing = true;
}

// Kept for moduleGraph, where from 0 stands for the module list.
void HtmlSite::moduleNamed(int from, int to) { edges_.emplace(from, to); }

void HtmlSite::finding(const Finding& f) {
    // The path is copied into a string because Finding holds it only as a view, and the index
    // table is written after the pass.
    findings_.push_back({std::string(f.path), f.at, f.rule, f.message});
}

}  // namespace tarvo
