// Saving the settings records into the program file. Each record sits in the
// program file right behind its 16-byte tag (config/settings_image.h); a save
// finds that tag in the named file, which must hold it exactly once, and
// writes the record's bytes from memory behind it. The write goes through a
// patched copy in the same directory that is flushed to disk and renamed over
// the named file with its permissions, so it works on the running program
// and never leaves a half-written file. A file that is not a Tarvo program
// file, or that cannot be written, is refused and left untouched.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

struct SaveResult {
    bool ok = false;
    int error = 0;        // errno of a failed file operation, 0 for a refusal
    std::string message;  // why it failed, ready to show; empty on success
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
// Whether saveSetup would take the file, judged without writing: the reason
// it would be refused, or success.
SaveResult checkSetupTarget(std::string_view programFile);

// What the save prompts offer: the running program's own path when it fits a
// field of width characters, else its file name cut to the width.
std::string programFilePreset(int width);

}  // namespace tarvo
