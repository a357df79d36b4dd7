// The configuration program: asks which program file to modify, offers the
// four editing screens and ends by saving Setup into that file or by leaving
// it alone. Also the configuration panel of the main screen, whose changes
// last only until the program ends.
#include "ui/config_program.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "config/settings_store.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "run/session.h"
#include "text/text_routines.h"
#include "ui/field_editor.h"
#include "ui/form.h"
#include "ui/setting_fields.h"

namespace tarvo {

namespace {

// The width of the name field in the prompt. The preset name offered there is produced for the
// same width.
constexpr int FileNameWidth = 50;
// The screen row where the forms show the help text of a field that has one.
constexpr int HelpRow = 25;
// printerCodeEntry stops asking once this many codes have been entered.
constexpr int MaxPrinterCodes = 40;

void clearScreen(Session& s) {
    s.screen.setWindow({});
    s.screen.clearWindow();
}

void writeLine(Session& s, std::string_view text) {
    s.screen.write(text);
    s.screen.lineEnd();
}

// Rows 3 on, below the name: why the name was not taken.
void explainRefusedName(Session& s, std::initializer_list<std::string_view> lines) {
    // Only rows 3 and below are cleared, so the prompt and the typed name on row 1 stay visible.
    // The window is reset before writing so that the explanation starts at row 3 of the full
    // screen.
    s.screen.setWindow({1, 3, ScreenColumns, ScreenRows});
    s.screen.clearWindow();
    s.screen.setWindow({});
    s.screen.gotoXY(1, 3);
    for (std::string_view line : lines) writeLine(s, line);
}

// Returns false when the user left the prompt with Esc. A file that the save
// would refuse (no Tarvo program file, read-only) is refused here already,
// before any editing.
bool askProgramFile(Session& s, std::string& name) {
    // The name keeps its typed text from one attempt to the next, so after a refusal the user
    // corrects it instead of typing it again. The loop ends only when the name is accepted or Esc
    // is pressed.
    clearScreen(s);
    s.screen.gotoXY(1, 1);
    s.screen.write("Name of file to modify (include path):");
    for (;;) {
        int key;
        editField(s, 1, 40, 0x07, FileNameWidth, TrimmedField, name, UpperMode, fileNameChars(),
                  key, true);
        if (key == KeyEsc) {
            clearScreen(s);
            return false;
        }
        // The existence check comes first, so checkSetupTarget only sees files that exist. Its
        // refusal message is shown as it stands.
        if (!FileExists(name)) {
            explainRefusedName(s, {"File does not exist.", "", "The .EXE file is not in the default directory or",
                                   "you forgot to include the path name of where it is!"});
        } else if (const SaveResult usable = checkSetupTarget(name); !usable) {
            explainRefusedName(s, {usable.message});
        } else {
            return true;
        }
    }
}

// Waits for '0' to '6'; Esc counts as '0', so that the menu can always be left.
int readMenuChoice(Session& s) {
    // Any other key is read and ignored. The result is the key's character, which the menu's
    // switch compares with '0' to '6'.
    for (;;) {
        int key = readKeyCode(s);
        if (key == KeyEsc) return '0';
        if (key >= '0' && key <= '6') return key;
    }
}

void printerSequenceScreen(Session& s, std::string_view title, PString& sequence) {
    clearScreen(s);
    writeLine(s, title);
    printerCodeEntry(s, sequence);
}

// The settings of the miscellaneous form, one per row from row 1.
std::vector<SettingField> miscSettings() {
    // Each field's row is its position plus one, and configPanel relies on this when it picks rows
    // with misc[miscRow - 1]. Letter, yes/no and text settings bind to a member of Setup. Numbers
    // bind by offsetof. The indentation setting carries no binding.
    Setup& su = setup();
    return {
        {1, 1, 'U', caseLetters(),
         "Reserved words case (U=UPPER, L=lower, P=Proper, S=SIGNificant, N=No change)",
         LetterSetting{&su.reservedWordCase}},
        {2, 1, 'U', caseLetters(),
         "Variables case (U=UPPER, L=lower, P=Proper, S=SIGNificant, N=No change)",
         LetterSetting{&su.variableCase}},
        {3, 1, 'N', digits(), "Number of spaces to use for indentation", IndentSetting{}},
        {4, 1, 'U', diagramLetters(),
         "Graphic or Text diagrams for source code (G = Graphics, T = Text)",
         DiagramSetting{&su.graphicDiagrams}},
        {5, 1, 'U', yesNoLetters(),
         "Truncate long lines or use continuation character to display entire lines",
         YesNoSetting{&su.truncateLongLines}},
        {6, 1, 'U', yesNoLetters(),
         "Number continuation lines with same number as original line, or use new number",
         YesNoSetting{&su.newNumberForContinuation}},
        {7, 1, 'U', yesNoLetters(), "Tarvo must know if you are using Clipper (any version)",
         YesNoSetting{&su.clipperDialect}},
        {8, 3, 'U', extensionChars(), "Default extension for dBASE modules",
         TextSetting{&su.moduleExtension}},
        {9, 3, 'U', extensionChars(), "Default extension for generated program files",
         TextSetting{&su.programFileExtension}},
        {10, 3, 'U', extensionChars(), "Default extension for generated cross-reference files",
         TextSetting{&su.xrefExtension}},
        {11, 3, 'U', extensionChars(), "Default extension for output printer-style files",
         TextSetting{&su.printStyleExtension}},
        {12, 1, 'U', yesNoLetters(), "Strip drive and path from filenames?",
         YesNoSetting{&su.stripPath}},
        {13, 2, 'N', digits(), "Number of lines to display to screen before pausing",
         NumberSetting{offsetof(Setup, screenLines)}},
        {14, 3, 'N', digits(), "Width of screen so that text will wrap properly",
         NumberSetting{offsetof(Setup, screenColumns)}},
        {15, 3, 'N', digits(), "Number of lines to print before emitting formfeed",
         NumberSetting{offsetof(Setup, printerPageLines)}},
        {16, 3, 'N', digits(), "Character width of printer",
         NumberSetting{offsetof(Setup, printerWidth)}},
        {17, 2, 'N', digits(), "Left margin for printer output and printer-style to file output",
         NumberSetting{offsetof(Setup, leftMargin)}},
        {18, 3, 'N', digits(), "Width to which output should be formatted when sent to file",
         NumberSetting{offsetof(Setup, fileWidth)}},
        {19, 1, 'U', portDigits(), "Default printer port to use when output to printer is on",
         LetterSetting{&su.printerPort}},
        {20, 1, 'U', yesNoLetters(),
         "Each module can be started on its own page, or continued on a used page",
         YesNoSetting{&su.formFeedEachModule}},
    };
}

// The settings of the Extras form, one per row from row 1.
std::vector<SettingField> extrasSettings() {
    // A separate form for the Extras record. configurationDialogue saves it apart from Setup, with
    // saveExtras.
    Extras& e = extras();
    return {
        {1, 1, 'U', dialectLetters(),
         "Dialect of the sources (A=Auto, D=dBASE III/IV, C=Clipper/Harbour, F=FoxPro)",
         LetterSetting{&e.dialect}},
        {2, 5, 'L', codepageNameChars(),
         "Code page: 437 850 852 857 860 861 863 865 866 1250 1251 1252 utf-8 or auto",
         CodepageSetting{&e.codepage, false}},
        {3, 3, 'N', digits(),
         "The OEM code page that auto takes for a file that is not UTF-8 (437 ... 866)",
         CodepageSetting{&e.codepageFallback, true}},
        {4, 1, 'U', encodingLetters(),
         "Encoding of file and printer output (C=Classic code page 437 bytes, U=UTF-8)",
         LetterSetting{&e.outputEncoding}},
    };
}

// Defines a field for each setting at the column, with the texts to edit.
void defineSettingFields(Session& s, int column, const std::vector<SettingField>& fields,
                         std::vector<std::string>& texts) {
    // texts gets one entry per field before any field is defined. Each entry starts from the
    // current value as shownSetting shows it. The form edits these strings, and storeSettingFields
    // reads them back by the same index.
    texts.resize(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const SettingField& f = fields[i];
        texts[i] = shownSetting(f.binding);
        defineField(s, column, f.row, f.width, TrimmedField, texts[i], f.mode, f.allowed, HelpRow,
                    f.help);
    }
}

// fields[i] and texts[i] are paired by index. Every field is stored, whether or not it was
// changed.
void storeSettingFields(const std::vector<SettingField>& fields,
                        const std::vector<std::string>& texts) {
    for (size_t i = 0; i < fields.size(); ++i) storeSetting(fields[i].binding, texts[i]);
}

}  // namespace

// The exit code is 0 after Esc at the file prompt, after "Quit with No Save" or Esc at the menu,
// and after a successful save. It is 1 only when saving fails.
int configurationDialogue(Session& s) {
    s.run.CommandLineMode = true;
    s.screen.setTextAttr(0x07);
    std::string name = programFilePreset(FileNameWidth);
    if (!askProgramFile(s, name)) return 0;
    int choice;
    do {
        clearScreen(s);
        // Option 6 is listed before 5, but readMenuChoice accepts both. Esc arrives as '0', which
        // leaves without saving.
        for (std::string_view line :
             {"Tarvo v3.0 Configuration", "1 - Configure Miscellaneous settings",
              "2 - Install colors", "3 - Change printer setup sequence",
              "4 - Change printer reset sequence",
              "6 - Configure dialect, code page and output encoding", "5 - Quit & Save",
              "0 - Quit with No Save"}) {
            writeLine(s, line);
            writeLine(s, "");
        }
        s.screen.write("         Your Choice: ");
        choice = readMenuChoice(s);
        switch (choice) {
            case '1':
                miscSettingsForm(s);
                break;
            case '2':
                colourForm(s);
                break;
            case '3':
                printerSequenceScreen(s, "ENTER THE PRINTER SETUP SEQUENCE",
                                      setup().printerSetupSequence);
                break;
            case '4':
                printerSequenceScreen(s, "ENTER THE PRINTER RESET SEQUENCE",
                                      setup().printerResetSequence);
                break;
            case '6':
                extrasForm(s);
                break;
        }
        // printerCodeEntry narrows the window, so it is reset before the menu is drawn again.
        s.screen.setWindow({});
    } while (choice != '5' && choice != '0');
    clearScreen(s);
    if (choice == '0') {
        writeLine(s, "Tarvo Installation Aborted.");
        return 0;
    }
    s.screen.write("Saving Configuration. . .");
    // The Extras first: a program file without them (an older tarvo's) is
    // refused before anything is written into it.
    SaveResult saved = saveExtras(name);
    // saveSetup runs only when saveExtras succeeded, so a refused file gets neither part.
    if (saved) saved = saveSetup(name);
    s.screen.lineEnd();
    if (saved) return 0;
    // Nothing was written; say why, and let the exit code say it failed.
    writeLine(s, saved.message);
    // When a copy command is supplied, the user is shown how to copy the program and then run the
    // copy with the C argument.
    if (!saved.copyCommand.empty()) {
        writeLine(s, "To keep your own settings, configure a copy of the program:");
        writeLine(s, "  " + saved.copyCommand);
        writeLine(s, "  " + saved.copyToRun + " C");
    }
    return 1;
}

void runConfigurationProgram(Session& s) {
    endProgram(configurationDialogue(s));
}

// The prompts take rows 1 to 21, one per setting and then the heading prompt. The fields start at
// column 47, just after the prompts. The report heading is edited as three lines of 80 characters
// on rows 22 to 24.
void miscSettingsForm(Session& s) {
    const std::vector<SettingField> fields = miscSettings();
    static constexpr std::string_view prompts[] = {
        "Case for Reserved Words when clean-up is on  : ",
        "Case for Variables when clean-up is on       : ",
        "Number of spaces to use for indentation      : ",
        "(G)raphic or (T)ext screen flow diagrams     : ",
        "Truncate lines longer than specified width   : ",
        "Use new line number for continuation lines   : ",
        "Are you using Clipper (any version)          : ",
        "Default extension for dBASE program files    : ",
        "Default extension for Tarvo program files    : ",
        "Default extension for Tarvo X-Reference files: ",
        "Default extension for Tarvo print-style files: ",
        "Strip drive and path from filenames          : ",
        "Number of lines to display per output screen : ",
        "Number of columns across output screen       : ",
        "Number of lines per page on your printer     : ",
        "Column width of your printer                 : ",
        "Left margin for printer output               : ",
        "Number of characters per line for file output: ",
        "Default printer port                         : ",
        "Issue a formfeed after each module           : ",
        "Report heading for printer reports:",
    };
    constexpr int HeadingWidth = 80, HeadingLines = 3, FirstHeadingRow = 22;

    clearScreen(s);
    for (std::string_view prompt : prompts) writeLine(s, prompt);

    beginForm(s, 0x70, 0x07, 0x07, ' ', true);
    std::vector<std::string> texts;
    defineSettingFields(s, 47, fields, texts);
    std::string_view heading = setup().reportHeading.view();
    std::array<std::string, HeadingLines> headingLines;
    for (int line = 0; line < HeadingLines; ++line) {
        // Line n shows characters 80n to 80n + 79 of the heading. A heading of 100 characters
        // gives lines of 80 and 20 characters, and an empty third line.
        size_t from = size_t(line * HeadingWidth);
        headingLines[size_t(line)] =
            from < heading.size() ? std::string(heading.substr(from, HeadingWidth)) : "";
        defineField(s, 1, FirstHeadingRow + line, HeadingWidth, TrimmedField,
                    headingLines[size_t(line)], LiteralMode, headingChars(), HelpRow,
                    "\\=newline,&P=page,&V=ver,&S=system,&D=date,&T=time,&M=module,&F=path+file");
    }
    showFields(s);
    int key;
    editForm(s, key);
    endForm(s);

    storeSettingFields(fields, texts);
    // Lines 1 and 2 are padded to their full width, so that text typed on a
    // later line stays on that line.
    std::string joined;
    for (int line = 0; line < HeadingLines; ++line) {
        joined += headingLines[size_t(line)];
        if (line < HeadingLines - 1) joined.resize(size_t((line + 1) * HeadingWidth), ' ');
    }
    setup().reportHeading.assign(joined);
}

// The four prompts match the four Extras settings, row for row. The edited values are stored once
// editing ends.
void extrasForm(Session& s) {
    const std::vector<SettingField> fields = extrasSettings();
    clearScreen(s);
    for (std::string_view prompt : {"Dialect (A)uto (D)BASE (C)lipper (F)oxPro    : ",
                                    "Code page of the sources                     : ",
                                    "Code page of non-UTF-8 files with auto       : ",
                                    "Output encoding (C)lassic or (U)TF-8         : "})
        writeLine(s, prompt);
    beginForm(s, 0x70, 0x07, 0x07, ' ', true);
    std::vector<std::string> texts;
    defineSettingFields(s, 47, fields, texts);
    showFields(s);
    int key;
    editForm(s, key);
    endForm(s);
    storeSettingFields(fields, texts);
}

// Each colour is a text attribute byte: the low four bits are the foreground and the high four
// bits the background. Letters 'A' to 'P' stand for the values 0 to 15. Backgrounds may only use
// 'A' to 'H', which is 0 to 7.
void colourForm(Session& s) {
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOP";
    static constexpr std::string_view labels[] = {
        "Source line",         "Line Numbers",   "Error Messages",
        "Diagramming",         "Footer Message", "Selected Options",
        "Un-Selected Options", "Window Color",   "Window Titles"};
    constexpr int FirstRow = 4, ForegroundColumn = 33, BackgroundColumn = 46, SampleColumn = 55;
    Setup& su = setup();
    uint8_t* colours[] = {&su.sourceLineColor, &su.lineNumberColor, &su.errorColor,
                          &su.diagramColor,    &su.footerColor,     &su.selectedColor,
                          &su.unselectedColor, &su.windowColor,     &su.windowTitleColor};
    constexpr int Count = int(std::size(labels));

    clearScreen(s);
    s.screen.setTextAttr(0x07);
    for (char letter : letters) s.screen.write(std::string{letter, ' '});
    s.screen.lineEnd();
    // The second row writes each letter in its own foreground colour, so the user can see which
    // letter means which colour.
    for (int colour = 0; colour < int(letters.size()); ++colour) {
        s.screen.setForeground(colour);
        s.screen.write(std::string{letters[size_t(colour)], ' '});
    }
    s.screen.gotoXY(22, 15);
    s.screen.write("Press ESC to exit color installation");
    s.screen.gotoXY(29, 3);
    writeLine(s, "Foreground   Background   Sample");
    for (std::string_view label : labels) writeLine(s, label);
    // Each sample is drawn in the attribute that is stored before editing begins.
    for (int i = 0; i < Count; ++i) {
        s.screen.gotoXY(SampleColumn, FirstRow + i);
        s.screen.setTextAttr(*colours[i]);
        s.screen.write("Sample");
    }

    s.screen.setTextAttr(0x07);
    beginForm(s, 0x70, 0x07, 0x07, ' ', true);
    std::array<std::string, 2 * Count> texts;
    for (int i = 0; i < Count; ++i) {
        // Example: attribute 0x1E shows foreground 'O' (14) and background 'B' (1).
        texts[size_t(2 * i)] = std::string(1, letters[*colours[i] & 0x0F]);
        texts[size_t(2 * i + 1)] = std::string(1, letters[*colours[i] >> 4]);
        defineField(s, ForegroundColumn, FirstRow + i, 1, TrimmedField, texts[size_t(2 * i)],
                    UpperMode, charRange('A', 'P'), 0, "");
        defineField(s, BackgroundColumn, FirstRow + i, 1, TrimmedField, texts[size_t(2 * i + 1)],
                    UpperMode, charRange('A', 'H'), 0, "");
    }
    showFields(s);
    int key;
    editColourForm(s, key);
    endForm(s);

    // An emptied letter keeps the colour it stood for.
    for (int i = 0; i < Count; ++i) {
        const std::string& fg = texts[size_t(2 * i)];
        const std::string& bg = texts[size_t(2 * i + 1)];
        // Example: foreground 'C' and background 'B' give 2 + 16 * 1 = 0x12.
        int foreground = fg.empty() ? *colours[i] & 0x0F : fg[0] - 'A';
        int background = bg.empty() ? *colours[i] >> 4 : bg[0] - 'A';
        *colours[i] = uint8_t(foreground + 16 * background);
    }
    s.screen.setTextAttr(0x07);
}

// The sequence is rebuilt from nothing. Esc saves only the codes entered before it, so pressing
// Esc at the first code leaves an empty sequence.
void printerCodeEntry(Session& s, PString& sequence) {
    writeLine(s, "");
    for (std::string_view line :
         {"Enter alpha-numeric characters directly from the keyboard.",
          "For example, to send the letter 'A' to the printer, type 'A'.", "",
          "To send a control code, type '#' and then the ascii equivalent for the code.",
          "For example, to enter ESCape type '#' and then '27'.", "",
          "Press ESC to save printer codes and return to configuration menu"})
        writeLine(s, line);
    // The window starts below the instructions, so the code prompts scroll without overwriting
    // them.
    s.screen.setWindow({1, 11, ScreenColumns, ScreenRows});
    std::string codes;
    int n = 1;
    while (n <= MaxPrinterCodes) {
        s.screen.lineEnd();
        // The number is right-aligned to two characters: code 1 is shown as "Print code # 1:".
        s.screen.write("Print code #" + IntToText(n, 2) + ":");
        std::string entry;
        int key;
        editField(s, s.screen.whereY(), s.screen.whereX(), 0x07, 1, TrimmedField, entry,
                  LiteralMode, headingChars(), key, true);
        if (key == KeyEsc) break;
        // An empty entry adds nothing and asks for the same code again.
        if (entry.empty()) continue;
        // A '#' asks for a three-digit decimal code. Any other character is stored as itself.
        if (entry == "#") {
            // Esc does not end the number: the code's '#' is already taken.
            std::string number = "  ";
            // Esc is switched off only while the number is typed and restored at once. Otherwise
            // the form would keep it off for later fields.
            s.ui.form.escEndsEdit = false;
            editField(s, s.screen.whereY(), s.screen.whereX(), 0x07, 3, TrimmedField, number,
                      NumericMode, digits(), key, true);
            s.ui.form.escEndsEdit = true;
            // The number becomes a single byte: 27 gives ESC, and a number of 256 or more wraps,
            // so 300 gives 44.
            codes += char(fieldNumber(number) % 256);
        } else {
            codes += entry[0];
        }
        ++n;
    }
    sequence.assign(codes);
}

void configPanel(Session& s, bool editing) {
    // The panel rows 7 to 20 show these rows of the miscellaneous form.
    static constexpr int MiscRows[] = {3, 4, 1, 2, 19, 13, 15, 16, 18, 8, 11, 9, 10, 5};
    constexpr int FirstPanelRow = 7, PrintStyleRow = 17, TruncateRow = 20;
    const std::vector<SettingField> misc = miscSettings();
    std::vector<SettingField> fields;
    for (int miscRow : MiscRows) {
        fields.push_back(misc[size_t(miscRow - 1)]);
        // The copied fields are renumbered to rows 7 to 20 in the order of MiscRows.
        fields.back().row = FirstPanelRow + int(fields.size()) - 1;
    }
    fields[PrintStyleRow - FirstPanelRow].help =
        "Default extension for generated printer-style files";
    fields[TruncateRow - FirstPanelRow].help = "Truncate long lines or display in multiple lines";

    const Setup& su = setup();
    beginForm(s, su.selectedColor, su.panelTextColor, su.errorColor, ' ', true);
    std::vector<std::string> texts;
    defineSettingFields(s, 74, fields, texts);
    // Without editing, the panel only shows the current values and stores nothing. This lets it be
    // drawn as part of the main screen.
    if (!editing) {
        s.screen.setTextAttr(su.panelTextColor);
        showFields(s);
        endForm(s);
        return;
    }
    int key;
    editForm(s, key);
    endForm(s);
    storeSettingFields(fields, texts);
}

}  // namespace tarvo
