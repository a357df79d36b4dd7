// Output files that appear only when complete. A file is written under a
// hidden temporary name in the directory of the file it is to become
// (".NAME.tarvo-XXXXXX") and renamed over that file when it is complete.
// Until then a file of that name stays whole as it was, and no reader and
// no second writer ever sees half of one: two runs at once each leave a
// complete file, the last one renamed wins.
//
// The replacement keeps the permission bits (and, where the host allows,
// owner and group) of the file it replaces; a new file gets the bits that
// creating it would have given. A file that the user could not open for
// writing is never replaced. A symbolic link is followed: the file it leads
// to is replaced and the link stays.
//
// Every temporary file still staged is removed at every end of the program
// (the end-of-program chain: a normal end, a fault, a signal); only a kill
// that allows no clean-up (SIGKILL) leaves one behind, under its hidden
// name, never under the output's.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/file_identity.h"

namespace tarvo {

// Where output to a DOS-style name goes: the host path (directories and an
// existing file matched as host_files does, then symbolic links followed to
// the file they lead to, which need not exist) and what is there now.
struct OutputTarget {
    enum class Kind {
        NewFile,    // nothing yet
        PlainFile,  // a regular file: replaced through a staged file
        Device,     // a character device: written as it is
        Directory,
        Other,      // a FIFO, socket or block device, or a loop of links
    };
    Kind kind = Kind::NewFile;
    std::string path;
    FileIdentity identity;  // of what is there (not for NewFile)
};
OutputTarget outputTarget(std::string_view name);

// One staged file. Destroyed while still staged, it is dropped.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Stages a file that is to take the place of target (a NewFile or
    // PlainFile path from outputTarget): an empty temporary file beside it,
    // or with keepContents one that starts as a copy of what target holds
    // now. 0 or the errno of the failure: why target could not be opened for
    // writing, or what creating the temporary file in its directory met.
    int stage(const std::string& target, bool keepContents);
    // The staged file takes its name; copies that an older version of tarvo
    // kept aside beside it (".NAME.tarvo-kept-*") are removed. 0 or the errno
    // of the failure, after which the staged file is dropped.
    int commit();
    // The staged file is removed; the target stays as it was.
    void drop();

    bool staged() const { return !temporary_.empty(); }
    const std::string& target() const { return target_; }        // the host path it is to take
    const std::string& temporary() const { return temporary_; }  // where it is written meanwhile

private:
    void release();

    std::string target_;
    std::string temporary_;
    int slot_ = -1;             // its place in the list of temporary files removed at the end
    mode_t mode_ = 0;           // the permission bits it gets when it takes its name
    uid_t owner_ = uid_t(-1);   // the replaced file's owner and group; -1: the creator's
    gid_t group_ = gid_t(-1);
};

}  // namespace tarvo
