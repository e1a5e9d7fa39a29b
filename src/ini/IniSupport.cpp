/*
 * Connects the INI layer to the file, framework and platform code for text case, path names,
 * messages and file access. FileReader goes through the file manager when gFileManager is set and
 * through the platform otherwise, and m_files remembers which of them owns the open handle. Whole
 * documents are written with platform::WriteFileAtomically in either case. HandleRead and
 * HandleWrite work only with a file manager and give 0 without one.
 */
#include "ini/IniSupport.h"

#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "framework/DebugChannels.h"
#include "framework/ServicePointers.h"
#include "framework/TextFormat.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace sv2::ini::support {

char16_t AnsiByte(unsigned char byte) {
    return platform::AnsiByteToUtf16(byte);
}

char16_t UpperUnit(char16_t c) {
    return platform::ToUpperChar(c);
}

bool SpaceUnit(char16_t c) {
    return platform::IsSpaceChar(c);
}

std::u16string UpperText(std::u16string_view text) {
    return files::ToUpperCopy(text);
}

std::u16string LowerText(std::u16string_view text) {
    return files::ToLowerCopy(text);
}

std::u16string FormatOneInt(std::u16string_view pattern, int n) {
    return framework::Format(pattern, n);
}

std::u16string ResolveName(std::u16string_view name, std::u16string_view extension) {
    std::u16string out;
    files::ResolvePathWithExtension(u"", name, extension, out);
    return out;
}

// One switch serves the three Report overloads, which differ only in their number of arguments. A
// channel outside the three cases prints nothing.
template <typename... A> void Emit(Channel channel, std::u16string_view format, const A&... args) {
    switch (channel) {
    case Channel::Notice:
        framework::dbgNotice(format, args...);
        break;
    case Channel::Warning:
        framework::dbgWarning(format, args...);
        break;
    case Channel::Error:
        framework::dbgError(format, args...);
        break;
    }
}

// An empty folder means the name is made absolute on its own.
std::u16string AbsoluteName(std::u16string_view folder, std::u16string_view name) {
    return folder.empty() ? files::AbsolutePath(name) : files::AbsoluteIn(folder, name);
}

// Two names that lead to the same host path get the same identity. If there is no host path, the
// name alone is returned, without the folder.
std::u16string FileIdentity(std::u16string_view folder, std::u16string_view name) {
    if (const std::optional<std::string> host = platform::ToHostPath(AbsoluteName(folder, name)))
        return platform::Utf8ToUtf16(*host);
    return std::u16string(name);
}

void Report(Channel channel, std::u16string_view format, std::u16string_view a) {
    Emit(channel, format, a);
}

void Report(Channel channel, std::u16string_view format, std::u16string_view a, std::u16string_view b) {
    Emit(channel, format, a, b);
}

void Report(Channel channel, std::u16string_view format, std::u16string_view a, std::u16string_view b,
            std::u16string_view c) {
    Emit(channel, format, a, b, c);
}

std::u16string DisplayPath(std::u16string_view folder, std::u16string_view path) {
    if (const std::optional<std::string> host = platform::ToHostPath(AbsoluteName(folder, path)))
        return platform::Utf8ToUtf16(*host);
    return std::u16string(path);
}

std::u16string DescribeError(const platform::FileError& error) {
    return platform::Utf8ToUtf16(platform::DescribeFileError(error));
}

FileReader::~FileReader() {
    Close();
}

