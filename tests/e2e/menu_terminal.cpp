// The tmux plumbing of the menu tests and the decoding of capture-pane's
// escape sequences (SGR colours only) into cells.
#include "e2e/menu_terminal.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace tarvo::e2e {

namespace {

// Size of the pane given to new-session; the program's screen is laid out in this many columns and
// rows.
constexpr int PaneColumns = 80, PaneRows = 25;
// Interval between polls in waitFor and waitForExit.
constexpr int PollMs = 50;

// Wraps text in single quotes for the shell, and turns each embedded quote into '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

// Runs the command through the shell and collects its standard output until end of file; if popen
// fails, the result is empty, and the exit status is never looked at.
std::string runCommand(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

// Byte count of a UTF-8 character from its lead byte: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx
// gives 4. A stray continuation byte counts as 1, so callers always advance.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Applies the parameters of one "ESC [ ... m" to the current cell style.
void applySgr(std::string_view parameters, PaneCell& style) {
    std::vector<int> p;
    std::stringstream in{std::string(parameters)};
    // An empty field counts as 0, so "ESC[;1m" gives 0 then 1.
    for (std::string item; std::getline(in, item, ';');) p.push_back(item.empty() ? 0 : std::atoi(item.c_str()));
    // A bare "ESC[m" means a reset.
    if (p.empty()) p.push_back(0);
    for (size_t i = 0; i < p.size(); ++i) {
        const int n = p[i];
        // Reset restores the default cell, including both colours; the glyph is overwritten per
        // cell anyway.
        if (n == 0) style = PaneCell{};
        else if (n == 1) style.bold = true;
        else if (n == 22) style.bold = false;
        else if (n == 7) style.reverse = true;
        else if (n == 27) style.reverse = false;
        else if (n >= 30 && n <= 37) style.foreground = n - 30;
        else if (n >= 90 && n <= 97) style.foreground = n - 90 + 8;
        else if (n == 39) style.foreground = -1;
        else if (n >= 40 && n <= 47) style.background = n - 40;
        else if (n >= 100 && n <= 107) style.background = n - 100 + 8;
        else if (n == 49) style.background = -1;
        else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (n == 38 ? style.foreground : style.background) = p[i + 2];
            i += 2;
        } else if ((n == 38 || n == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            (n == 38 ? style.foreground : style.background) = 0x1000000 | p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4];
            i += 4;
        }
    }
}

}  // namespace

// Walks the captured text once, keeping a running style. A line end closes a row, an SGR sequence
// changes the style, and every other byte run becomes one cell carrying that style. The style
// carries over from one row to the next.
PaneCapture::PaneCapture(std::string_view text) {
    PaneCell style;
    std::vector<PaneCell> row;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            rows_.push_back(std::move(row));
            row.clear();
            ++i;
        } else if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
            size_t end = i + 2;
            while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7E)) ++end;
            // Only SGR changes the style; other CSI sequences produce no cells.
            if (end < text.size() && text[end] == 'm') applySgr(text.substr(i + 2, end - i - 2), style);
            // With no final byte, end equals the size and the loop stops.
            i = end + 1;
        } else if (c == 0x1B) {
            i += 2;  // another escape (character set switches): no cell
        } else {
            PaneCell cell = style;
            // Clamped so that a multibyte character cut off at the end cannot read past the text.
            const size_t length = std::min(utf8Length(c), text.size() - i);
            cell.glyph = std::string(text.substr(i, length));
            row.push_back(std::move(cell));
            i += length;
        }
    }
    // A last line without a line end is still kept as a row.
    if (!row.empty()) rows_.push_back(std::move(row));
}

const PaneCell& PaneCapture::cell(int column, int row) const {
    // Shared static blank, so the returned reference stays valid for any out-of-range position.
    static const PaneCell blank;
    if (row < 1 || row > int(rows_.size())) return blank;
    const std::vector<PaneCell>& cells = rows_[size_t(row - 1)];
    if (column < 1 || column > int(cells.size())) return blank;
    return cells[size_t(column - 1)];
}

std::string PaneCapture::text() const {
    std::string all;
    for (int row = 1; row <= rows(); ++row) all += rowText(row) + "\n";
    return all;
}

