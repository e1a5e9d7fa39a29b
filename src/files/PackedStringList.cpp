/*
 * Keeps zero-terminated texts back to back in one heap buffer and walks them with a cursor. Append
 * writes at m_end and leaves the cursor on the new text, so reading starts with Rewind and then
 * loops over HasMore, CurrentText and Next. Both positions are indexes into the buffer, and the
 * cursor stays at or below the end.
 */
#include "files/PackedStringList.h"

#include <algorithm>
#include <new>

namespace sv2::files {

PackedStringList::PackedStringList(int size) {
    Allocate(size);
}

void PackedStringList::Allocate(int size) {
    Free();
    m_capacity = std::max(size, 0) + 1;
    // The () zero-fills the array; nothrow makes a failed allocation a null buffer, which the
    // other methods test for.
    m_buffer.reset(new (std::nothrow) char16_t[static_cast<std::size_t>(m_capacity)]());
    m_end = 0;
    m_cursor = 0;
}

void PackedStringList::Free() {
    m_buffer.reset();
    m_end = 0;
    m_cursor = 0;
}

void PackedStringList::Clear() {
    if (m_buffer)
        std::fill_n(m_buffer.get(), m_capacity, char16_t{0});
    m_end = 0;
    m_cursor = 0;
}

int PackedStringList::Append(std::u16string_view s) {
    if (!m_buffer)
        return 0;
    const std::size_t terminator = s.find(char16_t{0});
    if (terminator != std::u16string_view::npos)
        s = s.substr(0, terminator);
    // Size 9 gives 10 units: after ABCD (5 used) another four-unit text fits, 5 + 4 + 1 = 10, and
    // a five-unit one is refused.
    if (static_cast<std::size_t>(Used()) + s.size() + 1 > static_cast<std::size_t>(m_capacity))
        return 0;
    m_cursor = m_end;
    std::copy(s.begin(), s.end(), m_buffer.get() + m_end);
    m_buffer[static_cast<std::size_t>(m_end) + s.size()] = 0;
    m_end += static_cast<int>(s.size()) + 1;
    return 1;
}

void PackedStringList::Rewind() {
    m_cursor = 0;
}

const char16_t* PackedStringList::Current() const {
    return m_buffer ? m_buffer.get() + m_cursor : nullptr;
}

std::u16string_view PackedStringList::CurrentText() const {
    if (!m_buffer || m_cursor >= m_end)
        return {};
    const char16_t* start = m_buffer.get() + m_cursor;
    std::size_t length = 0;
    // SetEnd can put the end inside a text, so the terminator alone must not stop the scan.
    while (m_cursor + static_cast<int>(length) < m_end && start[length] != 0)
        ++length;
    return std::u16string_view(start, length);
}

void PackedStringList::Next() {
    if (!m_buffer)
        return;
    while (m_cursor < m_end && m_buffer[static_cast<std::size_t>(m_cursor)] != 0)
        ++m_cursor;
    if (m_cursor < m_end)
        ++m_cursor; // past the terminator
}

int PackedStringList::HasMore() const {
    return m_buffer && m_cursor < m_end ? 1 : 0;
}

int PackedStringList::Used() const {
    // A moved-from list keeps its old m_end, so the buffer is tested first.
    return m_buffer ? m_end : 0;
}

int PackedStringList::Available() const {
    return m_buffer ? m_capacity - m_end : 0;
}

void PackedStringList::SetEnd(int count, bool relative) {
    if (!m_buffer)
        return;
    // Summed as long long so that a large count is clamped instead of overflowing int.
    const long long wanted = relative ? static_cast<long long>(m_end) + count : count;
    m_end = static_cast<int>(std::clamp<long long>(wanted, 0, m_capacity));
    m_cursor = std::min(m_cursor, m_end);
}

char16_t* PackedStringList::End() {
    return m_buffer ? m_buffer.get() + m_end : nullptr;
}

int PackedStringList::SeekTo(const char16_t* s) {
    if (s == nullptr || !m_buffer)
        return 0;
    for (Rewind(); HasMore() != 0; Next()) {
        // When no address matches, the walk leaves the cursor at the end.
        if (Current() == s)
            return 1;
    }
    return 0;
}

} // namespace sv2::files