// Closes the file held before, so one reader can be used for several files. The members are set
// only once opening has succeeded, so a failed call leaves the reader closed.
bool FileReader::Open(std::u16string_view folder, std::u16string_view path, int source,
                      platform::FileError* error) {
    Close();
    platform::FileError ignored;
    // Gives the code below an error to fill even when the caller passed none.
    platform::FileError& why = error != nullptr ? *error : ignored;
    why = {};
    if (files::fmgIFileManagerClass* fm = framework::gFileManager) {
        // Opened once; the size comes from the open file rather than from a second look-up.
        const int handle =
            folder.empty() ? fm->OpenExplained(path, source, why) : fm->OpenIn(folder, path, source, why);
        if (handle == -1)
            return false;
        int size = fm->GetOpenSize(handle);
        // A negative size means the open handle could not tell it, so the path is asked instead;
        // if that is negative too, the file counts as empty.
        if (size < 0)
            size = fm->GetSize(path, source);
        m_files = fm;
        m_handle = handle;
        m_size = static_cast<std::size_t>(std::max(size, 0));
        return true;
    }
    std::int64_t size = -1;
    const int fd = platform::OpenFileForReading(AbsoluteName(folder, path), &size, &why);
    if (fd < 0) {
        // A missing file returns false with a blank error, so the caller can tell it from a file
        // that exists but cannot be opened.
        if (why.NotFound())
            why = {};
        return false;
    }
    // m_files is still null from Close, which makes Read and Close use the platform calls for this
    // handle.
    m_handle = fd;
    m_size = static_cast<std::size_t>(std::max<std::int64_t>(size, 0));
    return true;
}

// Reads up to the size taken at opening, so bytes added to the file later are not seen. A call may
// deliver less than count, and 0 stands for the end, a failure or a closed reader alike.
std::size_t FileReader::Read(void* buffer, std::size_t count) {
    if (m_handle == -1)
        return 0;
    // With 100 bytes in the file, 90 done and a count of 64, want is 10. The cap of 1 << 30 keeps
    // it within the int that the file manager takes.
    const std::size_t want = std::min({count, m_size - m_done, std::size_t{1} << 30});
    if (want == 0)
        return 0;
    const std::int64_t got = m_files != nullptr ? m_files->Read(m_handle, buffer, static_cast<int>(want))
                                                : platform::ReadFromFile(m_handle, buffer, want);
    if (got <= 0) {
        m_done = m_size; // a failed read ends the file
        return 0;
    }
    m_done += static_cast<std::size_t>(got);
    return static_cast<std::size_t>(got);
}

// Can be called repeatedly, as the handle is -1 after the first call. m_files is cleared only
// after it has chosen who closes the handle.
void FileReader::Close() {
    if (m_handle != -1) {
        if (m_files != nullptr)
            m_files->Close(m_handle);
        else
            platform::CloseFile(m_handle);
    }
    m_files = nullptr;
    m_handle = -1;
    m_size = 0;
    m_done = 0;
}

// Runs produce with a sink that passes each block to the writer, and hands its result on, so a
// false from produce reaches WriteFileAtomically. The sink refers to the writer, so produce must
// not keep it after returning.
bool WriteFileReplacing(std::u16string_view path, const std::function<bool(const ByteSink&)>& produce,
                        platform::FileError* error) {
    return platform::WriteFileAtomically(
        path,
        [&produce](platform::AtomicFileWriter& writer) {
            return produce(
                [&writer](const void* data, std::size_t size) { return writer.Write(data, size); });
        },
        error);
}

int HandleRead(int handle, void* buffer, int count) {
    files::fmgIFileManagerClass* fm = framework::gFileManager;
    return fm && count > 0 ? fm->Read(handle, buffer, count) : 0;
}

int HandleWrite(int handle, const void* buffer, int count) {
    files::fmgIFileManagerClass* fm = framework::gFileManager;
    return fm && count > 0 ? fm->Write(handle, buffer, count) : 0;
}

// Writes 12 bytes in the machine's own byte order and returns 1 only if all of them were taken.
int WriteFieldTriple(int handle, std::int32_t a, std::int32_t b, std::int32_t c) {
    const std::int32_t fields[3] = {a, b, c};
    return HandleWrite(handle, fields, sizeof fields) == static_cast<int>(sizeof fields) ? 1 : 0;
}

int ReadFieldTriple(int handle, std::int32_t& a, std::int32_t& b, std::int32_t& c) {
    // Starts from the caller's values, so fields that a short read does not reach keep them: after
    // 4 bytes a is new, b and c are unchanged, and the result is 0.
    std::int32_t fields[3] = {a, b, c};
    const int got = HandleRead(handle, fields, sizeof fields);
    a = fields[0];
    b = fields[1];
    c = fields[2];
    return got == static_cast<int>(sizeof fields) ? 1 : 0;
}

} // namespace sv2::ini::support