std::string PaneCapture::rowText(int row) const {
    std::string text;
    if (row < 1 || row > int(rows_.size())) return text;
    for (const PaneCell& cell : rows_[size_t(row - 1)]) text += cell.glyph;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

int PaneCapture::find(int row, std::string_view text) const {
    const std::string line = rowText(row);
    const size_t at = line.find(text);
    if (at == std::string::npos) return 0;
    int column = 1;
    // Converts the byte offset into a column by stepping whole UTF-8 characters. In "■ Module",
    // "Module" starts at byte 4: i=0 gives column 2, i=3 gives column 3, i=4 stops, so the result
    // is 3.
    for (size_t i = 0; i < at; i += utf8Length(static_cast<unsigned char>(line[i]))) ++column;
    return column;
}

bool PaneCapture::contains(std::string_view text) const {
    for (int row = 1; row <= rows(); ++row)
        if (find(row, text)) return true;
    return false;
}

bool MenuTerminal::tmuxAvailable() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

MenuTerminal::MenuTerminal(const std::string& directory, const std::vector<std::string>& arguments,
                           const std::string& program)
    : directory_(directory) {
    // The server's socket lives in the test's directory and goes with it. Each
    // terminal has a socket of its own: kill-server returns before the server
    // is gone, and a new session on the same socket could land in the dying one.
    static int started = 0;
    // Counts terminals across the whole process to give each its own socket name.
    socket_ = directory + "/.menu-tmux-" + std::to_string(++started) + ".sock";
    // The pane stays after tarvo ends, so that the last screen can be read.
    std::ofstream(directory + "/.menu-tmux.conf") << "set -g status off\n"
                                                     "set -g remain-on-exit on\n"
                                                     "set -g default-terminal tmux-256color\n"
                                                     "set -sg escape-time 10\n";
    // NO_COLOR is unset so the program emits colours for the capture. The exit status goes to a
    // file, relative to the cd'd directory.
    std::string command = "cd " + quoted(directory) + " && env -u NO_COLOR -u TARVO_LPT1 " + quoted(program);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += "; echo $? > .menu-exit-status";
    // Removes a previous run's status so that waitForExit cannot read a stale code.
    std::remove((directory + "/.menu-exit-status").c_str());
    // The -f file configures the server that this first command starts on the socket.
    tmux("-f " + quoted(directory + "/.menu-tmux.conf") + " new-session -d -x " + std::to_string(PaneColumns) +
         " -y " + std::to_string(PaneRows) + " " + quoted(command));
}

MenuTerminal::~MenuTerminal() { tmux("kill-server"); }

std::string MenuTerminal::tmux(const std::string& arguments) const {
    // Every call uses this terminal's socket. Errors are discarded, so a failed call yields empty
    // output.
    return runCommand("tmux -S " + quoted(socket_) + " " + arguments + " 2>/dev/null");
}

// -l sends the bytes literally instead of as key names.
void MenuTerminal::type(std::string_view text) { tmux("send-keys -l " + quoted(text)); }

// The name goes to the shell unquoted, so tmux sees it as a key name.
void MenuTerminal::press(std::string_view keyName) { tmux("send-keys " + std::string(keyName)); }

// -p prints to standard output; -e keeps the escape sequences that PaneCapture decodes.
PaneCapture MenuTerminal::capture() const { return PaneCapture(tmux("capture-pane -p -e")); }

bool MenuTerminal::waitFor(const std::function<bool(const PaneCapture&)>& condition, int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        // Stored each round so that lastCapture shows the final screen even after a timeout.
        last_ = capture();
        if (condition(last_)) return true;
        // The condition is tried at least once, even with a zero limit.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
    }
}

bool MenuTerminal::waitForText(std::string_view text, int limitMs) {
    return waitFor([&](const PaneCapture& pane) { return pane.contains(text); }, limitMs);
}

std::optional<int> MenuTerminal::waitForExit(int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        // Reopened each round. The file appears only after the program has ended, and an
        // unreadable or empty file counts as not yet.
        std::ifstream status(directory_ + "/.menu-exit-status");
        int code;
        if (status >> code) return code;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
    }
}

}  // namespace tarvo::e2e
