// Line-at-a-time reading of text sources through one large buffer. A line
// that lies in the buffer is given out in place; one that crosses the
// buffer's end has its counted part copied into a line buffer while the bytes
// stream past. Anything beyond 255 characters is skipped unstored.
#include "platform/text_input.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/device_names.h"
#include "platform/host_files.h"
#include "platform/program.h"
#include "platform/utf8.h"

namespace tarvo {

namespace {

constexpr size_t InputBufferSize = 64 * 1024;
constexpr char EndOfFileMark = 26;  // Ctrl-Z

// The bytes that end the text of a line: LF, CR and Ctrl-Z.
constexpr std::array<bool, 256> LineStops = [] {
    std::array<bool, 256> stops{};
    stops['\n'] = stops['\r'] = stops[uint8_t(EndOfFileMark)] = true;
    return stops;
}();

// 0 for a plain file (which O_NONBLOCK leaves as it is), else why it is not read.
int refusalOf(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    return S_ISREG(st.st_mode) ? 0 : ENXIO;
}

}  // namespace

// One byte more than the data: a line feed behind the data stops the scan of a
// line without a test for the buffer's end at every byte.
TextInput::TextInput() : buffer_(new char[InputBufferSize + 1]) {}

TextInput::~TextInput() { close(); }

int TextInput::open(std::string_view name) {
    close();
    if (isConsoleName(name)) {
        fd_ = STDIN_FILENO;
        return 0;
    }
    if (isDeviceName(name)) return EACCES;
    std::optional<std::string> path = resolveExisting(name);
    if (!path) return ENOENT;
    // Not blocking in the open: a FIFO without a writer or a device would
    // hold the program there. Only a plain file is read.
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno;
    if (const int error = refusalOf(fd)) {
        ::close(fd);
        return error;
    }
    fd_ = fd;
    ownsFd_ = true;
    regular_ = true;  // nothing else is read
    return 0;
}

void TextInput::openOrFault(std::string_view name, std::source_location where) {
    if (int error = open(name)) raiseFaultAt(error, where);
}

bool TextInput::isOpen() const { return fd_ >= 0; }

void TextInput::close() {
    if (ownsFd_) ::close(fd_);
    fd_ = -1;
    ownsFd_ = false;
    regular_ = false;
    eof_ = false;
    firstLine_ = true;
    error_ = 0;
    linesRead_ = 0;
    pos_ = end_ = 0;
}

int TextInput::error() const { return error_; }

// Refills the buffer; false at the end of the data (or a read failure).
bool TextInput::fill() {
    if (eof_ || fd_ < 0) return false;
    ssize_t n;
    do n = ::read(fd_, buffer_.get(), InputBufferSize);
    while (n < 0 && errno == EINTR);
    pos_ = 0;
    end_ = n > 0 ? size_t(n) : 0;
    buffer_[end_] = '\n';
    if (n <= 0) {
        if (n < 0) error_ = errno;
        eof_ = true;
        return false;
    }
    return true;
}

// The next byte without taking it, or -1 at the end of the data.
int TextInput::peekByte() {
    if (pos_ == end_ && !fill()) return -1;
    return (unsigned char)buffer_[pos_];
}

bool TextInput::atEnd() {
    int next = peekByte();
    if (next == EndOfFileMark) {
        eof_ = true;
        pos_ = end_;
    }
    return next < 0 || next == EndOfFileMark;
}

// Takes the line end at stop: LF, CR, CR LF, or a Ctrl-Z that ends the file.
void TextInput::takeLineEnd(size_t stop) {
    const char ending = buffer_[stop];
    if (ending == EndOfFileMark) {
        eof_ = true;
        pos_ = end_;
        return;
    }
    pos_ = stop + 1;
    if (ending == '\r' && peekByte() == '\n') ++pos_;
}

bool TextInput::isRegularFile() const { return regular_; }

bool TextInput::readBlock(std::string_view& block) {
    if (pos_ == end_ && !fill()) return false;
    block = std::string_view(buffer_.get() + pos_, end_ - pos_);
    pos_ = end_;
    return true;
}

bool TextInput::readLine(std::string_view& line) {
    if (atEnd()) return false;
    ++linesRead_;
    const char* data = buffer_.get();
    size_t stop = pos_;
    while (!LineStops[uint8_t(data[stop])]) ++stop;  // the sentinel at end_ stops it
    // Usually the line and its line end (both bytes of a CR LF) lie in the
    // buffer: then the line is given out where it stands, without a copy.
    if (stop + 1 < end_ || (stop < end_ && data[stop] != '\r')) {
        line = std::string_view(data + pos_, stop - pos_);
        line = utf8_ ? countedUtf8(line) : line.substr(0, MaxLineLength);
        takeLineEnd(stop);
        return true;
    }
    // A line that runs on past the buffer is collected in the line buffer
    // while the data streams past.
    size_t length = 0;
    for (;;) {
        if (pos_ == end_ && !fill()) break;
        data = buffer_.get();
        stop = pos_;
        while (!LineStops[uint8_t(data[stop])]) ++stop;
        const size_t keep = std::min(stop - pos_, (utf8_ ? MaxLineBytes : MaxLineLength) - length);
        std::copy(data + pos_, data + pos_ + keep, line_ + length);
        length += keep;
        pos_ = stop;
        if (stop == end_) continue;
        takeLineEnd(stop);
        break;
    }
    line = std::string_view(line_, length);
    line = utf8_ ? countedUtf8(line) : line.substr(0, MaxLineLength);
    return true;
}

// MaxLineLength characters take at most MaxLineBytes bytes. The byte order
// mark that editors put at the start of a UTF-8 file is no character of it.
std::string_view TextInput::countedUtf8(std::string_view line) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (firstLine_ && line.starts_with(ByteOrderMark)) line.remove_prefix(ByteOrderMark.size());
    firstLine_ = false;
    return line.substr(0, utf8Prefix(line.substr(0, MaxLineBytes), MaxLineLength));
}

}  // namespace tarvo
