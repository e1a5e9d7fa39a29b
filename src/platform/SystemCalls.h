#pragma once

// The system calls of the platform layer that change files, each passing through the test seam
// of FileFaults.h first. For the platform layer's own sources only.

#include "platform/FileFaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace sv2::platform::detail {

inline bool Injected(FileCall call) {
    if (const int error = InjectedFileFault(call)) {
        errno = error;
        return true;
    }
    return false;
}

// open() with O_CREAT.
inline int CreateCall(const char* path, int flags, mode_t mode) {
    return Injected(FileCall::Create) ? -1 : ::open(path, flags, mode);
}
inline ssize_t WriteCall(int fd, const void* data, std::size_t size) {
    return Injected(FileCall::Write) ? -1 : ::write(fd, data, size);
}
inline int SyncCall(int fd) {
    return Injected(FileCall::Sync) ? -1 : ::fsync(fd);
}
inline int SyncFileSystemCall(int fd) {
    return Injected(FileCall::Sync) ? -1 : ::syncfs(fd);
}
inline int RenameCall(const char* from, const char* to) {
    return Injected(FileCall::Rename) ? -1 : ::rename(from, to);
}
inline int UnlinkCall(const char* path) {
    return Injected(FileCall::Remove) ? -1 : ::unlink(path);
}
inline int RmdirCall(const char* path) {
    return Injected(FileCall::Remove) ? -1 : ::rmdir(path);
}
inline int MkdirCall(const char* path, mode_t mode) {
    return Injected(FileCall::MakeFolder) ? -1 : ::mkdir(path, mode);
}

} // namespace sv2::platform::detail
