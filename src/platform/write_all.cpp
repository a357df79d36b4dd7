// Whole writes (see write_all.h).
#include "platform/write_all.h"

#include <cerrno>
#include <unistd.h>

namespace tarvo {

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing and reports no error gives EIO instead of a loop that never
        // ends.
        if (n <= 0) return n < 0 ? errno : EIO;
        bytes.remove_prefix(size_t(n));
    }
    return 0;
}

}  // namespace tarvo
