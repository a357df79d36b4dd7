// Every message of the listing as a finding with a stable identity: the id
// that editors, CI and code scanning show and filter by (tarvo-...), its
// level, and the descriptions of the SARIF rule. A rule is found from the
// message text as the listing words it; the texts that end in a line number
// ("Open IF from line ") are matched by their start.
#pragma once

#include <span>
#include <string_view>

namespace tarvo {

enum class FindingLevel { Error, Warning };

struct FindingRule {
    std::string_view id;           // tarvo-...
    std::string_view listingText;  // the listing's message, or its start for the open structures
    FindingLevel level;
    // What a diagnostic says where the listing's words would not do (empty:
    // the listing's message). For the module that is not found the module's
    // name is put in front.
    std::string_view message;
    std::string_view shortDescription;  // empty: the message
    std::string_view fullDescription;
    bool leftOpen;                 // the structure opened at the finding is never closed
};

// Every rule, in a fixed order (the SARIF rules array).
std::span<const FindingRule> findingRules();
// The rule of a listing message. A message that no rule knows (a newer
// check) gets the rule "tarvo-message", an error that says the text itself.
const FindingRule& ruleForMessage(std::string_view text);
// The rule of a called module that is not found.
const FindingRule& moduleNotFoundRule();
// The rule of a routine that no call reaches (the call graph's list).
const FindingRule& neverCalledRule();
// Index of rule in findingRules().
int ruleIndex(const FindingRule& rule);

std::string_view levelName(FindingLevel level);  // "error", "warning"
// What a diagnostic of this rule says for the listing's message text.
std::string_view diagnosticMessage(const FindingRule& rule, std::string_view listingMessage);
// The rule's short description.
std::string_view ruleTitle(const FindingRule& rule);

}  // namespace tarvo
