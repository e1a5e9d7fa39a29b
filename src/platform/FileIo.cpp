#include "platform/FileIo.h"

#include "platform/HostPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Flushes the folder entry of a rename to the disk; best effort, some file systems refuse it.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string UniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return std::to_string(::getpid()) + "-" + std::to_string(seed) + "-" + std::to_string(counter++);
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::u16string_view path) {
    const int fd = OpenFileForReading(path);
    if (fd < 0)
        return std::nullopt;
    std::vector<std::uint8_t> data;
    const std::int64_t size = GetOpenFileSize(fd);
    if (size > 0)
        data.reserve(static_cast<std::size_t>(size));
    std::uint8_t chunk[65536];
    for (;;) {
        const std::int64_t got = ReadFromFile(fd, chunk, sizeof chunk);
        if (got < 0) {
            CloseFile(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        data.insert(data.end(), chunk, chunk + got);
    }
    CloseFile(fd);
    return data;
}

AtomicFileWriter::~AtomicFileWriter() {
    Abort();
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_failed(other.m_failed), m_position(other.m_position),
      m_tempHostPath(std::move(other.m_tempHostPath)), m_targetHostPath(std::move(other.m_targetHostPath)) {}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
    if (this != &other) {
        Abort();
        m_fd = std::exchange(other.m_fd, -1);
        m_failed = other.m_failed;
        m_position = other.m_position;
        m_tempHostPath = std::move(other.m_tempHostPath);
        m_targetHostPath = std::move(other.m_targetHostPath);
    }
    return *this;
}

bool AtomicFileWriter::Open(std::u16string_view path) {
    Abort();
    std::optional<std::string> target = ToHostPath(path);
    if (!target)
        return false;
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
    if (exists && S_ISDIR(st.st_mode))
        return false;
    const std::string folder = ParentOf(*target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string temp =
            folder + (folder == "/" ? "" : "/") + "." + NameOf(*target) + ".tmp-" + UniqueSuffix();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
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
    return false;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (m_fd < 0 || m_failed)
        return false;
    if (size == 0)
        return true;
    if (data == nullptr || !WriteAll(m_fd, data, size)) {
        m_failed = true;
        return false;
    }
    m_position += size;
    return true;
}

bool AtomicFileWriter::Commit() {
    if (m_fd < 0)
        return false;
    bool ok = !m_failed && ::fsync(m_fd) == 0;
    ok = (::close(std::exchange(m_fd, -1)) == 0) && ok;
    if (ok)
        ok = ::rename(m_tempHostPath.c_str(), m_targetHostPath.c_str()) == 0;
    if (!ok) {
        ::unlink(m_tempHostPath.c_str());
    } else {
        SyncFolder(ParentOf(m_targetHostPath));
    }
    m_tempHostPath.clear();
    m_targetHostPath.clear();
    return ok;
}

void AtomicFileWriter::Abort() {
    if (m_fd < 0)
        return;
    ::close(std::exchange(m_fd, -1));
    ::unlink(m_tempHostPath.c_str());
    m_tempHostPath.clear();
    m_targetHostPath.clear();
}

bool WriteFileAtomically(std::u16string_view path, std::span<const std::uint8_t> data) {
    AtomicFileWriter writer;
    return writer.Open(path) && writer.Write(data) && writer.Commit();
}

bool WriteFileAtomically(std::u16string_view path, const std::function<bool(AtomicFileWriter&)>& produce) {
    AtomicFileWriter writer;
    if (!writer.Open(path))
        return false;
    if (!produce || !produce(writer)) {
        writer.Abort();
        return false;
    }
    return writer.Commit();
}

int OpenFileForReading(std::u16string_view path, std::int64_t* size) {
    auto open = [size](const std::string& host) {
        const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            ::close(fd);
            return -1;
        }
        if (size != nullptr)
            *size = static_cast<std::int64_t>(st.st_size);
        return fd;
    };
    // The name as written first: when that opens, it is the file the resolved name leads to (see
    // ToLiteralHostPath), and resolving it would only cost time.
    if (const std::optional<std::string> literal = ToLiteralHostPath(path)) {
        const int fd = open(*literal);
        if (fd >= 0)
            return fd;
    }
    const std::optional<std::string> host = ToHostPath(path);
    return host ? open(*host) : -1;
}

int CreateFileForWriting(std::u16string_view path) {
    const std::optional<std::string> host = ToHostPath(path);
    if (!host)
        return -1;
    const int fd = ::open(host->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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
