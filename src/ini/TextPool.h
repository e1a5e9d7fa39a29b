#pragma once

#include "platform/MemoryBlock.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace sv2::ini {

// The text store of a document: the loaded text and every name and value added later. Text is
// stored in blocks that never move, so entries can point into it; when a block is full a new one
// is started, so adding text never fails for lack of room. Nothing is removed before Clear:
// replaced values keep their space until the document is closed. Against one allocation per
// text, loading a 600,000-key list file takes about a quarter fewer instructions and a fifth of
// the page faults (bench_ini).
class TextPool final {
public:
    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    // Sets the size of the next block to be started (a hint: the room callers expect to need).
    void SetBlockHint(std::size_t units) { m_hint = units; }

    // A copy of text in the pool (terminated, for callers that want a C string).
    std::u16string_view Append(std::u16string_view text);
    // Copies Windows-1252 bytes into the pool as UTF-16.
    std::u16string_view AppendAnsi(const char* bytes, std::size_t count);

    // Makes sure the current block has room for at least units more code units, starting a new
    // block of exactly that room when it has not (used before a load, so the loaded text lands in
    // one block).
    void Reserve(std::size_t units);
    // Takes over a block filled by the caller (a loaded UTF-16 file); its text stays where it is.
    // The block counts as full in the capacity.
    void Adopt(platform::MemoryBlock block);

    // Frees every block.
    void Clear();
    // Code units held in all blocks (used and free).
    [[nodiscard]] std::size_t Capacity() const;

private:
    struct Block {
        platform::MemoryBlock memory;
        char16_t* data = nullptr;
        std::size_t size = 0; // code units
        std::size_t used = 0;
    };
    char16_t* Room(std::size_t units);
    void StartBlock(std::size_t units);

    std::vector<Block> m_blocks; // the last block is the one being filled
    std::size_t m_hint = 4096;
};

} // namespace sv2::ini
