// The markers of the newer dialects in a module's text: whether it holds any
// construct that no dBASE III program holds, and whether it holds one that
// only Clipper and Harbour have (a "//" or "/*" comment, ":=", an #include,
// #command or #translate line, a LOCAL or STATIC declaration, or FUNCTION
// name( ). The look-through follows the classic reading of lines
// (continuations, literals, comment lines, TEXT blocks) closely enough that
// nothing inside a literal, a comment or a text block counts. It streams the
// file in blocks and stops at the first Clipper marker; it also reads a
// single line for the line-by-line watch of the "auto" reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarvo {

struct Lexicon;

struct ModuleMarkers {
    bool newer = false;    // a construct no dBASE III program holds
    bool clipper = false;  // a construct only Clipper and Harbour have
};

// The markers of a module's text, given block by block.
class MarkerScan {
public:
    explicit MarkerScan(const Lexicon& newer) : lexicon_(newer) {}

    // The next bytes of the module. False once nothing more can change the
    // markers (a Clipper marker was found, or a Ctrl-Z ended the text).
    bool feed(std::string_view block);
    // The end of the module: a last line without a line end is looked at.
    void finish();
    // One logical line of statement text (not a text line) on its own.
    void statementLine(std::string_view text) { physicalLine(text, true); }

    const ModuleMarkers& markers() const { return markers_; }

private:
    void lineEnded(std::string_view text, bool mayHoldMarks);
    void physicalLine(std::string_view text, bool mayHoldMarks);
    void textLine(std::string_view text);
    void statementStart(std::string_view text, bool readClosely);
    void keywordLine(std::span<const uint8_t> forms, bool asksSecond, std::string_view rest);
    void directive(std::string_view text);
    void scanCode(std::string_view text);
    void addCarry(std::string_view piece);
    bool decided() const { return markers_.clipper || ended_; }

    const Lexicon& lexicon_;
    ModuleMarkers markers_;
    bool ended_ = false;        // a Ctrl-Z ends the text
    bool continued_ = false;    // the next physical line continues the statement
    bool comment_ = false;      // the statement being read is a comment
    char quote_ = 0;            // the character that closes the literal open at the line end
    bool textFollows_ = false;  // the statement is TEXT: text lines follow it
    bool inText_ = false;
    bool textContinued_ = false;
    bool crPending_ = false;    // the last block ended with a CR (a LF may follow)
    bool carrying_ = false;     // a line runs on into the next block
    char carry_[256];  // the first carryLength_ characters are set
    std::size_t carryLength_ = 0;
};

// Reads the named module through MarkerScan (only an ordinary file: the
// console or a pipe cannot be read twice). A file that cannot be read has
// no markers; the module pass meets the failure itself.
ModuleMarkers scanModuleMarkers(std::string_view fileName);

}  // namespace tarvo
