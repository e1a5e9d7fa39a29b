#pragma once

#include <string>

namespace sv2::platform {

// Why a file could not be read or written, carried up to whoever tells the user.
struct FileError {
    enum class Kind {
        None,
        System,     // the system refused; code holds its error number (errno)
        NotRegular, // the name leads to a FIFO, a device, a socket or a folder, which is never read
        ReadOnly,   // the target has no write permission, so it is never replaced
    };
    Kind kind = Kind::None;
    int code = 0;          // the error number, for System
    bool writing = false;  // what failed: a write (true) or a read
    unsigned fileType = 0; // the S_IFMT bits of what was found, for NotRegular

    explicit operator bool() const { return kind != Kind::None; }
    // True when the name simply does not exist (or a folder on its way is missing): the one
    // failure callers that look for optional files keep quiet about.
    [[nodiscard]] bool NotFound() const;
};

// One clause that follows the file's name in a message, in English: "is read-only", "is a FIFO,
// not a regular file", "cannot be written: no space left on the device", "cannot be read:
// permission denied".
std::string DescribeFileError(const FileError& error);

// The reason alone, as the system words it, for the end of a message in parentheses:
// "No space left on device", "Permission denied", "Read-only file system"; a file refused for its
// own mode is "Read-only file", one refused for its type "Not a regular file".
std::string FileErrorReason(const FileError& error);

// The error of a failed system call, from errno.
FileError SystemFileError(bool writing);

} // namespace sv2::platform
