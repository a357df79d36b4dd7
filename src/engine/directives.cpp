// Directive lines (see directives.h). The state of each open #if (the block
// state at it and at the end of its first branch) is kept in the reading
// state; nesting deeper than MaxConditionalDepth is listed without it.
#include "engine/directives.h"

#include <string_view>

#include "engine/block_stack.h"
#include "engine/classify.h"
#include "engine/engine_state.h"
#include "engine/lexicon.h"
#include "engine/tokens.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// Word n upper-cased (cut to 16 characters).
UpperCopy<16> upperWord(const EngineState& s, int n) { return UpperCopy<16>(Word(s, n)); }

DirectiveAction actionOf(const EngineState& s) {
    const DirectiveForm* form = findDirective(*s.reading.lexicon, upperWord(s, 2).view());
    return form == nullptr ? DirectiveAction::Other : form->action;
}

// The pragma's word: BEGINDUMP, ENDDUMP or another.
bool pragmaIs(const EngineState& s, std::string_view word) {
    return actionOf(s) == DirectiveAction::Pragma && upperWord(s, 3).view() == word;
}

AfterSwitches switchesOf(const MessageState& messages) {
    return {messages.AfterDoCase, messages.AfterLoop, messages.AfterExit, messages.AfterReturn};
}

AfterSwitches bothSet(const AfterSwitches& a, const AfterSwitches& b) {
    return {a.afterDoCase && b.afterDoCase, a.afterLoop && b.afterLoop, a.afterExit && b.afterExit,
            a.afterReturn && b.afterReturn};
}

void restoreSwitches(MessageState& messages, const AfterSwitches& saved) {
    messages.AfterDoCase = saved.afterDoCase;
    messages.AfterLoop = saved.afterLoop;
    messages.AfterExit = saved.afterExit;
    messages.AfterReturn = saved.afterReturn;
}

// The branch record of the innermost #if; nullptr beyond the kept depth.
ConditionalBranch* innermostBranch(ReadingState& reading) {
    const int depth = reading.branchDepth;
    if (depth < 1 || depth > MaxConditionalDepth || std::size_t(depth) > reading.branches.size()) return nullptr;
    return &reading.branches[std::size_t(depth - 1)];
}

void openBranch(EngineState& s) {
    ReadingState& reading = s.reading;
    ++reading.branchDepth;
    if (reading.branchDepth > MaxConditionalDepth) return;
    const std::size_t depth = std::size_t(reading.branchDepth);
    if (reading.branches.size() < depth) reading.branches.resize(depth);
    ConditionalBranch& branch = reading.branches[depth - 1];
    branch.atIf = s.flow;
    branch.switchesAtIf = switchesOf(s.messages);
    branch.alternativeSeen = false;
    branch.setInEveryBranch = {true, true, true, true};
}

// #elif, #else: the first alternative keeps where the first branch ended;
// every alternative starts from the state at the #if.
void alternative(EngineState& s) {
    ConditionalBranch* branch = innermostBranch(s.reading);
    if (branch == nullptr) return;
    if (!branch->alternativeSeen) {
        branch->firstBranchEnd = s.flow;
        branch->alternativeSeen = true;
    }
    branch->setInEveryBranch = bothSet(branch->setInEveryBranch, switchesOf(s.messages));
    RestoreBlocks(s.flow, branch->atIf);
    restoreSwitches(s.messages, branch->switchesAtIf);
}

void closeBranch(EngineState& s) {
    ReadingState& reading = s.reading;
    if (reading.branchDepth == 0) return;
    if (ConditionalBranch* branch = innermostBranch(reading); branch != nullptr) {
        AfterSwitches dead = bothSet(branch->setInEveryBranch, switchesOf(s.messages));
        if (branch->alternativeSeen)
            RestoreBlocks(s.flow, branch->firstBranchEnd);
        else
            dead = bothSet(dead, branch->switchesAtIf);  // the branch not taken
        restoreSwitches(s.messages, dead);
    }
    --reading.branchDepth;
}

// A line inside #if 0: a comment, unless a directive of its nesting.
void disabledLine(EngineState& s) {
    ReadingState& reading = s.reading;
    if (!IsDirectiveLine(s)) {
        s.flow.LineFlags = LineKind::Comment;
        return;
    }
    s.flow.LineFlags = LineKind::Directive;
    switch (actionOf(s)) {
    case DirectiveAction::If: ++reading.disabledDepth; break;
    case DirectiveAction::EndIf: --reading.disabledDepth; break;
    case DirectiveAction::Elif:
    case DirectiveAction::Else:
        if (reading.disabledDepth == 1) reading.disabledDepth = 0;  // its own alternative counts
        break;
    default: break;
    }
}

}  // namespace

bool IsDirectiveLine(const EngineState& s) {
    return !s.reading.lexicon->directives.empty() && s.line.FirstWord == "#";
}

bool EndsDumpBlock(const EngineState& s) { return IsDirectiveLine(s) && pragmaIs(s, "ENDDUMP"); }

bool ClassifyDirective(EngineState& s) {
    if (s.reading.disabledDepth > 0) {
        disabledLine(s);
        return true;
    }
    if (!IsDirectiveLine(s)) return false;
    FlowState& flow = s.flow;
    if (flow.LineFlags == LineKind::InText) {  // #pragma ENDDUMP: the C code ends
        CloseTextBlock(s);
        flow.LineFlags = LineKind::Directive;
        return true;
    }
    flow.LineFlags = LineKind::Directive;
    flow.IsControlLine = false;
    switch (actionOf(s)) {
    case DirectiveAction::If: {
        if (upperWord(s, 2).view() == "IF" && Word(s, 3) == "0" && s.line.WordCount == 3)
            s.reading.disabledDepth = 1;  // #if 0
        else
            openBranch(s);
        break;
    }
    case DirectiveAction::Elif:
    case DirectiveAction::Else: alternative(s); break;
    case DirectiveAction::EndIf: closeBranch(s); break;
    case DirectiveAction::Pragma:
        if (pragmaIs(s, "BEGINDUMP")) OpenTextBlock(s, TextForm::Dump);
        break;
    case DirectiveAction::Other: break;
    }
    return true;
}

}  // namespace tarvo
