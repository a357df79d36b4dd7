// How the current module is read: its lexicon (chosen per module from the
// dialect setting; with "auto", classic until the module shows a construct
// of the newer dialects), a block comment left open by the line before, and
// the preprocessor branches open at the current line. Reset before every
// module.
#pragma once

#include <string>
#include <vector>

#include "engine/flow_state.h"
#include "engine/lexicon.h"

namespace tarvo {

// The after-statement switches, kept with a branch's block state.
struct AfterSwitches {
    bool afterDoCase = false, afterLoop = false, afterExit = false, afterReturn = false;
};

// One #if, #ifdef or #ifndef: the block state at it, and, once an #elif or
// #else was met, the state at the end of its first branch, which the code
// after #endif continues from. The code after #endif is dead only when every
// branch (an #if without #else has an empty one) ends in dead code: the
// switches set at the end of all branches so far.
struct ConditionalBranch {
    FlowState atIf;
    AfterSwitches switchesAtIf;
    bool alternativeSeen = false;
    FlowState firstBranchEnd;
    AfterSwitches setInEveryBranch;
};

// Branches nested deeper than this are listed without their block state kept.
constexpr int MaxConditionalDepth = 16;

struct ReadingState {
    const Lexicon* lexicon = &ClassicLexicon;
    // "auto" has not decided yet: the module is read the classic way and each
    // line is watched for a construct of the newer dialects.
    bool autoPending = false;
    bool inBlockComment = false;  // a "/*" is still open
    std::string moduleFile;       // the module's source, as opened

    std::vector<ConditionalBranch> branches;  // innermost last; kept capacity
    int branchDepth = 0;                      // open #if of any depth; branches holds the first ones
    int disabledDepth = 0;                    // inside #if 0: the #if nesting there, else 0
};

}  // namespace tarvo
