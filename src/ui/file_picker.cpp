// The file picker. The list window is 19 rows of 48 columns inside a single
// frame over the main screen; the browsing state is the current entry and the
// window row of its highlight. Names longer than the 13 columns before the
// stamp are shown cut (ending in '~'), but the whole name is returned.
#include "ui/file_picker.h"

#include <algorithm>

#include "config/settings.h"
#include "platform/host_files.h"
#include "platform/keyboard.h"
#include "run/session.h"
#include "text/text_routines.h"
#include "ui/field_editor.h"
#include "ui/window.h"

namespace tarvo {

namespace {

// Each row holds the name in columns 1-13, the stamp from column 15 and the size right-aligned in
// the seven columns from 38, so every row fits the 48-column list window.
constexpr int NameColumns = 13, StampColumn = 15, SizeColumn = 38, SizeWidth = 7;
// Left 3, top 5, right 50, bottom 23: 48 columns by FileListRows rows, set inside the frame that
// pickFile opens at columns 1-51, rows 4-24.
constexpr TextWindow ListWindow{3, 5, 50, 23};

// A name over 13 characters keeps its first 12 and gets '~' as the 13th, so "PROGRAMFILE.BAS"
// shows as "PROGRAMFILE.~". Only the display is cut; the entries keep the whole name.
std::string shownName(const std::string& name) {
    if (name.size() <= size_t(NameColumns)) return name;
    return name.substr(0, NameColumns - 1) + '~';
}

// The date is packed into the high 16 bits and the time into the low ones, which is the layout
// writeFileStamp unpacks.
std::vector<FileEntry> collect(std::string_view pattern) {
    std::vector<FileEntry> entries;
    for (DirEntry& match : findFiles(pattern, AttrReadOnly | AttrArchive)) {
        // Matches beyond MaxFileEntries (400) are dropped, so they are neither listed nor
        // returnable.
        if (int(entries.size()) == MaxFileEntries) break;
        entries.push_back(
            {std::move(match.name), uint32_t(match.date) << 16 | match.time, match.size});
    }
    return entries;
}

// Keeps current_ (1-based entry) and row_ (its window row) in step: the window always shows entry
// current_ - row_ + 1 on row 1. It needs at least one entry; pickFile builds it only for two or
// more.
class ListBrowser {
   public:
    ListBrowser(Session& s, const std::vector<FileEntry>& entries)
        : s_(s), entries_(entries), count_(int(entries.size())) {}

    // Returns the key that ended the browsing: Enter or Esc.
    int run() {
        show(1);
        for (;;) {
            // Highlighted only while waiting for a key and repainted plain before acting, so a
            // move never leaves two highlighted rows.
            highlight(setup().selectedColor);
            int key = readKeyCode(s_);
            // Upper-cased so the letter jump in act matches names whatever case the key was typed
            // in.
            if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
            highlight(setup().unselectedColor);
            if (key == KeyEnter || key == KeyEsc) return key;
            act(key);
        }
    }

    const FileEntry& current() const { return entries_[size_t(current_ - 1)]; }

   private:
    void show(int first) { showFileList(s_, entries_, first); }

    void highlight(uint8_t colour) {
        s_.screen.setTextAttr(colour);
        s_.screen.gotoXY(1, row_);
        s_.screen.write(shownName(current().name));
    }

    // With 30 entries this shows entries 12-30 and puts the highlight on row 19; a list shorter
    // than the window is shown from the top with the highlight on its last row.
    void showLast() {
        current_ = count_;
        if (count_ >= FileListRows) {
            row_ = FileListRows;
            show(count_ - FileListRows + 1);
        } else {
            row_ = count_;
            show(1);
        }
    }

    // PgDn from entry 5 of 30 lands on 24 and shows 24-30 on rows 1-7, leaving the rest of the
    // window blank.
    void showFromCurrent() {
        row_ = 1;
        show(current_);
    }

    // The list is sorted by upper-cased codes, so find_if reaches the first name of that letter; a
    // letter with no name leaves the browser unchanged.
    void act(int key) {
        if (key >= 'A' && key <= 'Z') {
            auto found = std::find_if(entries_.begin(), entries_.end(), [key](const FileEntry& e) {
                return !e.name.empty() && upperChar(e.name[0]) == char(key);
            });
            if (found == entries_.end()) return;
            current_ = int(found - entries_.begin()) + 1;
            // The last entry goes through showLast so the window is filled up to it rather than
            // showing it alone on row 1.
            if (current_ == count_)
                showLast();
            else
                showFromCurrent();
            return;
        }
        switch (key) {
            case KeyDown:
                if (current_ == count_) break;
                ++current_;
                // On the bottom row the window is redrawn one entry further on instead of moving
                // the highlight.
                if (row_ < FileListRows)
                    ++row_;
                else
                    show(current_ - FileListRows + 1);
                break;
            case KeyUp:
                if (current_ == 1) break;
                --current_;
                if (row_ == 1)
                    show(current_);
                else
                    --row_;
                break;
            case KeyPgUp:
                current_ = current_ > FileListRows ? current_ - FileListRows : 1;
                showFromCurrent();
                break;
            case KeyPgDn:
                current_ = current_ + FileListRows < count_ ? current_ + FileListRows : count_;
                showFromCurrent();
                break;
            case KeyHome:
                current_ = 1;
                showFromCurrent();
                break;
            case KeyEnd:
                showLast();
                break;
        }
    }

