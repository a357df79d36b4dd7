// Saving the settings records into the program file. Each record sits in the
// program file right behind its 16-byte tag (config/settings_image.h); a save
// finds that tag in the named file, which must hold it exactly once, and
// writes the record's bytes from memory behind it. The write goes through a
// patched copy in the same directory that is flushed to disk and renamed over
// the named file with its permissions, so it works on the running program
// and never leaves a half-written file. A file that is not a Tarvo program
// file, or that cannot be written, is refused and left untouched.
//
// A program installed for the whole system (/usr/bin/tarvo) is read-only for
// its users. Its refusal comes with a command that copies the program into
// the user's ~/bin, where the copy can save its own settings.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

struct SaveResult {
    bool ok = false;
    int error = 0;        // errno of a failed file operation, 0 for a refusal
    std::string message;  // why it failed, ready to show; empty on success
    // For a program file the user may not write: the shell command that
    // copies it into ~/bin ("install -Dt ~/bin /usr/bin/tarvo") and the copy
    // to run instead ("~/bin/tarvo"). Empty when the file already is there.
    std::string copyCommand;
    std::string copyToRun;
    // Where the message names the file: the name can be shortened to fit a row.
    size_t nameAt = 0, nameLength = 0;
    explicit operator bool() const { return ok; }
    // The message in at most width characters: a name too long for that
    // keeps its end behind "...", so the rest of the message stays whole.
    std::string fitted(size_t width) const;
};

// Writes OptionDefaults bytes 0-12 and 14-529 (never the reserved byte 13).
SaveResult saveOptionDefaults(std::string_view programFile);
// Writes all 2081 bytes of Setup.
SaveResult saveSetup(std::string_view programFile);
// Whether the file holds the Setup record that saveSetup writes, judged
// without writing: the reason it is no Tarvo program file, or success.
// (Whether the file may be written is found out by the save.)
SaveResult checkSetupTarget(std::string_view programFile);
// Writes all bytes of the Extras record.
SaveResult saveExtras(std::string_view programFile);

// What the save prompts offer: the running program's own path when it fits a
// field of width characters, else its file name cut to the width.
std::string programFilePreset(int width);

}  // namespace tarvo
