// Drawing the main menu: the whole screen once at start-up, and the single
// items and fields that the keys redraw. Every text goes through writeAt.
#include "ui/main_menu_layout.h"

#include <array>

#include "output/writer.h"
#include "platform/codepage.h"
#include "run/session.h"
#include "text/text_routines.h"
#include "ui/config_program.h"
#include "ui/main_menu.h"
#include "ui/window.h"

namespace tarvo {

namespace {

// Each menu key appears once, so menuItem finds one item per key. Rows 7 to 12 hold the
// flow-control column (column 6) and the documentation column (column 30); rows 17 to 21 hold
// output options and actions. drawOptionsBox draws the items in this order.
constexpr MenuItem Items[] = {
    {'D', 6, 7, "D  Diagramming", &OptionDefaults::diagramming},
    {'L', 6, 8, "L  Line numbers", &OptionDefaults::lineNumbers},
    {'C', 6, 9, "C  Controls only", &OptionDefaults::controlsOnly},
    {'E', 6, 10, "E  Errors only", &OptionDefaults::errorsOnly},
    {'*', 6, 11, "*  Suppress comments", &OptionDefaults::suppressComments},
    {'=', 6, 12, "=  Proc/Funct:", nullptr},
    {'X', 30, 7, "X  X-Reference", &OptionDefaults::crossReference},
    {'M', 30, 8, "M  Modules", &OptionDefaults::modules},
    {'W', 30, 9, "W  Word fix-up", &OptionDefaults::wordFixup},
    {'Y', 30, 10, "Y  Your reserved", &OptionDefaults::yourReservedWords},
    {'&', 30, 11, "&  Comment condition", &OptionDefaults::commentCondition},
    {'S', 6, 17, "S  Screen", nullptr},
    {'P', 6, 18, "P  Printer", nullptr},
    {'F', 6, 19, "F  File", nullptr},
    {'O', 6, 20, "O  Output print-style", nullptr},
    {'N', 6, 21, "N  Non-stop scroll", &OptionDefaults::nonStopScroll},
    {'A', 30, 17, "A  Analyze another", nullptr},
    {'I', 30, 18, "I  Install temporary", nullptr},
    {'!', 30, 19, "!  Save defaults", nullptr},
    {'Q', 30, 20, "Q  Quit", nullptr},
};

// restingColor gives these four items their destination colour instead of unselectedColor.
constexpr std::string_view DestinationKeys = "SPFO";

// Drawn at column 56 on rows 7 + n: "Indent Count" on row 7 through "Truncate Lines" on row 20,
// above the divider on row 22.
constexpr std::array<std::string_view, 14> ConfigurationLabels = {
    "Indent Count    : ", "Diagram Type    : ", "Reserved Case   : ", "Variables Case  : ",
    "Printer Port    : ", "Screen Length   : ", "Printer Length  : ", "Printer Width   : ",
    "File Width      : ", "Module Extension: ", "Print-Style Ext.: ", "Output Extension: ",
    "X-Ref Extension : ", "Truncate Lines  : ",
};

void put(Session& s, int column, int row, uint8_t colour, std::string_view text) {
    writeAt(s, column, row, colour, text, false);
}

void drawConfigurationBox(Session& s) {
    const Setup& set = setup();
    // drawFrame ends with the full screen as the window, so the puts that follow use screen
    // coordinates.
    drawFrame(s, 54, 5, 79, 24, SingleFrame, set.windowColor);
    put(s, 60, 5, set.windowTitleColor, " CONFIGURATION ");
    for (size_t n = 0; n < ConfigurationLabels.size(); ++n)
        put(s, 56, 7 + int(n), set.panelTextColor, ConfigurationLabels[n]);
    // The divider joins the frame's sides: 0xC3, four 0xC4, 16 blanks, four 0xC4, 0xB4.
    std::string divider = "\xC3" + Replicate('\xC4', 4) + Spaces(1, 16) + Replicate('\xC4', 4) + "\xB4";
    // 1 + 4 + 16 + 4 + 1 = 26 characters cover columns 54 to 79 and replace the frame's own row
    // 22. The 16 blanks span columns 59 to 74, which the 16-character title on the next line fills
    // exactly.
    put(s, 54, 22, set.windowColor, divider);
    put(s, 59, 22, set.windowTitleColor, " RESERVED WORDS ");
    put(s, 56, 23, set.panelTextColor, "# Own Reserved  : " + std::to_string(s.reserved.UserReservedCount));
    configPanel(s, false);
}

// The dialect and code page of the runs (the Extras settings as the long
// options leave them) end on row 1 under the configuration box's right edge:
// the row holds only the title otherwise, while row 25 is where help texts
// and prompts come and go.
void drawSourceSettings(Session& s) {
    const std::string text = sourceSettingsText(s.run.extensions.settings);
    // Right-aligned: a 30-character text starts at column 80 - 30 = 50 and ends at column 79.
    put(s, 80 - int(text.size()), 1, setup().unselectedColor, text);
}

void drawOptionsBox(Session& s) {
    const Setup& set = setup();
    // Drawn after the configuration box; its frame covers columns 1 to 51, so the two boxes do not
    // overlap.
    drawFrame(s, 1, 4, 51, 24, DoubleFrame, set.windowColor);
    put(s, 7, 5, set.windowTitleColor, "-FLOW CONTROLS-");
    put(s, 32, 5, set.windowTitleColor, "-DOCUMENTATION-");
    put(s, 6, 15, set.windowTitleColor, "-OUTPUT OPTIONS-");
    put(s, 34, 15, set.windowTitleColor, "-ACTIONS-");
    // Every item starts in its resting colour; the keys later redraw single items through
    // drawItem.
    for (const MenuItem& item : Items) drawItem(s, item.key, restingColor(item));
    put(s, ProcedureColumn, ProcedureRow, set.selectedColor, options().procedureToDisplay.view());
    put(s, LineRangeColumn, LineRangeRow, set.unselectedColor, lineRangeText());
    put(s, 14, 23, set.selectedColor, "RETURN:");
    put(s, 22, 23, set.unselectedColor, "Begin Processing");
}

}  // namespace

// A linear search through Items. The int key matches the char field only for keys that fit a char.
const MenuItem* menuItem(int key) {
    for (const MenuItem& item : Items)
        if (item.key == key) return &item;
    return nullptr;
}

void drawItem(Session& s, char key, uint8_t colour) {
    if (const MenuItem* item = menuItem(key)) put(s, item->column, item->row, colour, item->text);
}

uint8_t restingColor(const MenuItem& item) {
    // The pointer-to-member selects this item's switch inside the current options, so one table
    // serves every on/off item.
    if (item.optionSwitch) return optionColor(options().*item.optionSwitch);
    if (DestinationKeys.find(item.key) != std::string_view::npos) return destinationColor(item.key);
    return setup().unselectedColor;
}

std::string shownFileName(std::string_view name) {
    // With FileNameWidth 50, a 60-character name becomes '~' plus its last 49 characters, 50
    // columns in all.
    if (name.size() <= size_t(FileNameWidth)) return std::string(name);
    return '~' + std::string(name.substr(name.size() - (FileNameWidth - 1)));
}

std::string lineRangeText() {
    const OptionDefaults& o = options();
    std::string text = "#  Lines " + std::to_string(o.firstLine);
    return text + (o.lastLine == 0 ? " to END" : " to " + std::to_string(o.lastLine));
}

std::string sourceSettingsText(const Extras& settings) {
    std::string_view dialect = "Auto";
    // Any dialect value other than these three leaves "Auto".
    switch (settings.dialect) {
    case DialectDbase: dialect = "dBASE"; break;
    case DialectClipper: dialect = "Clipper"; break;
    case DialectFoxPro: dialect = "FoxPro"; break;
    }
    std::string page(settings.codepageName());
    // Only the automatic page shows its fallback, joined by '/'.
    if (page == AutoCodepageName) page.append("/").append(settings.codepageFallbackName());
    return "Dialect: " + std::string(dialect) + "   Code page: " + page;
}

void drawInputFileName(Session& s) {
    // The field is blanked first so that a shorter new name leaves no tail of the old one.
    put(s, FileNameColumn, InputFileRow, setup().unselectedColor, Spaces(1, FileNameWidth));
    put(s, FileNameColumn, InputFileRow, setup().selectedColor, shownFileName(s.run.InputFileName));
}

void drawOutputFileName(Session& s) {
    put(s, FileNameColumn, OutputFileRow, setup().unselectedColor, Spaces(1, FileNameWidth));
    put(s, FileNameColumn, OutputFileRow, setup().selectedColor,
        shownFileName(options().outputFileName.view()));
}

void drawProcedureName(Session& s) {
    put(s, ProcedureColumn, ProcedureRow, setup().unselectedColor, Spaces(1, ProcedureWidth));
    put(s, ProcedureColumn, ProcedureRow, setup().selectedColor, options().procedureToDisplay.view());
}

void drawLineRange(Session& s) {
    put(s, LineRangeColumn, LineRangeRow, setup().unselectedColor, Spaces(1, LineRangeWidth));
    // Unlike the file and procedure fields, the line range is redrawn in unselectedColor.
    put(s, LineRangeColumn, LineRangeRow, setup().unselectedColor, lineRangeText());
}

void drawMainMenu(Session& s) {
    const Setup& set = setup();
    s.screen.setWindow({});
    s.screen.clearWindow();
    put(s, 1, 1, 0x0C, "Tarvo v3.0");
    put(s, 1, 2, set.unselectedColor, "dBASE file to process: ");
    put(s, FileNameColumn, InputFileRow, set.selectedColor, shownFileName(s.run.InputFileName));
    put(s, 11, 3, set.unselectedColor, "Output file: ");
    put(s, FileNameColumn, OutputFileRow, set.selectedColor,
        shownFileName(options().outputFileName.view()));
    // The source settings on row 1 are drawn before the two boxes. Each box's drawFrame leaves the
    // full screen as the window.
    drawSourceSettings(s);
    drawConfigurationBox(s);
    drawOptionsBox(s);
}

}  // namespace tarvo
