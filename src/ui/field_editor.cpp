// The line editor of one input field. It works on a 255-character buffer that
// starts as a copy of the text with the form's pad character beyond it; the
// buffer keeps what lies beyond the text's length, so that moving the cursor
// past the end and typing brings those characters back into the text.
#include "ui/field_editor.h"

#include <algorithm>
#include <array>

#include "run/session.h"

namespace tarvo {

CharSet charSet(std::string_view chars) {
    CharSet set;
    for (char c : chars) set.set(static_cast<unsigned char>(c));
    return set;
}

CharSet charRange(unsigned char first, unsigned char last) {
    CharSet set;
    for (int c = first; c <= last; ++c) set.set(size_t(c));
    return set;
}

int readKeyCode(Session& s) {
    s.screen.flush();
    int key = s.keyboard.readKey();
    if (key == 0) key = 256 + s.keyboard.readKey();
    return key;
}

namespace {

constexpr int BufferSize = 255;

class FieldEdit {
   public:
    FieldEdit(Session& s, int row, int column, int width, std::string_view text)
        : s_(s), row_(row), column_(column), width_(std::clamp(width, 0, BufferSize)) {
        buffer_.fill(s.ui.form.padChar);
        length_ = int(std::min<size_t>(text.size(), BufferSize));
        std::copy_n(text.begin(), length_, buffer_.begin() + 1);
    }

    // Writes the text cut to the width and pads it; the cursor ends after the field.
    void show() {
        length_ = std::min(length_, width_);
        s_.screen.gotoXY(column_, row_);
        std::string shown(buffer_.begin() + 1, buffer_.begin() + 1 + length_);
        shown.append(size_t(width_ - length_), s_.ui.form.padChar);
        s_.screen.write(shown);
    }
    // A field running past the window's right edge continues on the next row,
    // as its text does when written; the cursor follows it there.
    void placeCursor() {
        const TextWindow w = s_.screen.window();
        const int width = w.right - w.left + 1;
        const int offset = column_ + pos_ - 2;
        s_.screen.gotoXY(offset % width + 1, row_ + offset / width);
    }

    // Runs the key loop; returns the key that ended the edit.
    int run(int kind, char mode, const CharSet& allowed, bool autoAdvance) {
        bool first = true;
        for (;;) {
            int k = readKeyCode(s_);
            bool done = false;
            switch (k) {
                case KeyBackspace:
                    if (pos_ > 1) {
                        remove(pos_ - 1);
                        --pos_;
                        show();
                    }
                    break;
                case KeyEsc:
                    done = s_.ui.form.escEndsEdit;
                    break;
                case KeyEnter:
                case KeyUp:
                case KeyDown:
                case KeyPgUp:
                case KeyPgDn:
                    done = true;
                    break;
                case KeyHome:
                    pos_ = 1;
                    break;
                case KeyLeft:
                    if (pos_ > 1) --pos_;
                    break;
                case KeyRight:
                    if (pos_ < width_) ++pos_;
                    break;
                case KeyEnd:
                    pos_ = length_ + 1;
                    break;
                case KeyIns:
                    insert_ = !insert_;
                    break;
                case KeyDel:
                    if (pos_ <= length_) remove(pos_);
                    show();
                    break;
                default:
                    if (kind == ReplacingField && first) {
                        length_ = 0;
                        pos_ = 1;
                        show();  // so that a refused first key does not leave the old text on view
                    }
            }
            if (k >= 28 && k <= 255)
                take(k, mode, allowed);
            else
                placeCursor();
            first = false;
            if (pos_ > width_) return autoAdvance ? KeyEnter : 0;
            if (done) return k;
        }
    }

    void trimBlanks() {
        int from = 1, to = length_;
        while (from <= to && buffer_[from] == ' ') ++from;
        while (to >= from && buffer_[to] == ' ') --to;
        length_ = to - from + 1;
        std::copy(buffer_.begin() + from, buffer_.begin() + to + 1, buffer_.begin() + 1);
    }

    std::string text() const {
        return std::string(buffer_.begin() + 1, buffer_.begin() + 1 + length_);
    }

   private:
    // Shifts the rest left; the freed position at the old end keeps its character.
    void remove(int at) {
        std::copy(buffer_.begin() + at + 1, buffer_.begin() + length_ + 1, buffer_.begin() + at);
        --length_;
    }

    void take(int k, char mode, const CharSet& allowed) {
        if (pos_ > width_) return;
        if (mode == UpperMode && k >= 'a' && k <= 'z') k -= 'a' - 'A';
        if (mode == NumericMode &&
            std::string_view("1234567890.").find(char(k)) == std::string_view::npos)
            return;
        if (!allowed.test(size_t(k))) return;
        char ch = char(k);
        if (insert_ && pos_ <= length_) {
            std::copy_backward(buffer_.begin() + pos_,
                               buffer_.begin() + std::min(length_, BufferSize - 1) + 1,
                               buffer_.begin() + std::min(length_, BufferSize - 1) + 2);
            buffer_[pos_] = ch;
            length_ = std::min(length_ + 1, BufferSize);
        } else if (insert_) {
            // Past the end, insertion appends to the text.
            if (length_ < BufferSize) buffer_[++length_] = ch;
        } else {
            buffer_[pos_] = ch;
        }
        if (pos_ > length_) length_ = pos_;
        show();
        ++pos_;
        placeCursor();
    }

    Session& s_;
    int row_, column_, width_;
    std::array<char, BufferSize + 1> buffer_;  // 1-based, as the cursor index
    int length_ = 0;
    int pos_ = 1;
    bool insert_ = false;
};

}  // namespace

void editField(Session& s, int row, int column, uint8_t colour, int width, int kind,
               std::string& text, char mode, const CharSet& allowed, int& key, bool autoAdvance) {
    s.screen.setTextAttr(colour);
    FieldEdit edit(s, row, column, width, text);
    edit.show();
    edit.placeCursor();
    key = edit.run(kind, mode, allowed, autoAdvance);
    s.screen.setTextAttr(s.ui.form.doneColor);
    if (kind > 1) edit.trimBlanks();
    edit.show();
    text = edit.text();
}

}  // namespace tarvo
