// What the module pass tells the outputs that only a long option asks for
// (diagnostics for editors and CI, the HTML site). They watch the pass and
// read what it has computed - the current line and its kind, the margin as
// drawn, the messages, the module and name tables - and never write to the
// listing, so the classic report stays as it is. With no observer set the
// pass runs exactly as without this interface.
#pragma once

#include <string_view>

namespace tarvo {

struct Session;

class PassObserver {
public:
    virtual ~PassObserver() = default;

    // A module's source is open and its listing begun; no line read yet.
    virtual void moduleStarted(Session& s) = 0;
    // Every line of the module, listed or not, right after it was classified.
    virtual void lineClassified(Session& s) = 0;
    // A listed line after its rendering and its checks: its margin as drawn
    // is OutputState::Margin, its messages came before through messageAdded.
    virtual void lineListed(Session& s) = 0;
    // AddMessage stored a message (text without the "Line n: " start);
    // openEntry is the BlockStack index of the structure that an end-of-module
    // message reports as left open, else 0.
    virtual void messageAdded(Session& s, std::string_view text, int openEntry) = 0;
    // The module's end-of-program line is written; its outputs close next.
    virtual void moduleEnded(Session& s) = 0;
    // The module of ModuleIndex was reported " not found--possibly a procedure".
    virtual void moduleMissing(Session& s) = 0;
    // A module was named (DO, SET PROCEDURE TO, SET FORMAT TO, or line
    // listLine of the module list, else 0): entry is its ModuleTable number,
    // 0 when the table had no room.
    virtual void moduleNamed(Session& s, int entry, int listLine) = 0;
    // LocalNameList is sorted and about to be reported for the current section.
    virtual void sectionXref(Session& s) = 0;
};

}  // namespace tarvo
