// The main menu's key loop and what each key does: the on/off switches with
// their couplings (errors-only excludes diagramming, line numbers, controls
// only and suppressed comments; a line range excludes Modules), the procedure
// and line-range fields, the four destinations and the three actions.
#include "ui/main_menu.h"

#include <string>

#include "output/writer.h"
#include "platform/keyboard.h"
#include "run/session.h"
#include "text/text_routines.h"
#include "ui/config_program.h"
#include "ui/field_editor.h"
#include "ui/form.h"
#include "ui/main_menu_layout.h"
#include "ui/setting_fields.h"

namespace tarvo {

namespace {

constexpr int HelpRow = 25;
constexpr int FirstLineColumn = 15, LastLineColumn = 23, LineNumberWidth = 4;

bool endsMenu(int key) { return key == KeyEnter || key == KeyEsc || key == 'Q'; }

// The key a prompt kept for the menu, else the next key of the keyboard.
int nextKey(Session& s) {
    if (s.ui.heldMenuKey >= 0) {
        int key = s.ui.heldMenuKey;
        s.ui.heldMenuKey = -1;
        return key;
    }
    s.screen.flush();
    return s.keyboard.readKey();
}

CharSet procedureNameChars() {
    return charSet("!#$&'()-_`{}") | charRange('0', '9') | charRange('A', 'Z');
}

void editProcedureName(Session& s) {
    const Setup& set = setup();
    PString& procedure = options().procedureToDisplay;
    writeAt(s, ProcedureColumn, ProcedureRow, set.selectedColor, procedure.view(), false);
    std::string name(procedure.view());
    beginForm(s, set.selectedColor, set.unselectedColor, set.errorColor, ' ', true);
    defineField(s, ProcedureColumn, ProcedureRow, ProcedureWidth, ReplacingField, name, UpperMode,
                procedureNameChars(), HelpRow, "Procedure to display");
    int key;
    editForm(s, key);
    endForm(s);
    // Whatever ended the edit, Esc included, the name stays as edited.
    procedure.assign(name);
    drawProcedureName(s);
}

void blankLineRange(Session& s) { writeAt(s, LineRangeColumn, LineRangeRow, 0, Spaces(1, LineRangeWidth), false); }

void editLineRange(Session& s) {
    const Setup& set = setup();
    OptionDefaults& o = options();
    blankLineRange(s);
    writeAt(s, LineRangeColumn, LineRangeRow, set.unselectedColor, "#  Lines      to ", false);
    std::string first = IntToText(o.firstLine, LineNumberWidth);
    std::string last = IntToText(o.lastLine, LineNumberWidth);
    beginForm(s, set.selectedColor, set.unselectedColor, set.errorColor, ' ', true);
    defineField(s, FirstLineColumn, LineRangeRow, LineNumberWidth, ReplacingField, first, NumericMode, digits(),
                HelpRow, "Line number to begin output (0 for FROM BEGINNING)");
    defineField(s, LastLineColumn, LineRangeRow, LineNumberWidth, ReplacingField, last, NumericMode, digits(),
                HelpRow, "Line number to end output (0 for TO END)");
    int key;
    editForm(s, key);
    endForm(s);

    // A field left without an edit (Esc in the first) still holds its
    // right-aligned text: its blanks are no part of the number.
    int firstLine = fieldNumber(Trim(first)), lastLine = fieldNumber(Trim(last));
    blankLineRange(s);
    // In this order: a last line that is not after the first means to the end,
    // and the first line 0 means from the beginning; so 0 to 1 stays 1 to 1.
    if (lastLine <= firstLine) lastLine = 0;
    if (firstLine == 0) firstLine = 1;
    o.firstLine = int16_t(firstLine);
    o.lastLine = int16_t(lastLine);
    writeAt(s, LineRangeColumn, LineRangeRow, set.unselectedColor, lineRangeText(), false);
    if ((o.firstLine != 1 || o.lastLine != 0) && o.modules) drawItem(s, 'M', toggleOption(o.modules));
}

void chooseDestination(Session& s, char letter) {
    const Setup& set = setup();
    OptionDefaults& o = options();
    const std::string rememberedName(o.outputFileName.view());
    for (char destination : {'S', 'P', 'F', 'O'}) drawItem(s, destination, set.unselectedColor);
    if (letter == 'O') {
        drawItem(s, 'O', set.selectedColor);
        if (promptOutputFile(s) == KeyEsc) {
            if (o.destination != 'O') drawItem(s, 'O', set.unselectedColor);
            letter = o.destination;
            o.outputFileName.assign(rememberedName);
        }
    }
    switch (letter) {
    case 'F':
        drawItem(s, 'F', set.selectedColor);
        o.outputFileName.assign("*." + std::string(set.programFileExtension.view()));
        break;
    case 'S':
        drawItem(s, 'S', set.selectedColor);
        o.outputFileName.assign("(screen)");
        break;
    case 'P':
        drawItem(s, 'P', set.selectedColor);
        o.outputFileName.assign("(printer)");
        break;
    }
    o.destination = letter;
    drawOutputFileName(s);
}

// Draws an action item highlighted while its action runs.
template <class Action>
void runAction(Session& s, char key, Action action) {
    drawItem(s, key, setup().selectedColor);
    action();
    drawItem(s, key, setup().unselectedColor);
}

}  // namespace

uint8_t optionColor(uint8_t optionSwitch) {
    return optionSwitch ? setup().selectedColor : setup().unselectedColor;
}

uint8_t destinationColor(char letter) {
    return options().destination == letter ? setup().selectedColor : setup().unselectedColor;
}

uint8_t toggleOption(uint8_t& optionSwitch) {
    optionSwitch = optionSwitch ? 0 : 1;
    return optionColor(optionSwitch);
}

void setCursorPosition(Session& s, int row, int column) { s.screen.setHardwareCursor(column, row); }

int runMainMenu(Session& s) {
    s.screen.setWindow({});
    s.run.MenuKey = ' ';
    if (s.run.CommandLineMode) return s.run.MenuKey;
    do {
        readMenuKey(s);
        const int printerNumber = setup().printerPort - '0';
        if (options().destination == 'P' && s.run.MenuKey == KeyEnter && !printerReady(printerNumber))
            s.run.MenuKey = ' ';
    } while (!endsMenu(s.run.MenuKey));
    return s.run.MenuKey;
}

void readMenuKey(Session& s) {
    setCursorPosition(s, 32, 0);
    int key;
    for (;;) {
        key = nextKey(s);
        if (key != 0) break;
        nextKey(s);  // the scan code of a cursor or function key: no menu key
    }
    key = upperChar(char(key)) & 0xFF;

    OptionDefaults& o = options();
    if (key == '*' || key == 'C' || key == 'D' || key == 'L') {
        o.errorsOnly = 1;
        handleMenuKey(s, 'E');
    }
    if (key == 'E') {
        o.diagramming = o.lineNumbers = o.controlsOnly = o.suppressComments = 1;
        for (char item : {'D', 'L', 'C', '*'}) handleMenuKey(s, item);
    }
    s.run.MenuKey = key;
    handleMenuKey(s, key);
}

void handleMenuKey(Session& s, int key) {
    OptionDefaults& o = options();
    const MenuItem* item = menuItem(key);
    if (item && item->optionSwitch) {
        drawItem(s, item->key, toggleOption(o.*item->optionSwitch));
        if (key == 'M' && o.modules) {
            o.firstLine = 1;
            o.lastLine = 0;
            drawLineRange(s);
        }
        return;
    }
    switch (key) {
    case '=': editProcedureName(s); break;
    case '#': editLineRange(s); break;
    case 'S': case 'P': case 'F': case 'O': chooseDestination(s, char(key)); break;
    case 'A': promptInputFile(s, true); break;
    case 'I': runAction(s, 'I', [&] { configPanel(s, true); }); break;
    case '!': runAction(s, '!', [&] { saveDefaultsPrompt(s); }); break;
    default: break;
    }
}

}  // namespace tarvo
