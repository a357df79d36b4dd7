// What the module pass tells the outputs that only a long option asks for
// (diagnostics for editors and CI, the HTML site). They watch the pass and
// read what it has computed - the current line and its kind, the margin as
// drawn, the messages, the module and name tables - and never write to the
// listing, so the classic report stays as it is. With no observer set the
// pass runs exactly as without this interface. An observer overrides what it
// watches; the rest tell it nothing.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace tarvo {

struct Session;

class PassObserver {
public:
    virtual ~PassObserver() = default;

    // A module's source is open and its listing begun; no line read yet.
    virtual void moduleStarted(Session&) {}
    // Every line of the module, listed or not, right after it was classified.
    virtual void lineClassified(Session&) {}
    // A listed line after its rendering and its checks: its margin as drawn
    // is OutputState::Margin, its messages came before through messageAdded.
    virtual void lineListed(Session&) {}
    // AddMessage stored a message (text without the "Line n: " start);
    // openEntry is the BlockStack index of the structure that an end-of-module
    // message reports as left open, else 0.
    virtual void messageAdded(Session&, std::string_view /*text*/, int /*openEntry*/) {}
    // The module's end-of-program line is written; its outputs close next.
    virtual void moduleEnded(Session&) {}
    // The module of ModuleIndex was reported " not found--possibly a procedure".
    virtual void moduleMissing(Session&) {}
    // A module was named (DO, SET PROCEDURE TO, SET FORMAT TO, or line
    // listLine of the module list, else 0): entry is its ModuleTable number,
    // 0 when the table had no room.
    virtual void moduleNamed(Session&, int /*entry*/, int /*listLine*/) {}
    // LocalNameList is sorted and about to be reported for the current section.
    virtual void sectionXref(Session&) {}
};

// The observers of one pass, each told in the order it was added.
class PassObservers {
public:
    void add(PassObserver& observer) { list_.push_back(&observer); }
    void remove(PassObserver& observer) { std::erase(list_, &observer); }

    void moduleStarted(Session& s) { for (PassObserver* o : list_) o->moduleStarted(s); }
    void lineClassified(Session& s) { for (PassObserver* o : list_) o->lineClassified(s); }
    void lineListed(Session& s) { for (PassObserver* o : list_) o->lineListed(s); }
    void messageAdded(Session& s, std::string_view text, int openEntry) {
        for (PassObserver* o : list_) o->messageAdded(s, text, openEntry);
    }
    void moduleEnded(Session& s) { for (PassObserver* o : list_) o->moduleEnded(s); }
    void moduleMissing(Session& s) { for (PassObserver* o : list_) o->moduleMissing(s); }
    void moduleNamed(Session& s, int entry, int listLine) {
        for (PassObserver* o : list_) o->moduleNamed(s, entry, listLine);
    }
    void sectionXref(Session& s) { for (PassObserver* o : list_) o->sectionXref(s); }

private:
    std::vector<PassObserver*> list_;
};

}  // namespace tarvo
