// The structural checks. A line holds at most three messages: the DO CASE
// check and the dead-code notes exclude each other (both depend on the one
// previous statement), the two loop warnings exclude each other, and there is
// at most one block-error message.
//
// Once a structure error has been found, the comment condition (& option) is
// switched off for the rest of the program's life: the conditions saved on
// the stack no longer match the closers that would show them.
#include "engine/structure_checks.h"

#include <string_view>

#include "config/settings.h"
#include "engine/classify.h"
#include "engine/engine_state.h"
#include "engine/messages.h"
#include "platform/screen.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

LineKind innermostOpen(const EngineState& s) { return s.flow.BlockStack[std::size_t(s.flow.Top)].Kind; }

// The message for the structure error of the current line; empty when none applies.
std::string_view blockErrorMessage(EngineState& s) {
    FlowState& flow = s.flow;
    const LineKind kind = flow.LineFlags;
    if (kind == LineKind::Exit || kind == LineKind::Loop) return "Not within a DO WHILE";
    if (kind == LineKind::SetProcedure) return "SET PROC not followed by TO";
    if (kind == LineKind::SetFormat) return "SET FORM not followed by TO";

    options().commentCondition = 0;
    switch (flow.BlockKind) {
    case LineKind::If:
        if (kind == LineKind::EndIf) return "ENDIF without IF or ELSE";
        if (kind == LineKind::Else) return "ELSE without IF";
        return {};
    case LineKind::DoWhile:
        return "ENDDO without DO WHILE";
    case LineKind::DoCase:
        return kind == LineKind::EndCase && !s.messages.AfterDoCase ? "ENDCASE without DO CASE" : "";
    case LineKind::Text:
        return "Unexpected ENDTEXT";
    case LineKind::For:
        return "NEXT without FOR";
    case LineKind::Scan:
        return "ENDSCAN without SCAN";
    case LineKind::PrintJob:
        return "END PRINT without PRINT";
    case LineKind::None:
        if (kind == LineKind::EndBlock) return "END without a structure";
        if (kind != LineKind::CaseClause) return {};
        flow.LineFlags = LineKind::None;  // counts as an ordinary statement from here on
        return "Missing DO CASE statement";
    case LineKind::Switch:
        return "ENDSWITCH without SWITCH";
    case LineKind::Sequence:
        return kind == LineKind::Else ? "RECOVER without SEQUENCE" : "END SEQUENCE without BEGIN";
    case LineKind::Try:
        return kind == LineKind::Else ? "CATCH without TRY" : "ENDTRY without TRY";
    case LineKind::With:
        return "ENDWITH without WITH";
    case LineKind::Class:
        return "ENDCLASS without CLASS";
    default:
        return {};
    }
}

std::string_view openStructureMessage(LineKind kind) {
    switch (kind) {
    case LineKind::If: return "Open IF from line ";
    case LineKind::DoWhile: return "Open WHILE from line ";
    case LineKind::DoCase: return "Open CASE from line ";
    case LineKind::Text: return "Open TEXT from line ";
    case LineKind::For: return "Open FOR from line ";
    case LineKind::Scan: return "Open SCAN from line ";
    case LineKind::PrintJob: return "Open PRINT from line ";
    case LineKind::Switch: return "Open SWITCH from line ";
    case LineKind::Sequence: return "Open BEGIN from line ";
    case LineKind::Try: return "Open TRY from line ";
    case LineKind::With: return "Open WITH from line ";
    case LineKind::Class: return "Open CLASS from line ";
    default: return {};
    }
}

}  // namespace

void CollectLineMessages(EngineState& s) {
    FlowState& flow = s.flow;
    const MessageState& messages = s.messages;
    const LineKind kind = flow.LineFlags;

    if (messages.AfterDoCase) {
        if (kind == LineKind::EndCase)
            AddMessage(s, "Empty DO CASE");
        else if (!isRemark(kind))
            AddMessage(s, "DO CASE not followed by CASE");
    }
    // Closers, clauses, remarks and routine boundaries are reached from
    // elsewhere: no dead code there.
    if (!isRemark(kind) &&
        !isAnyOf(kind, {LineKind::EndIf, LineKind::CaseClause, LineKind::EndDo, LineKind::EndCase, LineKind::Else,
                        LineKind::Procedure, LineKind::Next, LineKind::EndScan, LineKind::EndPrintJob,
                        LineKind::EndSwitch, LineKind::EndBlock, LineKind::EndRoutine, LineKind::Class})) {
        if (messages.AfterLoop) AddMessage(s, "Follows LOOP never executed");
        if (messages.AfterExit) AddMessage(s, "Follows EXIT never executed");
        if (messages.AfterReturn) AddMessage(s, "After RETURN never executed");
    }
    if (kind == LineKind::Return && isAnyOf(innermostOpen(s), {LineKind::DoWhile, LineKind::Scan}))
        AddMessage(s, "Warning:At most 1 iteration");
    if (kind == LineKind::Loop && innermostOpen(s) == LineKind::DoWhile)
        AddMessage(s, "Redundant LOOP statement");
    if (flow.BlockError) {
        const std::string_view message = blockErrorMessage(s);
        if (!message.empty()) AddMessage(s, message);
    }
}

void PrintLineMessages(EngineState& s) {
    MessageState& messages = s.messages;
    if (messages.MessagesPending) {
        const bool shown = LineShown(s);
        for (int i = 1; i <= messages.LineMessageCount; ++i) {
            if (messages.LineMessages[std::size_t(i)].empty()) continue;
            PrintMessage(s, false, i);
            // A line the C option hides gets no line end from the line loop.
            if (!shown) s.outlets.writeReport("", PlainText, true);
        }
    }
    messages.LineMessageCount = 0;
    s.flow.BlockError = false;
    messages.MessagesPending = false;
}

void StructureChecks(EngineState& s) {
    CollectLineMessages(s);
    PrintLineMessages(s);
}

void UpdateAfterSwitches(EngineState& s) {
    const LineKind kind = s.flow.LineFlags;
    if (isRemark(kind)) return;
    MessageState& messages = s.messages;
    messages.AfterDoCase = kind == LineKind::DoCase;
    messages.AfterLoop = kind == LineKind::Loop;
    messages.AfterExit = kind == LineKind::Exit;
    messages.AfterReturn = kind == LineKind::Return;
}

void OpenStructureReport(EngineState& s) {
    for (int i = s.flow.Top; i >= 1; --i) {
        const BlockEntry& entry = s.flow.BlockStack[std::size_t(i)];
        s.messages.LineMessageCount = 0;
        options().commentCondition = 0;
        std::string message(openStructureMessage(entry.Kind));
        message.append(Trim(IntToText(entry.OpenLine, 4)));
        AddMessage(s, message, i);
        PrintMessage(s, true, 1);
    }
}

}  // namespace tarvo
