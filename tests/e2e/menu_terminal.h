// tarvo in a real terminal for the menu tests: a detached tmux server of its
// own with one 80x25 pane (no status line) running tarvo in a given directory.
// Keys go in with send-keys; the screen comes back with capture-pane, colours
// included, decoded into cells so that a test can compare the colours of two
// places without knowing how the terminal spells them. Every wait has a limit.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::e2e {

struct PaneCell {
    std::string glyph = " ";  // one character, UTF-8
    int foreground = -1;      // -1: the terminal's default
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool sameColours(const PaneCell& other) const {
        return foreground == other.foreground && background == other.background && bold == other.bold &&
               reverse == other.reverse;
    }
};

class PaneCapture {
public:
    explicit PaneCapture(std::string_view escapedText);
    // Columns and rows from 1; outside the pane: a blank cell.
    const PaneCell& cell(int column, int row) const;
    // The row's glyphs with trailing blanks removed.
    std::string rowText(int row) const;
    // The column (from 1) where text starts in the row, or 0.
    int find(int row, std::string_view text) const;
    bool contains(std::string_view text) const;
    int rows() const { return int(rows_.size()); }
    // Every row's text, each followed by a line end: the screen for a failure message.
    std::string text() const;

private:
    std::vector<std::vector<PaneCell>> rows_;
};

class MenuTerminal {
public:
    static bool tmuxAvailable();

    // Starts program (TARVO_BINARY unless given) with the arguments in directory.
    MenuTerminal(const std::string& directory, const std::vector<std::string>& arguments,
                 const std::string& program = TARVO_BINARY);
    ~MenuTerminal();
    MenuTerminal(const MenuTerminal&) = delete;
    MenuTerminal& operator=(const MenuTerminal&) = delete;

    // Typed text, byte for byte.
    void type(std::string_view text);
    // A key by its tmux name: "Enter", "Escape", "F1", "Up".
    void press(std::string_view keyName);

    PaneCapture capture() const;
    // Captures until the condition holds; the last capture is kept for a
    // failure message. False when the time limit passes first.
    bool waitFor(const std::function<bool(const PaneCapture&)>& condition, int limitMs = 10000);
    bool waitForText(std::string_view text, int limitMs = 10000);
    const PaneCapture& lastCapture() const { return last_; }
    // The exit code of tarvo once it has ended; nothing before (waits up to the limit).
    std::optional<int> waitForExit(int limitMs = 10000);

private:
    std::string tmux(const std::string& arguments) const;

    std::string socket_;
    std::string directory_;
    PaneCapture last_{""};
};

}  // namespace tarvo::e2e
