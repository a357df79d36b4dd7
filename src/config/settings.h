// The two settings records, byte for byte as they are stored in the program
// file: OptionDefaults (the menu and command-line choices) and Setup (what the
// configuration program edits). Each sits in initialised data right behind a
// 16-byte tag, so that a save can find it in the program file and patch it.
// Integers are 16-bit little-endian, flags one byte 0/1, strings a length byte
// and 255 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvo {

// A length-prefixed string with room for 255 characters. Bytes beyond the
// length are kept as they are (they are saved unchanged).
struct PString {
    uint8_t length;
    char text[255];

    std::string_view view() const { return {text, length}; }
    // Stores at most 255 characters; longer text is cut.
    void assign(std::string_view value);
};
static_assert(sizeof(PString) == 256);

#pragma pack(push, 1)
struct OptionDefaults {
    char destination;           // 'S' screen, 'P' printer, 'F' program files, 'O' print-style file
    uint8_t diagramming;        // D
    uint8_t commentCondition;   // &
    uint8_t suppressComments;   // *
    uint8_t lineNumbers;        // L
    uint8_t controlsOnly;       // C
    uint8_t crossReference;     // X
    uint8_t errorsOnly;         // E
    uint8_t modules;            // M
    uint8_t wordFixup;          // W
    uint8_t nonStopScroll;      // N
    uint8_t OutputEnabled;      // run-time switch; its stored value has no effect
    uint8_t yourReservedWords;  // Y
    uint8_t reserved;           // never read, never saved
    PString procedureToDisplay;
    PString outputFileName;
    int16_t firstLine;
    int16_t lastLine;
};

struct Setup {
    int16_t indentCount;
    PString indentString;
    uint8_t stripPath;
    PString printerResetSequence;
    PString printerSetupSequence;
    int16_t printerWidth;
    int16_t printerPageLines;
    int16_t screenLines;
    int16_t screenColumns;
    int16_t fileWidth;
    char reservedWordCase;
    char variableCase;
    uint8_t graphicDiagrams;
    uint8_t truncateLongLines;
    uint8_t newNumberForContinuation;
    PString moduleExtension;
    PString xrefExtension;
    PString programFileExtension;
    PString printStyleExtension;
    uint8_t clipperDialect;
    int16_t leftMargin;
    char printerPort;
    PString reportHeading;
    uint8_t formFeedEachModule;
    uint8_t panelTextColor;
    uint8_t footerColor;
    uint8_t sourceLineColor;
    uint8_t errorColor;
    uint8_t lineNumberColor;
    uint8_t diagramColor;
    uint8_t selectedColor;
    uint8_t unselectedColor;
    uint8_t windowColor;
    uint8_t windowTitleColor;
};
#pragma pack(pop)

static_assert(sizeof(OptionDefaults) == 530);
static_assert(offsetof(OptionDefaults, procedureToDisplay) == 14);
static_assert(offsetof(OptionDefaults, outputFileName) == 270);
static_assert(offsetof(OptionDefaults, firstLine) == 526);
static_assert(offsetof(OptionDefaults, lastLine) == 528);

static_assert(sizeof(Setup) == 2081);
static_assert(offsetof(Setup, indentString) == 2);
static_assert(offsetof(Setup, stripPath) == 258);
static_assert(offsetof(Setup, printerResetSequence) == 259);
static_assert(offsetof(Setup, printerSetupSequence) == 515);
static_assert(offsetof(Setup, printerWidth) == 771);
static_assert(offsetof(Setup, printerPageLines) == 773);
static_assert(offsetof(Setup, screenLines) == 775);
static_assert(offsetof(Setup, screenColumns) == 777);
static_assert(offsetof(Setup, fileWidth) == 779);
static_assert(offsetof(Setup, reservedWordCase) == 781);
static_assert(offsetof(Setup, variableCase) == 782);
static_assert(offsetof(Setup, graphicDiagrams) == 783);
static_assert(offsetof(Setup, truncateLongLines) == 784);
static_assert(offsetof(Setup, newNumberForContinuation) == 785);
static_assert(offsetof(Setup, moduleExtension) == 786);
static_assert(offsetof(Setup, xrefExtension) == 1042);
static_assert(offsetof(Setup, programFileExtension) == 1298);
static_assert(offsetof(Setup, printStyleExtension) == 1554);
static_assert(offsetof(Setup, clipperDialect) == 1810);
static_assert(offsetof(Setup, leftMargin) == 1811);
static_assert(offsetof(Setup, printerPort) == 1813);
static_assert(offsetof(Setup, reportHeading) == 1814);
static_assert(offsetof(Setup, formFeedEachModule) == 2070);
static_assert(offsetof(Setup, panelTextColor) == 2071);
static_assert(offsetof(Setup, windowTitleColor) == 2080);

// The records in memory. Everything reads and changes the settings through
// these; inline, since the line loop asks for them many times per line.
namespace settings_detail {
extern OptionDefaults& optionsRecord;
extern Setup& setupRecord;
}  // namespace settings_detail
inline OptionDefaults& options() { return settings_detail::optionsRecord; }
inline Setup& setup() { return settings_detail::setupRecord; }

// Sets indentCount and rebuilds indentString as that many spaces.
void setIndentCount(int count);

}  // namespace tarvo
