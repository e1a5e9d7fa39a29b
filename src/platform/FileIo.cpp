#include "platform/FileIo.h"

#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/SystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>

namespace sv2::platform {

namespace {

std::string ParentOf(const std::string& host) {
    const std::size_t slash = host.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return host.substr(0, slash);
}

std::string NameOf(const std::string& host) {
    const std::size_t slash = host.find_last_of('/');
    return slash == std::string::npos ? host : host.substr(slash + 1);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written = detail::WriteCall(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC; // a write that takes nothing and names no error: the device is full
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Flushes the folder entry of a rename to the disk; best effort, some file systems refuse it.
void SyncHostFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        detail::SyncCall(fd);
        ::close(fd);
    }
}

FileError NotRegularFile(mode_t mode) {
    FileError error;
    error.kind = FileError::Kind::NotRegular;
    error.fileType = static_cast<unsigned>(mode & S_IFMT);
    return error;
}

FileError ReadOnlyFile() {
    FileError error;
    error.kind = FileError::Kind::ReadOnly;
    error.writing = true;
    return error;
}

FileError SystemError(int code, bool writing) {
    FileError error;
    error.kind = FileError::Kind::System;
    error.code = code;
    error.writing = writing;
    return error;
}

// Whether an existing file may be replaced or truncated. The mode bits decide, not access(): the
// superuser passes every access() test, and a rename over the file ignores its mode altogether, so
// without this a file the user protected would be replaced without a word. The owner needs the
// owner's write bit; the superuser needs some write bit; anyone else gets the system's own answer
// for writing (which knows the groups and access lists).
bool Replaceable(const std::string& host, const struct stat& st) {
    const uid_t me = ::geteuid();
    if (st.st_uid == me)
        return (st.st_mode & S_IWUSR) != 0;
    if (me == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) == 0;
}

// The folder a ReadingBelow on this thread names, if any.
thread_local const OpenFolder* t_readingBelow = nullptr;

// Opens a host path for reading when it is a regular file. O_NONBLOCK makes the opening of a FIFO
// return at once instead of waiting for a writer that may never come. It is left set: on a
// regular file it changes nothing (reads of a regular file never wait in the non-blocking sense),
// and clearing it would cost two more system calls for every file a load opens.
int OpenRegularFile(const std::string& host, std::int64_t* size, FileError& error) {
    int at = AT_FDCWD;
    const char* name = host.c_str();
    if (t_readingBelow != nullptr) {
        const std::string& folder = t_readingBelow->HostPath();
        if (folder.size() > 1 && host.size() > folder.size() + 1 && host[folder.size()] == '/' &&
            host.compare(0, folder.size(), folder) == 0) {
            at = t_readingBelow->Descriptor();
            name += folder.size() + 1;
        }
    }
    const int fd = ::openat(at, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = SystemFileError(false);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = SystemFileError(false);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = NotRegularFile(st.st_mode);
        ::close(fd);
        return -1;
    }
    if (size != nullptr)
        *size = static_cast<std::int64_t>(st.st_size);
    error = {};
    return fd;
}

std::string UniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return std::to_string(::getpid()) + "-" + std::to_string(seed) + "-" + std::to_string(counter++);
}

} // namespace

namespace {

// The host path of a file or folder a call is about to change; why is cleared, or says the path
// has no host form.
std::optional<std::string> HostPathToChange(std::u16string_view path, FileError& why) {
    why = {};
    std::optional<std::string> host = ToHostPath(path);
    if (!host)
        why = SystemError(ENOENT, true);
    return host;
}

// Opens the folder and flushes it with sync (fsync or syncfs); with tolerateUnsupported, a file
// system that cannot flush a folder counts as flushed.
bool SyncOpenFolder(std::u16string_view path, FileError* error, int (*sync)(int), bool tolerateUnsupported) {
    FileError ignored;
    FileError& why = error != nullptr ? *error : ignored;
    const std::optional<std::string> host = HostPathToChange(path, why);
    if (!host)
        return false;
    const int fd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = SystemFileError(true);
        return false;
    }
    bool ok = true;
    if (sync(fd) != 0 && !(tolerateUnsupported && (errno == EINVAL || errno == ENOTSUP))) {
        why = SystemFileError(true);
        ok = false;
    }
    ::close(fd);
    return ok;
}

