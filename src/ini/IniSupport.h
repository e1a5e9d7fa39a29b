#pragma once

#include "platform/FileError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sv2::files {
class fmgIFileManagerClass;
}

// What the INI layer needs from the layers below it, gathered in one place.
namespace sv2::ini::support {

// One Windows-1252 byte as UTF-16.
char16_t AnsiByte(unsigned char byte);
// The program's case mapping and white-space classification of one code unit.
char16_t UpperUnit(char16_t c);
bool SpaceUnit(char16_t c);
std::u16string UpperText(std::u16string_view text);
std::u16string LowerText(std::u16string_view text);

// printf-style formatting of a pattern with one integer conversion.
std::u16string FormatOneInt(std::u16string_view pattern, int n);

// A document or include name as a path: ".\name" for a bare name, the name itself when it has a
// folder; extension appended when the file name has none (no extension: nothing appended). Empty
// when the name is empty or the path would be longer than 259 units.
std::u16string ResolveName(std::u16string_view name, std::u16string_view extension);

// name as an absolute internal path: a relative name taken in folder (an absolute internal path),
// or in the current directory when folder is empty.
std::u16string AbsoluteName(std::u16string_view folder, std::u16string_view name);

// A name for telling files apart: the host path the name stands for (relative names taken in
// folder as by AbsoluteName, letter case resolved), else the name itself.
std::u16string FileIdentity(std::u16string_view folder, std::u16string_view name);

// The diagnostic channels.
enum class Channel { Notice, Warning, Error };
void Report(Channel channel, std::u16string_view format, std::u16string_view a);
void Report(Channel channel, std::u16string_view format, std::u16string_view a, std::u16string_view b);
void Report(Channel channel, std::u16string_view format, std::u16string_view a, std::u16string_view b,
            std::u16string_view c);

// A path as the user knows it on this system (a host path; a relative path taken in folder as by
// AbsoluteName), for messages; the name itself when it has none.
std::u16string DisplayPath(std::u16string_view folder, std::u16string_view path);
// The clause that follows a file's name for an error ("is read-only", ...).
std::u16string DescribeError(const platform::FileError& error);

// A file opened for reading through the file manager when one is running (so the file may come
// from a mounted catalog, disk first), else from disk. Only regular files are opened. Reads never
// go past the size the file had when it was opened: a file that grows meanwhile (a log being
// written, or anything that never ends) cannot keep a read going, and one that shrinks ends it
// early.
class FileReader final {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // source is the file manager's source selector (0: disk, then catalogs; 1: disk only). A
    // relative path is looked for on disk in folder (an absolute internal path), or in the current
    // directory when folder is empty. False when the file cannot be opened; error, when given,
    // then says why (empty when nothing of that name exists).
    bool Open(std::u16string_view folder, std::u16string_view path, int source = 0,
              platform::FileError* error = nullptr);
    // The file's size when it was opened.
    [[nodiscard]] std::size_t Size() const { return m_size; }
    // Reads up to count bytes; the bytes read, 0 at the end or after a failed read.
    std::size_t Read(void* buffer, std::size_t count);

private:
    void Close();

    files::fmgIFileManagerClass* m_files = nullptr;
    int m_handle = -1; // of the file manager, else a file descriptor
    std::size_t m_size = 0;
    std::size_t m_done = 0;
};

// Writes a file so that it is either fully replaced or left as it was. produce is called with a
// sink that appends bytes; it returns false when a write failed. True when the file was replaced;
// otherwise error, when given, says why.
using ByteSink = std::function<bool(const void* data, std::size_t size)>;
bool WriteFileReplacing(std::u16string_view path, const std::function<bool(const ByteSink&)>& produce,
                        platform::FileError* error = nullptr);

// Raw transfers on a file of the file manager (an open handle). Bytes transferred.
int HandleRead(int handle, void* buffer, int count);
int HandleWrite(int handle, const void* buffer, int count);
// Three 32-bit fields as 12 raw bytes (how dates and times are stored). 1 when all 12 bytes were
// transferred; a short read leaves the fields it did not reach as they were.
int WriteFieldTriple(int handle, std::int32_t a, std::int32_t b, std::int32_t c);
int ReadFieldTriple(int handle, std::int32_t& a, std::int32_t& b, std::int32_t& c);

} // namespace sv2::ini::support
