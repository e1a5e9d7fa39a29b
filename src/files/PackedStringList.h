#pragma once

#include <memory>
#include <string_view>

namespace sv2::files {

// Many short texts stored back to back, each with its terminator, in one buffer sized by the
// caller (count x 260 units after counting), with a read cursor. Filled by the folder and catalog
// listings.
class PackedStringList final {
public:
    PackedStringList() = default;
    // Allocate(size).
    explicit PackedStringList(int size);
    PackedStringList(const PackedStringList&) = delete;
    PackedStringList& operator=(const PackedStringList&) = delete;
    PackedStringList(PackedStringList&&) noexcept = default;
    PackedStringList& operator=(PackedStringList&&) noexcept = default;

    // Frees any old buffer; capacity = size + 1 (size below 0 counts as 0); allocates and
    // zero-fills capacity units; end and cursor at the start. Without memory the list has no buffer.
    void Allocate(int size);
    // Frees the buffer; begin, end and cursor become null (the capacity is left as it was).
    void Free();
    // Zero-fills the buffer; end and cursor back at the start.
    void Clear();
    // 0 when Used() + length of s + 1 exceeds the capacity, or when there is no buffer: the list is
    // then unchanged. Else the cursor is set to the end, s is copied there with its terminator,
    // the end moves past it, 1. s is taken up to its first 0 unit, if any.
    int Append(std::u16string_view s);
    // Cursor back to the first string.
    void Rewind();
    // The string at the cursor (terminated); null without buffer.
    const char16_t* Current() const;
    // The same as a view (empty without buffer or at the end).
    std::u16string_view CurrentText() const;
    // Moves the cursor past the current string and its terminator (never past the end).
    void Next();
    // 1 when a buffer exists and the cursor is before the end.
    int HasMore() const;
    // Units between the start and the end (0 without buffer).
    int Used() const;
    // Capacity minus Used (0 without buffer).
    int Available() const;
    int Capacity() const { return m_capacity; }
    // For callers that fill the buffer directly: relative moves the end forward by count units,
    // else the end is set to start + count. The end is kept within the buffer.
    void SetEnd(int count, bool relative);
    // Start of the buffer and where the next string will be written (null without buffer).
    char16_t* Begin() { return m_buffer.get(); }
    char16_t* End();
    // Rewinds, then walks the strings until the cursor equals s (the same address, not the same
    // text); 1 when found, 0 when not or for null.
    int SeekTo(const char16_t* s);

private:
    std::unique_ptr<char16_t[]> m_buffer;
    int m_end = 0;    // index of the end
    int m_cursor = 0; // index of the current string
    int m_capacity = 0;
};

} // namespace sv2::files
