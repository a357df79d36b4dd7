// Forms: the field table of the one current form and the two walks over it.
// The plain walk ends on Esc, PgDn or Enter from the last field; the colour
// walk treats the fields as foreground/background letter pairs, redraws the
// word "Sample" in the chosen colours after every edit and ends only on Esc or
// PgDn.
#include "ui/form.h"

#include <algorithm>

#include "platform/keyboard.h"
#include "run/session.h"
#include "ui/field_editor.h"

namespace tarvo {

void beginForm(Session& s, uint8_t editColor, uint8_t doneColor, uint8_t helpColor, char padChar,
               bool escEndsEdit) {
    FormState& form = s.ui.form;
    form.editColor = editColor;
    form.doneColor = doneColor;
    form.helpColor = helpColor;
    form.padChar = padChar;
    form.escEndsEdit = escEndsEdit;
    form.fields.clear();
}

void defineField(Session& s, int column, int row, int width, int kind, std::string& text, char mode,
                 const CharSet& allowed, int helpRow, std::string_view helpText) {
    auto& fields = s.ui.form.fields;
    if (int(fields.size()) >= MaxFormFields) return;
    fields.push_back({column, row, width, kind, mode, &text, allowed,
                      std::string(helpText.substr(0, 255)), helpRow});
}

void showFields(Session& s) {
    for (FormField& f : s.ui.form.fields) {
        std::string& text = *f.text;
        size_t first = text.find_first_not_of(' ');
        text = first == std::string::npos
                   ? std::string()
                   : text.substr(first, text.find_last_not_of(' ') - first + 1);
        s.screen.gotoXY(f.column, f.row);
        s.screen.write(text);
    }
}

void endForm(Session& s) {
    s.ui.form.fields.clear();
}

namespace {

// Centred on column 40; cut so that it never reaches the row's last cell,
// where a write could scroll the screen.
void showHelp(Session& s, const FormField& f) {
    int column = std::max(1, 40 - int(f.helpText.size()) / 2);
    s.screen.setTextAttr(s.ui.form.helpColor);
    s.screen.gotoXY(column, f.helpRow);
    s.screen.write(
        std::string_view(f.helpText).substr(0, size_t(std::max(0, ScreenColumns - column))));
}

void clearHelp(Session& s, const FormField& f) {
    s.screen.gotoXY(1, f.helpRow);
    s.screen.clearToEndOfRow();
}

enum class Walk { Plain, Colour };

// The walk shared by both forms: which key ends it and where the next edit goes.
void walkForm(Session& s, int& key, Walk walk) {
    auto& fields = s.ui.form.fields;
    const int count = int(fields.size());
    if (count == 0) {
        key = KeyEsc;
        return;
    }
    int n = 0;
    for (;;) {
        FormField& f = fields[size_t(n)];
        if (f.helpRow != 0) {
            showHelp(s, f);
            if (walk == Walk::Colour) s.screen.setTextAttr(0x07);
        }
        editField(s, f.row, f.column, s.ui.form.editColor, f.width, f.kind, *f.text, f.mode,
                  f.allowed, key, walk == Walk::Plain);
        if (f.helpRow != 0) clearHelp(s, f);
        if (walk == Walk::Colour) {
            // Fields are numbered from 0 here: a pair's foreground has the even number.
            const int fg = n % 2 == 0 ? n : n - 1;
            auto number = [&](int index) {
                if (index >= count || fields[size_t(index)].text->empty()) return 0;
                return std::max(0, (*fields[size_t(index)].text)[0] - 'A');
            };
            const int foreground = number(fg), background = number(fg + 1);
            s.screen.gotoXY(55, f.row);
            s.screen.setTextAttr(uint8_t((foreground & 0x0F) | (foreground > 15 ? 0x80 : 0) |
                                         ((background & 0x07) << 4)));
            s.screen.write("Sample");
            s.screen.setTextAttr(0x07);
        }
        if (key == KeyEsc || key == KeyPgDn) return;
        if (walk == Walk::Plain && key == KeyEnter && n == count - 1) return;
        if (key == KeyEnter || key == KeyDown)
            n = (n + 1) % count;
        else if (key == KeyUp)
            n = (n + count - 1) % count;
    }
}

}  // namespace

void editForm(Session& s, int& key) {
    walkForm(s, key, Walk::Plain);
}

void editColourForm(Session& s, int& key) {
    walkForm(s, key, Walk::Colour);
}

}  // namespace tarvo
