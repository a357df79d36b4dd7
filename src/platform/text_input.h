// A text source read one physical line at a time through a 64 KiB buffer.
// LF, CR LF and a lone CR each end a line; a Ctrl-Z byte (26) ends the file;
// NUL and other control bytes are ordinary characters. Only the first 255
// characters of a line count: the rest of that line is skipped as it streams
// past, so a line of any length costs no memory. No allocation per line.
// Names follow the host-file rules (case-insensitive lookup, '\'); "Con"
// reads standard input.
#pragma once

#include <cstddef>
#include <memory>
#include <source_location>
#include <string_view>

namespace tarvo {

class TextInput {
public:
    static constexpr size_t MaxLineLength = 255;

    TextInput();
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // 0 or the errno of the failure (ENOENT when no file matches, EISDIR for
    // a directory, EACCES for a printer port). Closes a file already open.
    int open(std::string_view name);
    // The same, but a failure ends the program as a run-time fault located
    // at the caller.
    void openOrFault(std::string_view name,
                     std::source_location where = std::source_location::current());
    bool isOpen() const;

    // The next line without its line end; the view stays valid until the
    // next call of readLine, atEnd, open or close. False at the end of the
    // file or on a read failure (then error() is set).
    bool readLine(std::string_view& line);
    // True when no further line can be read: a last line without a line end
    // is still read, and a file ending in a line end has no extra empty line.
    bool atEnd();
    // 0, or the errno of the last failed read.
    int error() const;
    // Lines given out by readLine since the source was opened.
    int linesRead() const { return linesRead_; }

    void close();

private:
    bool fill();
    int peekByte();
    void takeLineEnd(size_t stop);

    int fd_ = -1;
    bool ownsFd_ = false;
    bool eof_ = false;  // end of data or Ctrl-Z seen
    int error_ = 0;
    int linesRead_ = 0;
    std::unique_ptr<char[]> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    char line_[MaxLineLength + 1];
};

}  // namespace tarvo
