#pragma once

#include "platform/FileError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::platform {

// Reading and writing file contents on internal paths.

// Every reader opens regular files only (a symbolic link to one is fine): a FIFO, a device or a
// socket is refused without being read, since reading one may never end or never stop growing.
// A file is read up to the size it had when it was opened and no further.

// The whole file; nullopt when it cannot be opened or read (error, when given, says why).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::u16string_view path, FileError* error = nullptr);
// The same for a host path, for the few files the program finds by their host names (the Wine
// prefix's registry).
std::optional<std::vector<std::uint8_t>> ReadWholeHostFile(const std::string& hostPath,
                                                           FileError* error = nullptr);

// Writes a file so that it is either fully replaced or left as it was.
//
// The data goes to a new temporary file in the target's folder; Commit flushes it to the disk
// (fsync), closes it and renames it over the target. Any failure on the way - a write error, a
// full disk, a failed flush or close, a failed rename - makes Commit return false, removes the
// temporary file and leaves the old target untouched. An object destroyed without Commit discards
// what was written. Every save of the program goes through this class or WriteFileAtomically.
// A target without write permission is refused (FileError::Kind::ReadOnly) rather than renamed
// over; Error tells why any step failed.
class AtomicFileWriter final {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    AtomicFileWriter(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;

    // Starts writing path (its folder must exist). An existing file keeps its permission bits;
    // a new one gets 0666 less the umask. False when the target is read-only or a folder, or the
    // temporary file cannot be created.
    bool Open(std::u16string_view path);
    bool IsOpen() const { return m_fd >= 0; }
    // Appends bytes. False on failure; a failure also makes the later Commit fail.
    bool Write(const void* data, std::size_t size);
    bool Write(std::span<const std::uint8_t> data) { return Write(data.data(), data.size()); }
    // Bytes written so far.
    std::uint64_t Position() const { return m_position; }
    // Flushes, closes and renames into place; see above. False when nothing is open.
    bool Commit();
    // Discards the temporary file; the target is untouched.
    void Abort();
    // Why the last Open, Write or Commit failed; empty while all went well.
    [[nodiscard]] const FileError& Error() const { return m_error; }

private:
    int m_fd = -1;
    bool m_failed = false;
    FileError m_error;
    std::uint64_t m_position = 0;
    std::string m_tempHostPath;
    std::string m_targetHostPath;
};

// Writes data to path through AtomicFileWriter; true when the file was replaced. On failure error,
// when given, says why.
bool WriteFileAtomically(std::u16string_view path, std::span<const std::uint8_t> data,
                         FileError* error = nullptr);
// Lets produce write the contents; when produce returns false the write is abandoned and the old
// file stays (error then says why only when a write failed). True when the file was replaced.
bool WriteFileAtomically(std::u16string_view path, const std::function<bool(AtomicFileWriter&)>& produce,
                         FileError* error = nullptr);

// Creates a new file (one that exists already is an error) holding data, flushed to the disk
// (fsync) before it is closed. On any failure the file is removed again and error, when given,
// says why. For files written where nobody else looks, such as the staging folder of a save.
bool WriteNewFile(std::u16string_view path, std::span<const std::uint8_t> data, FileError* error = nullptr);
// Flushes a folder's entries (the names created, renamed or removed in it) to the disk. A file
// system that cannot flush folders at all counts as done.
bool SyncFolder(std::u16string_view path, FileError* error = nullptr);
// Flushes everything written to the file system that holds path (syncfs): one call in place of
// flushing many folders one by one.
bool SyncFileSystem(std::u16string_view path, FileError* error = nullptr);
// Why a file could not be written at path before anything is tried: a folder stands there, or
// an existing file may not be replaced (see AtomicFileWriter). Empty when the file is missing or
// may be replaced.
FileError CheckReplaceable(std::u16string_view path);

// Plain file descriptors for the file manager's handles. All return -1 on failure; those that take
// an error say there why.
// Opens an existing regular file for reading only. When size is given it receives the file's size
// at opening, which spares the caller asking the system again.
int OpenFileForReading(std::u16string_view path, std::int64_t* size = nullptr, FileError* error = nullptr);

class OpenFolder;
// While one lives, the files this thread opens for reading below the given folder are opened
// relative to it, so that the system walks only the names below the folder rather than the whole
// path each time: a load opens two files in each of thousands of subfolders of one folder. They
// are the files their whole paths lead to, provided the folder is not moved meanwhile, so one
// lives only as long as a read of a few files. Other threads, and paths elsewhere, are not
// affected; one made on a thread where another lives takes its place until it ends. A null folder
// changes nothing.
class ReadingBelow final {
public:
    explicit ReadingBelow(const OpenFolder* folder);
    ~ReadingBelow();
    ReadingBelow(const ReadingBelow&) = delete;
    ReadingBelow& operator=(const ReadingBelow&) = delete;

private:
    const OpenFolder* m_previous;
};
// Creates or truncates a file for writing only (0666 less the umask). An existing file without
// write permission is refused, whoever runs the program.
int CreateFileForWriting(std::u16string_view path, FileError* error = nullptr);
// Closes a descriptor; 0 on success.
int CloseFile(int fd);
// Bytes read (0 at the end of the file).
std::int64_t ReadFromFile(int fd, void* buffer, std::size_t count);
// Bytes written; a short write is retried until all is written or an error occurs.
std::int64_t WriteToFile(int fd, const void* buffer, std::size_t count);
// Moves the file position; origin 0 = from the start, 1 = from the current position, 2 = from the
// end. Returns the new position.
std::int64_t SeekFile(int fd, std::int64_t offset, int origin);
// The current position.
std::int64_t TellFile(int fd);
// Size of the open file.
std::int64_t GetOpenFileSize(int fd);

} // namespace sv2::platform
