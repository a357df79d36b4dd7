// The reading of a module: the lexicon its dialect setting names, or with
// "auto" the classic one until the module shows a construct of the newer
// dialects. With "auto" every line is watched (cheaply: only a line with a
// '/', ':' or ';' outside literals, a '#' first, or a first word that some
// newer form begins with is read closely). The reading turns newer
//  - at the first line that holds a newer construct, and
//  - where the classic reading meets a statement that the newer reading
//    takes otherwise (an EXIT or LOOP that only a FOR, SCAN or SWITCH
//    explains, an END that closes no PRINT block), if the module holds a
//    newer construct anywhere.
// Then (unless the line itself has a Clipper marker) the module's text is
// looked through once for its markers: Clipper's lexicon reads it on when it
// has a Clipper marker anywhere, FoxPro's otherwise. A module without any
// newer construct is read the classic way to its end, exactly as the classic
// program reads it. The lines before the turn hold nothing the two readings
// take differently, but for the word fix-up of "&&" comments, which the
// newer reading leaves alone, and for routine starts with structures still
// open, which end the routine before only after the turn. (Such a routine
// start is not looked into: a classic module's error would cost a look
// through the whole module.)
#pragma once

#include <string_view>

namespace tarvo {

struct EngineState;
struct KeywordForm;

// Before a module is read: its lexicon from the dialect of the run, and its
// file, which the "auto" reading looks through when it must decide.
void SelectReading(EngineState& s, char dialect, std::string_view moduleFile);
// Before every module: no comment or preprocessor branch open.
void ResetReading(EngineState& s);

// While "auto" is undecided: the current line holds a construct of the newer dialects.
bool ShowsNewerConstruct(const EngineState& s);
// While "auto" is undecided: the statement matched by form is one that the
// newer reading takes otherwise.
bool DoubtsClassicReading(const EngineState& s, const KeywordForm& form);
// Decides "auto" for the module (see above). When the reading turns newer,
// the current line is scanned and tokenised again and true is returned: the
// caller classifies it afresh.
bool TurnReadingNewer(EngineState& s);

}  // namespace tarvo