    Session& s_;
    const std::vector<FileEntry>& entries_;
    const int count_;
    int current_ = 1;
    int row_ = 1;
};

}  // namespace

std::string pickFile(Session& s, std::string_view pattern) {
    std::vector<FileEntry> entries = collect(pattern);
    // A single match is returned at once without sorting or opening the window.
    if (entries.empty()) return {};
    if (entries.size() == 1) return entries.front().name;
    sortFileEntries(entries);
    openWindow(s, 1, 4, 51, 24, setup().windowColor, SingleFrame);
    s.screen.setWindow(ListWindow);
    ListBrowser browser(s, entries);
    int key = browser.run();
    // The name is read before closeWindow; Esc is reported as a one-character string holding code
    // 27.
    std::string chosen = key == KeyEnter ? browser.current().name : std::string(1, char(KeyEsc));
    closeWindow(s);
    return chosen;
}

void sortFileEntries(std::vector<FileEntry>& entries) {
    // By character codes with the letters upper-cased, as the DOS directory
    // search reports every name; host names in mixed case thus sort among
    // the others (and the letter keys find them there). Names equal but for
    // case keep a fixed order by their own codes. A prefix sorts first.
    auto byCodes = [](const std::string& a, const std::string& b, auto key) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [key](char x, char y) { return key(x) < key(y); });
    };
    auto folded = [](char c) { return uint8_t(upperChar(c)); };
    auto exact = [](char c) { return uint8_t(c); };
    // Compares first with letters upper-cased, then by the raw codes, so "ABC" sorts before "abc"
    // (65 < 97) and equal names never swap.
    auto greater = [&](const std::string& a, const std::string& b) {
        if (byCodes(b, a, folded)) return true;
        return !byCodes(a, b, folded) && byCodes(b, a, exact);
    };
    const int count = int(entries.size());
    // The gap halves each pass: for 5 entries it is 2, then 1, the last pass being a plain
    // insertion sort.
    int gap = count;
    while (gap > 1) {
        gap /= 2;
        // Each entry is swapped back along its chain of gap-spaced entries until the one before it
        // is not greater.
        for (int k = 0; k < count - gap; ++k)
            for (int j = k;
                 j >= 0 && greater(entries[size_t(j)].name, entries[size_t(j + gap)].name);
                 j -= gap)
                std::swap(entries[size_t(j)], entries[size_t(j + gap)]);
    }
}

void showFileList(Session& s, const std::vector<FileEntry>& entries, int first) {
    // Cleared in the colour current before: the window's frame colour at first.
    s.screen.clearWindow();
    s.screen.setTextAttr(setup().unselectedColor);
    const int count = int(entries.size());
    // Stops after 19 rows or the last entry; a first below 1 or past the end draws nothing on the
    // cleared window.
    for (int row = 1; row <= FileListRows && first >= 1 && first <= count; ++row, ++first) {
        const FileEntry& entry = entries[size_t(first - 1)];
        s.screen.gotoXY(1, row);
        s.screen.write(shownName(entry.name));
        s.screen.gotoXY(StampColumn, row);
        writeFileStamp(s, entry.stamp);
        s.screen.gotoXY(SizeColumn, row);
        // Sizes over seven digits get no padding and run past the seven columns.
        std::string size = std::to_string(entry.size);
        s.screen.write(std::string(size_t(std::max(0, SizeWidth - int(size.size()))), ' ') + size);
    }
}

void writeFileStamp(Session& s, uint32_t stamp) {
    static constexpr const char* Months[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                             "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
    const unsigned date = stamp >> 16, time = stamp & 0xFFFF;
    // The date 0x1225 gives year 9 + 1980 = 1989, month 1 and day 5, written "Jan  5 89"; a month
    // outside 1-12 writes no month text.
    const unsigned month = (date >> 5) & 0x0F, day = date & 0x1F, year = 1980 + (date >> 9);
    const unsigned hour = time >> 11, minute = (time >> 5) & 0x3F;
    std::string text;
    if (month >= 1 && month <= 12) text += Months[month - 1];
    text += IntToText(int(day), 2) + ' ';
    text += char('0' + year / 10 % 10);
    text += char('0' + year % 10);
    text += "   ";
    // Hours from 12 on lose 12 and get " pm": a time of 0x78E0 (hour 15, minute 7) is written "
    // 3:07 pm". The seconds bits are not used.
    text += IntToText(int(hour >= 12 ? hour - 12 : hour), 2) + ':';
    text += char('0' + minute / 10 % 10);
    text += char('0' + minute % 10);
    text += hour >= 12 ? " pm" : " am";
    s.screen.write(text);
}

}  // namespace tarvo
