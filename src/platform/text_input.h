// A text source read one physical line at a time through a 64 KiB buffer.
// LF, CR LF and a lone CR each end a line; a Ctrl-Z byte (26) ends the file;
// NUL and other control bytes are ordinary characters. Only the first 255
// characters of a line count (bytes, or UTF-8 characters when it is told the
// source is UTF-8, whose byte order mark it then skips): the rest of that line
// is skipped as it streams past, so a line of any length costs no memory. No
// allocation per line.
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
    // The most bytes of a line of MaxLineLength UTF-8 characters.
    static constexpr size_t MaxLineBytes = 4 * MaxLineLength;

    TextInput();
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // 0 or the errno of the failure (ENOENT when no file matches, EISDIR for
    // a directory, ENXIO for anything else that is not a plain file: a FIFO,
    // a device; EACCES for a printer port). Closes a file already open.
    int open(std::string_view name);
    // The same, but a failure ends the program as a run-time fault located
    // at the caller.
    void openOrFault(std::string_view name,
                     std::source_location where = std::source_location::current());
    bool isOpen() const;
    // Lines count UTF-8 characters from now on (else bytes); open keeps it.
    void setUtf8(bool utf8) { utf8_ = utf8; }

    // The next line without its line end; the view stays valid until the
    // next call of readLine, atEnd, open or close. False at the end of the
    // file or on a read failure (then error() is set).
    bool readLine(std::string_view& line);
    // True when no further line can be read: a last line without a line end
    // is still read, and a file ending in a line end has no extra empty line.
    bool atEnd();
    // The next bytes of the file as they come, line ends and all, for a quick
    // look through a whole file; the view stays valid until the next call.
    // False at the end of the data or on a read failure (then error() is set).
    // Not to be mixed with readLine on the same file.
    bool readBlock(std::string_view& block);
    // The file is an ordinary file, which can be read again from its start
    // (not the console, a pipe or a device).
    bool isRegularFile() const;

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
    bool regular_ = false;
    bool eof_ = false;  // end of data or Ctrl-Z seen
    bool utf8_ = false;
    bool firstLine_ = true;  // no line read since the file was opened
    int error_ = 0;
    int linesRead_ = 0;
    std::unique_ptr<char[]> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    // The counted part of a line of a UTF-8 source.
    std::string_view countedUtf8(std::string_view line);

    char line_[MaxLineBytes + 1];
};

}  // namespace tarvo
