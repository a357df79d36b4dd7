// The rules of the findings (see finding_rules.h). Structure errors are
// errors; dead code and the loop that runs at most once are warnings, as is
// a called module that is not found, which may well be a procedure.
#include "report/finding_rules.h"

#include <array>

namespace tarvo {

namespace {

// Short names for the level column of the table below.
constexpr FindingLevel E = FindingLevel::Error;
constexpr FindingLevel W = FindingLevel::Warning;

// Each entry is id, listingText, level, message, shortDescription, fullDescription, leftOpen. The
// order is the SARIF rules array that ruleIndex counts into. The last three entries are also
// reached by their position from the end, so they must stay last.
constexpr std::array<FindingRule, 29> Rules = {{
    {"tarvo-empty-do-case", "Empty DO CASE", E, "", "",
     "A DO CASE is closed by ENDCASE before any CASE or OTHERWISE.", false},
    {"tarvo-do-case-without-case", "DO CASE not followed by CASE", E, "", "",
     "The statement after DO CASE is neither CASE, OTHERWISE nor ENDCASE; dBASE never runs it.", false},
    {"tarvo-after-loop", "Follows LOOP never executed", W, "", "",
     "The statement follows a LOOP in the same block and can never run.", false},
    {"tarvo-after-exit", "Follows EXIT never executed", W, "", "",
     "The statement follows an EXIT in the same block and can never run.", false},
    {"tarvo-after-return", "After RETURN never executed", W, "", "",
     "The statement follows a RETURN or RETRY in the same block and can never run.", false},
    {"tarvo-at-most-one-iteration", "Warning:At most 1 iteration", W, "At most 1 iteration", "",
     "A RETURN stands directly in a DO WHILE or SCAN loop, so the loop body runs at most once.", false},
    {"tarvo-redundant-loop", "Redundant LOOP statement", W, "", "",
     "A LOOP stands directly in a DO WHILE body, where the loop goes on anyway; the statements after it never run.",
     false},
    {"tarvo-not-within-loop", "Not within a DO WHILE", E, "", "",
     "LOOP is used outside any DO WHILE, or EXIT outside any DO WHILE or SCAN.", false},
    {"tarvo-set-procedure-without-to", "SET PROC not followed by TO", E, "", "",
     "SET PROCEDURE is not followed by TO and a file name.", false},
    {"tarvo-set-format-without-to", "SET FORM not followed by TO", E, "", "",
     "SET FORMAT is not followed by TO and a file name.", false},
    {"tarvo-endif-without-if", "ENDIF without IF or ELSE", E, "", "",
     "An ENDIF does not close the innermost open structure: no IF is open there.", false},
    {"tarvo-else-without-if", "ELSE without IF", E, "", "",
     "An ELSE stands where the innermost open structure is not an IF.", false},
    {"tarvo-enddo-without-do-while", "ENDDO without DO WHILE", E, "", "",
     "An ENDDO does not close the innermost open structure: no DO WHILE is open there.", false},
    {"tarvo-endcase-without-do-case", "ENDCASE without DO CASE", E, "", "",
     "An ENDCASE does not close the innermost open structure: no DO CASE is open there.", false},
    {"tarvo-unexpected-endtext", "Unexpected ENDTEXT", E, "", "",
     "An ENDTEXT stands where no TEXT block is open.", false},
    {"tarvo-next-without-for", "NEXT without FOR", E, "", "",
     "A NEXT does not close the innermost open structure: no FOR is open there.", false},
    {"tarvo-endscan-without-scan", "ENDSCAN without SCAN", E, "", "",
     "An ENDSCAN does not close the innermost open structure: no SCAN is open there.", false},
    {"tarvo-end-print-without-print", "END PRINT without PRINT", E, "", "",
     "An END PRINTJOB does not close the innermost open structure: no PRINTJOB is open there.", false},
    {"tarvo-case-without-do-case", "Missing DO CASE statement", E, "", "",
     "A CASE or OTHERWISE stands where no DO CASE is open.", false},
    {"tarvo-open-if", "Open IF from line ", E, "IF is never closed", "",
     "An IF has no ENDIF before the end of the module.", true},
    {"tarvo-open-while", "Open WHILE from line ", E, "DO WHILE is never closed", "",
     "A DO WHILE has no ENDDO before the end of the module.", true},
    {"tarvo-open-case", "Open CASE from line ", E, "DO CASE is never closed", "",
     "A DO CASE has no ENDCASE before the end of the module.", true},
    {"tarvo-open-text", "Open TEXT from line ", E, "TEXT is never closed", "",
     "A TEXT block has no ENDTEXT before the end of the module.", true},
    {"tarvo-open-for", "Open FOR from line ", E, "FOR is never closed", "",
     "A FOR has no NEXT before the end of the module.", true},
    {"tarvo-open-scan", "Open SCAN from line ", E, "SCAN is never closed", "",
     "A SCAN has no ENDSCAN before the end of the module.", true},
    {"tarvo-open-print", "Open PRINT from line ", E, "PRINTJOB is never closed", "",
     "A PRINTJOB has no ENDPRINTJOB before the end of the module.", true},
    {"tarvo-never-called", "", W, " is never called", "Routine never called",
     "A routine that no call reaches from the main program or from an entry point (INIT and EXIT "
     "procedures, routines named by SET KEY or ON ..., what a format file calls). Calls that cannot be "
     "resolved (DO (expr), macros) may still reach it.",
     false},
    {"tarvo-module-not-found", "", W, " not found--possibly a procedure", "Called module not found",
     "A module named by DO, SET PROCEDURE TO, SET FORMAT TO or the module list is neither a file nor a "
     "procedure met in the run.",
     false},
    {"tarvo-message", "", E, "", "Other structural message",
     "A structural message of the listing that has no rule of its own; the diagnostic says the message.",
     false},
}};

// With 29 rules these are indices 26, 27 and 28. All three have an empty listingText, so
// ruleForMessage can never return them by text; the last is its fallback.
constexpr std::size_t NeverCalledRule = Rules.size() - 3;
constexpr std::size_t NotFoundRule = Rules.size() - 2;
constexpr std::size_t OtherMessageRule = Rules.size() - 1;

}  // namespace

std::span<const FindingRule> findingRules() { return Rules; }

const FindingRule& ruleForMessage(std::string_view text) {
    for (const FindingRule& rule : findingRules()) {
        if (rule.listingText.empty()) continue;
        if (rule.leftOpen ? text.starts_with(rule.listingText) : text == rule.listingText) return rule;
    }
    // The catch-all rule has an empty message, so diagnosticMessage returns the listing's own
    // words for it.
    return Rules[OtherMessageRule];
}

const FindingRule& moduleNotFoundRule() { return Rules[NotFoundRule]; }

const FindingRule& neverCalledRule() { return Rules[NeverCalledRule]; }

// Pointer difference inside Rules. Every reference these functions hand out points into Rules, so
// the result lies in 0..28 for them.
int ruleIndex(const FindingRule& rule) { return int(&rule - Rules.data()); }

// Any level other than Error is named "warning".
std::string_view levelName(FindingLevel level) { return level == FindingLevel::Error ? "error" : "warning"; }

// The rule's own message replaces the listing's words when it has one. For example,
// tarvo-at-most-one-iteration says "At most 1 iteration" instead of "Warning:At most 1 iteration".
std::string_view diagnosticMessage(const FindingRule& rule, std::string_view listingMessage) {
    return rule.message.empty() ? listingMessage : rule.message;
}

// Falls back from shortDescription to message to listingText. For example, tarvo-open-if gives "IF
// is never closed" and tarvo-empty-do-case gives "Empty DO CASE".
std::string_view ruleTitle(const FindingRule& rule) {
    if (!rule.shortDescription.empty()) return rule.shortDescription;
    return rule.message.empty() ? rule.listingText : rule.message;
}

}  // namespace tarvo
