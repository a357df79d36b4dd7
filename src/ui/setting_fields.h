// How a setting of Setup (or of Extras) appears in an edit field and goes
// back into its record: flags as "Y"/"N" (the diagram flag as "G"/"T"),
// numbers without leading blanks, letters as one character, strings and code
// page names as they are. Shared by the forms of the configuration program
// and the configuration panel of the main screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "config/extras.h"
#include "config/settings.h"
#include "ui/ui_state.h"

namespace tarvo {

struct YesNoSetting {
    uint8_t* flag;
};
struct DiagramSetting {
    uint8_t* flag;
};  // 'G' graphic, 'T' text
struct LetterSetting {
    char* letter;
};
// Numbers sit unaligned in the packed record: they are reached by their offset.
struct NumberSetting {
    size_t offset;
};
struct IndentSetting {};  // indentCount with its indentString
struct TextSetting {
    PString* text;
};
// A code page name of Extras; only a name of the pages offered is stored.
struct CodepageSetting {
    char (*name)[CodepageNameSize];
    bool oemOnly;  // the fallback of "auto": an OEM page
};

using SettingBinding = std::variant<YesNoSetting, DiagramSetting, LetterSetting, NumberSetting,
                                    IndentSetting, TextSetting, CodepageSetting>;

// One edit field of a settings form.
struct SettingField {
    int row;
    int width;
    char mode;
    CharSet allowed;
    std::string_view help;
    SettingBinding binding;
};

std::string shownSetting(const SettingBinding& binding);
// Flags are on only for exactly "Y" ("G"); numbers that are empty or not all
// digits store 0; an empty letter field keeps the letter it had, and so does
// a code page field that names no page offered (in either case).
void storeSetting(const SettingBinding& binding, std::string_view field);

// The number a numeric field holds: 0 when it is empty or not all digits.
int fieldNumber(std::string_view field);

// The character sets of the settings fields.
CharSet caseLetters();
CharSet diagramLetters();
CharSet yesNoLetters();
CharSet portDigits();
CharSet digits();
CharSet extensionChars();
CharSet headingChars();
CharSet fileNameChars();
CharSet dialectLetters();
CharSet encodingLetters();
CharSet codepageNameChars();

}  // namespace tarvo
