// The file prompts of the main menu: the dBASE file to analyse (through the
// file picker for patterns), the print-style output file with its two
// refusals, and the program file into which "!  Save defaults" writes the
// options.
#include <string>

#include "config/settings_store.h"
#include "output/file_names.h"
#include "output/writer.h"
#include "platform/file_identity.h"
#include "platform/host_files.h"
#include "platform/keyboard.h"
#include "run/session.h"
#include "text/text_routines.h"
#include "ui/field_editor.h"
#include "ui/file_picker.h"
#include "ui/form.h"
#include "ui/main_menu.h"
#include "ui/main_menu_layout.h"
#include "ui/setting_fields.h"

namespace tarvo {

namespace {

constexpr int SaveNameColumn = 40, SaveNameWidth = 35;
constexpr std::string_view PressAnyKey = "--Press any key";
// The message row less PressAnyKey.
constexpr size_t ReadOnlyAdviceWidth = 79 - PressAnyKey.size();
constexpr int AnswerColumn = 33;
// Programs on this host carry no extension, so none is added to the name of
// the program file to modify (a DOS host would give ".EXE").
constexpr std::string_view ExecutableSuffix = "";

// Input and output names: no blank, none of ';' to '>', no lower-case letter.
CharSet fileEntryChars() { return charRange('!', ':') | charRange('?', '`') | charRange('{', '~'); }

void beginPromptForm(Session& s) { beginForm(s, 0x30, 0x07, 0x07, ' ', true); }

void clearMessageRow(Session& s) {
    s.screen.gotoXY(1, MessageRow);
    s.screen.clearToEndOfRow();
}

void writeMessage(Session& s, uint8_t colour, std::string_view text) {
    writeAt(s, 1, MessageRow, colour, text, false);
}

// Waits for a key and keeps it for the menu, where it becomes the next menu
// key (so Q after "--Press any key" ends the program).
void waitForKey(Session& s) {
    s.screen.flush();
    s.ui.heldMenuKey = s.keyboard.readKey();
}

// The entry's directory followed by the name the picker returns for the
// entry taken as a pattern (with the module extension when it has none). A
// folder typed alone stands for the dBASE programs in it.
std::string pickInputFile(Session& s, const std::string& entry) {
    std::string directory(Trim(DirectoryPart(entry)));
    std::string fileName(FileNamePart(entry));
    if (!entry.empty() && entry.find_first_of("*?") == std::string::npos && isDirectory(entry)) {
        directory = entry;
        if (!directory.ends_with('/') && !directory.ends_with('\\')) directory += '/';
        fileName = "*";
    }
    if (fileName.find('.') == std::string::npos) fileName += "." + std::string(setup().moduleExtension.view());
    return directory + pickFile(s, directory + fileName);
}

// The file-name entry of row 2 or 3; returns the key that ended it. A name
// longer than the field is shown cut to it; left as it was shown, it stays
// whole instead of coming back cut.
int editFileName(Session& s, int row, std::string& entry) {
    const std::string offered = entry;
    int key;
    editField(s, row, FileNameColumn, setup().selectedColor, FileNameWidth, ReplacingField, entry,
              UpperMode, fileEntryChars(), key, true);
    if (offered.size() > size_t(FileNameWidth) &&
        entry == Trim(std::string_view(offered).substr(0, FileNameWidth)))
        entry = offered;
    return key;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

int promptInputFile(Session& s, bool cancelAllowed) {
    const Setup& set = setup();
    drawItem(s, 'A', set.selectedColor);
    const std::string rememberedName = s.run.InputFileName;
    // Not reset between rounds: after a name that is not found, or Esc in the
    // picker, the field shows what the user typed last.
    std::string entry = s.run.InputFileName;
    int key;
    for (;;) {
        beginPromptForm(s);
        key = editFileName(s, InputFileRow, entry);
        if (key == KeyEsc) {
            if (!cancelAllowed) {
                s.run.InputFileName = entry;
                return key;
            }
            // A cancel keeps the file chosen before; there is nothing to pick.
            s.run.InputFileName = rememberedName;
            break;
        }
        s.run.InputFileName = hostSeparators(pickInputFile(s, entry));
        cutTo(s.run.InputFileName, MaxTextLength);
        if (FileExists(s.run.InputFileName)) break;
    }
    drawInputFileName(s);
    drawItem(s, 'A', set.unselectedColor);
    return key;
}

int promptOutputFile(Session& s) {
    const Setup& set = setup();
    PString& outputFileName = options().outputFileName;
    const std::string extension(set.printStyleExtension.view());
    int key;
    std::string answer;
    do {
        beginPromptForm(s);
        // The input file's name with the print-style extension, in its directory.
        const std::string proposed = derivedFileName(s.run.InputFileName, extension);
        std::string entry = proposed;
        s.screen.gotoXY(1, MessageRow);
        key = editFileName(s, OutputFileRow, entry);
        if (entry.empty())
            entry = proposed;
        else if (FileNamePart(entry).find('.') == std::string_view::npos)
            entry += "." + extension;
        outputFileName.assign(entry);
        writeAt(s, FileNameColumn, OutputFileRow, set.selectedColor,
                shownFileName(outputFileName.view()), false);
        writeMessage(s, set.unselectedColor, Spaces(1, 79));
        answer = "Y";
        // The same name, or another name of the same file: the run would
        // overwrite its own input.
        if (entry == s.run.InputFileName || sameExistingFile(entry, s.run.InputFileName)) {
            writeMessage(s, set.selectedColor, "Output file is the same as the input file.");
            answer = "N";
        } else if (key != KeyEsc && FileExists(entry)) {
            writeMessage(s, set.selectedColor, "File already exists. Overwrite?");
            int answerKey;
            editField(s, MessageRow, AnswerColumn, set.selectedColor, 1, ReplacingField, answer, UpperMode,
                      charSet("NY"), answerKey, true);
            writeMessage(s, set.unselectedColor, Spaces(1, 35));
        }
    } while (answer != "Y" && key != KeyEsc);
    return key;
}

void saveDefaultsPrompt(Session& s) {
    const Setup& set = setup();
    std::string entry = programFilePreset(SaveNameWidth);
    clearMessageRow(s);
    writeMessage(s, set.unselectedColor, "Name of file to modify (include path):");
    beginPromptForm(s);
    int key;
    editField(s, MessageRow, SaveNameColumn, set.selectedColor, SaveNameWidth, TrimmedField, entry, UpperMode,
              fileNameChars(), key, true);
    if (!endsWith(entry, ExecutableSuffix)) entry += ExecutableSuffix;
    clearMessageRow(s);
    if (key == KeyEsc) return;

    if (FileExists(entry)) {
        s.screen.write("Saving Configuration. . .");
        if (SaveResult saved = saveOptionDefaults(entry); !saved) {
            // Refused (not a Tarvo program file) or not writable: the file is
            // left as it was and the menu goes on.
            clearMessageRow(s);
            // A long path gives up its beginning, so the reason stays whole.
            std::string message = saved.fitted(79 - PressAnyKey.size());
            // A program installed for the whole system: the way to a copy
            // that can save says more than the refusal, when it fits the row.
            if (const std::string copy = "Read-only; use a copy: " + saved.copyCommand;
                !saved.copyCommand.empty() && copy.size() <= ReadOnlyAdviceWidth)
                message = copy;
            writeMessage(s, set.errorColor, message + std::string(PressAnyKey));
            waitForKey(s);
        }
    } else {
        writeMessage(s, set.selectedColor, ".EXE file not found--Press any key");
        waitForKey(s);
    }
    clearMessageRow(s);
}

}  // namespace tarvo
