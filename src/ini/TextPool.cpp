#include "ini/TextPool.h"

#include "ini/IniText.h"

#include <algorithm>
#include <cstring>

namespace sv2::ini {

namespace {
constexpr std::size_t kMinBlock = 4096;
} // namespace

void TextPool::StartBlock(std::size_t units) {
    Block b;
    b.memory = platform::MemoryBlock(units * sizeof(char16_t));
    b.data = reinterpret_cast<char16_t*>(b.memory.data());
    b.size = units;
    m_blocks.push_back(std::move(b));
}

char16_t* TextPool::Room(std::size_t units) {
    if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < units) {
        // Adopted blocks are full by construction; a fresh block grows with the pool so that many
        // small additions make few allocations.
        const std::size_t size = std::max({units, m_hint, kMinBlock});
        StartBlock(size);
        m_hint = std::max(m_hint, std::min<std::size_t>(size * 2, std::size_t{1} << 24));
    }
    Block& b = m_blocks.back();
    char16_t* p = b.data + b.used;
    b.used += units;
    return p;
}

std::u16string_view TextPool::Append(std::u16string_view text) {
    char16_t* p = Room(text.size() + 1);
    if (!text.empty())
        std::memcpy(p, text.data(), text.size() * sizeof(char16_t));
    p[text.size()] = 0;
    return {p, text.size()};
}

std::u16string_view TextPool::AppendAnsi(const char* bytes, std::size_t count) {
    char16_t* p = Room(count + 1);
    AnsiToUtf16(bytes, count, p);
    p[count] = 0;
    return {p, count};
}

void TextPool::Reserve(std::size_t units) {
    if (!m_blocks.empty() && m_blocks.back().size - m_blocks.back().used >= units)
        return;
    StartBlock(units);
}

void TextPool::Adopt(platform::MemoryBlock block) {
    // The block counts as full: nothing more goes into it, and its text counts in the capacity.
    Block b;
    b.memory = std::move(block);
    b.data = reinterpret_cast<char16_t*>(b.memory.data());
    b.size = b.memory.size() / sizeof(char16_t);
    b.used = b.size;
    // Keep the block being filled last so later additions still go there.
    if (m_blocks.empty())
        m_blocks.push_back(std::move(b));
    else
        m_blocks.insert(m_blocks.end() - 1, std::move(b));
}

void TextPool::Clear() {
    m_blocks.clear();
}

std::size_t TextPool::Capacity() const {
    std::size_t n = 0;
    for (const Block& b : m_blocks)
        n += b.size;
    return n;
}

} // namespace sv2::ini
