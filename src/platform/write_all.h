// Writing a whole buffer to a file descriptor, through short writes and
// interrupted calls. Allocates nothing, so the ending paths may use it too.
#pragma once

#include <string_view>

namespace tarvo {

// 0, or the error number of the write that failed (EIO for one that wrote nothing).
int writeAll(int fd, std::string_view bytes);

}  // namespace tarvo
