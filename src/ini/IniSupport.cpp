#include "ini/IniSupport.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sv2::ini::support {

namespace {

constexpr char16_t kAnsiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string HostPath(std::u16string_view path) {
    std::u16string_view p = path;
    std::string out;
    if (p.size() >= 3 && (p[0] == u'Z' || p[0] == u'z') && p[1] == u':' && p[2] == u'\\') {
        out = "/";
        p.remove_prefix(3);
    }
    for (char16_t c : p) {
        if (c == u'\\')
            out += '/';
        else if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

char16_t AnsiByte(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kAnsiHigh[byte - 0x80] : static_cast<char16_t>(byte);
}

char16_t UpperUnit(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 32);
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 32);
    return c;
}

bool SpaceUnit(char16_t c) {
    return c == ' ' || (c >= 9 && c <= 13) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::u16string UpperText(std::u16string_view text) {
    std::u16string s(text);
    for (char16_t& c : s)
        c = UpperUnit(c);
    return s;
}

std::u16string LowerText(std::u16string_view text) {
    std::u16string s(text);
    for (char16_t& c : s) {
        if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c = static_cast<char16_t>(c + 32);
    }
    return s;
}

std::u16string FormatOneInt(std::u16string_view pattern, int n) {
    std::string narrow;
    for (char16_t c : pattern)
        narrow += static_cast<char>(c < 0x80 ? c : '?');
    char buf[512];
    std::snprintf(buf, sizeof buf, narrow.c_str(), n);
    return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

void Report(Channel, std::u16string_view, std::u16string_view, std::u16string_view) {}

bool ReadWholeFile(std::u16string_view path, FileBytes& out) {
    const std::string host = HostPath(path);
    const int fd = ::open(host.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    struct stat st {};
    std::size_t size = ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    std::size_t capacity = size + 2;
    out.block = std::make_unique_for_overwrite<char16_t[]>(capacity / 2 + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == capacity) {
            auto bigger = std::make_unique_for_overwrite<char16_t[]>(capacity + 1);
            std::memcpy(bigger.get(), out.block.get(), got);
            out.block = std::move(bigger);
            capacity *= 2;
        }
        const ssize_t r = ::read(fd, reinterpret_cast<char*>(out.block.get()) + got, capacity - got);
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    out.bytes = got;
    return true;
}

bool WriteFileReplacing(std::u16string_view path, const std::function<bool(const ByteSink&)>& produce) {
    const std::string host = HostPath(path);
    const std::string temp = host + ".sv2tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok =
        produce([f](const void* data, std::size_t size) { return std::fwrite(data, 1, size, f) == size; });
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), host.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

int HandleRead(int handle, void* buffer, int count) {
    if (count <= 0)
        return 0;
    const ssize_t r = ::read(handle, buffer, static_cast<std::size_t>(count));
    return r > 0 ? static_cast<int>(r) : 0;
}

int HandleWrite(int handle, const void* buffer, int count) {
    if (count <= 0)
        return 0;
    const ssize_t r = ::write(handle, buffer, static_cast<std::size_t>(count));
    return r > 0 ? static_cast<int>(r) : 0;
}

} // namespace sv2::ini::support