// The bytes of a file open for reading, whose size at opening was size.
std::optional<std::vector<std::uint8_t>> ReadOpenFile(int fd, std::int64_t size, FileError& why) {
    // Only what the file held when it was opened: one that grows meanwhile cannot keep the read
    // going, and one that shrinks ends it early.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
    std::size_t got = 0;
    while (got < data.size()) {
        const std::int64_t r = ReadFromFile(fd, data.data() + got, data.size() - got);
        if (r < 0) {
            why = SystemFileError(false);
            CloseFile(fd);
            return std::nullopt;
        }
        if (r == 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    data.resize(got);
    CloseFile(fd);
    return data;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::u16string_view path, FileError* error) {
    FileError ignored;
    FileError& why = error != nullptr ? *error : ignored;
    std::int64_t size = 0;
    const int fd = OpenFileForReading(path, &size, &why);
    if (fd < 0)
        return std::nullopt;
    return ReadOpenFile(fd, size, why);
}

std::optional<std::vector<std::uint8_t>> ReadWholeHostFile(const std::string& hostPath, FileError* error) {
    FileError ignored;
    FileError& why = error != nullptr ? *error : ignored;
    std::int64_t size = 0;
    const int fd = OpenRegularFile(hostPath, &size, why);
    if (fd < 0)
        return std::nullopt;
    return ReadOpenFile(fd, size, why);
}

AtomicFileWriter::~AtomicFileWriter() {
    Abort();
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_failed(other.m_failed), m_error(other.m_error),
      m_position(other.m_position), m_tempHostPath(std::move(other.m_tempHostPath)),
      m_targetHostPath(std::move(other.m_targetHostPath)) {}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
    if (this != &other) {
        Abort();
        m_fd = std::exchange(other.m_fd, -1);
        m_failed = other.m_failed;
        m_error = other.m_error;
        m_position = other.m_position;
        m_tempHostPath = std::move(other.m_tempHostPath);
        m_targetHostPath = std::move(other.m_targetHostPath);
    }
    return *this;
}

bool AtomicFileWriter::Open(std::u16string_view path) {
    Abort();
    m_error = {};
    std::optional<std::string> target = ToHostPath(path);
    if (!target) {
        m_error = SystemError(ENOENT, true);
        return false;
    }
    struct stat st {};
    bool exists = ::lstat(target->c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        // Replace the file the link points to, not the link itself.
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(target->c_str(), nullptr), &std::free);
        if (real) {
            *target = real.get();
            exists = ::lstat(target->c_str(), &st) == 0;
        } else {
            exists = false;
        }
    }
    if (exists && S_ISDIR(st.st_mode)) {
        m_error = SystemError(EISDIR, true);
        return false;
    }
    if (exists && !Replaceable(*target, st)) {
        m_error = ReadOnlyFile();
        return false;
    }
    const std::string folder = ParentOf(*target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string temp =
            folder + (folder == "/" ? "" : "/") + "." + NameOf(*target) + ".tmp-" + UniqueSuffix();
        const int fd = detail::CreateCall(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            m_error = SystemFileError(true);
            return false;
        }
        if (exists)
            ::fchmod(fd, st.st_mode & 07777);
        m_fd = fd;
        m_failed = false;
        m_position = 0;
        m_tempHostPath = std::move(temp);
        m_targetHostPath = std::move(*target);
        return true;
    }
    m_error = SystemError(EEXIST, true);
    return false;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (m_fd < 0 || m_failed)
        return false;
    if (size == 0)
        return true;
    if (data == nullptr) {
        m_failed = true;
        m_error = SystemError(EINVAL, true);
        return false;
    }
    if (!WriteAll(m_fd, data, size)) {
        m_failed = true;
        m_error = SystemFileError(true);
        return false;
    }
    m_position += size;
    return true;
}

bool AtomicFileWriter::Commit() {
    if (m_fd < 0)
        return false;
    bool ok = !m_failed;
    if (ok && detail::SyncCall(m_fd) != 0) {
        m_error = SystemFileError(true);
        ok = false;
    }
    if (::close(std::exchange(m_fd, -1)) != 0 && ok) {
        m_error = SystemFileError(true);
        ok = false;
    }
    if (ok && detail::RenameCall(m_tempHostPath.c_str(), m_targetHostPath.c_str()) != 0) {
        m_error = SystemFileError(true);
        ok = false;
    }
    if (!ok) {
        detail::UnlinkCall(m_tempHostPath.c_str());
    } else {
        SyncHostFolder(ParentOf(m_targetHostPath));
    }
    m_tempHostPath.clear();
    m_targetHostPath.clear();
    return ok;
}

void AtomicFileWriter::Abort() {
    if (m_fd < 0)
        return;
    ::close(std::exchange(m_fd, -1));
    detail::UnlinkCall(m_tempHostPath.c_str());
    m_tempHostPath.clear();
    m_targetHostPath.clear();
}

bool WriteFileAtomically(std::u16string_view path, std::span<const std::uint8_t> data, FileError* error) {
    AtomicFileWriter writer;
    const bool ok = writer.Open(path) && writer.Write(data) && writer.Commit();
    if (error != nullptr)
        *error = writer.Error();
    return ok;
}

bool WriteFileAtomically(std::u16string_view path, const std::function<bool(AtomicFileWriter&)>& produce,
                         FileError* error) {
    AtomicFileWriter writer;
    bool ok = writer.Open(path);
    if (ok && (!produce || !produce(writer))) {
        writer.Abort();
        ok = false;
    }
    ok = ok && writer.Commit();
    if (error != nullptr)
        *error = writer.Error();
    return ok;
}

bool WriteNewFile(std::u16string_view path, std::span<const std::uint8_t> data, FileError* error) {
    FileError ignored;
    FileError& why = error != nullptr ? *error : ignored;
    const std::optional<std::string> host = HostPathToChange(path, why);
    if (!host)
        return false;
    const int fd = detail::CreateCall(host->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = SystemFileError(true);
        return false;
    }
    bool ok = data.empty() || WriteAll(fd, data.data(), data.size());
    if (ok && detail::SyncCall(fd) != 0)
        ok = false;
    if (!ok)
        why = SystemFileError(true);
    if (::close(fd) != 0 && ok) {
        why = SystemFileError(true);
        ok = false;
    }
    if (!ok)
        detail::UnlinkCall(host->c_str());
    return ok;
}

bool SyncFolder(std::u16string_view path, FileError* error) {
    // A file system that cannot flush a folder (EINVAL, ENOTSUP) keeps nothing to flush.
    return SyncOpenFolder(path, error, detail::SyncCall, true);
}

bool SyncFileSystem(std::u16string_view path, FileError* error) {
    return SyncOpenFolder(path, error, detail::SyncFileSystemCall, false);
}

FileError CheckReplaceable(std::u16string_view path) {
    const std::optional<std::string> host = ToHostPath(path);
    if (!host)
        return {};
    struct stat st {};
    if (::stat(host->c_str(), &st) != 0)
        return {};
    if (S_ISDIR(st.st_mode))
        return SystemError(EISDIR, true);
    if (!Replaceable(*host, st))
        return ReadOnlyFile();
    return {};
}

int OpenFileForReading(std::u16string_view path, std::int64_t* size, FileError* error) {
    FileError ignored;
    FileError& why = error != nullptr ? *error : ignored;
    // The name as written first: when that opens, it is the file the resolved name leads to (see
    // ToLiteralHostPath), and resolving it would only cost time. When it exists but is refused,
    // the resolved name leads to the same thing, so only a missing name is looked for again.
    if (const std::optional<std::string> literal = ToLiteralHostPath(path)) {
        const int fd = OpenRegularFile(*literal, size, why);
        if (fd >= 0 || !why.NotFound())
            return fd;
    }
    const std::optional<std::string> host = ToHostPath(path);
    if (!host) {
        why = SystemError(ENOENT, false);
        return -1;
    }
    return OpenRegularFile(*host, size, why);
}

ReadingBelow::ReadingBelow(const OpenFolder* folder)
    : m_previous(folder != nullptr ? std::exchange(t_readingBelow, folder) : t_readingBelow) {}

ReadingBelow::~ReadingBelow() {
    t_readingBelow = m_previous;
}

int CreateFileForWriting(std::u16string_view path, FileError* error) {
    FileError ignored;
    FileError& why = error != nullptr ? *error : ignored;
    const std::optional<std::string> host = HostPathToChange(path, why);
    if (!host)
        return -1;
    struct stat st {};
    if (::stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode) && !Replaceable(*host, st)) {
        why = ReadOnlyFile();
        return -1;
    }
    const int fd = detail::CreateCall(host->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        why = SystemFileError(true);
    return fd < 0 ? -1 : fd;
}

int CloseFile(int fd) {
    if (fd < 0)
        return -1;
    return ::close(fd) == 0 ? 0 : -1;
}

std::int64_t ReadFromFile(int fd, void* buffer, std::size_t count) {
    if (fd < 0 || (buffer == nullptr && count > 0))
        return -1;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, count);
        if (got >= 0)
            return got;
        if (errno != EINTR)
            return -1;
    }
}

std::int64_t WriteToFile(int fd, const void* buffer, std::size_t count) {
    if (fd < 0 || (buffer == nullptr && count > 0))
        return -1;
    return WriteAll(fd, buffer, count) ? static_cast<std::int64_t>(count) : -1;
}

std::int64_t SeekFile(int fd, std::int64_t offset, int origin) {
    int whence = SEEK_SET;
    if (origin == 1)
        whence = SEEK_CUR;
    else if (origin == 2)
        whence = SEEK_END;
    else if (origin != 0)
        return -1;
    const off_t pos = ::lseek(fd, static_cast<off_t>(offset), whence);
    return pos < 0 ? -1 : static_cast<std::int64_t>(pos);
}

std::int64_t TellFile(int fd) {
    return SeekFile(fd, 0, 1);
}

std::int64_t GetOpenFileSize(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

} // namespace sv2::platform
