// Memory for texture levels, kept for the next texture when a texture goes.
// Loading a texture after releasing one of the same size is the common case
// (levels, screens, reloads); handing the same blocks on spares the page
// faults of memory the system maps anew and zeroes each time. What is kept is
// bounded; the oldest blocks go first.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include <d3d9.h>

namespace d3d9 {

class LevelMemoryPool {
public:
    // Bytes of released blocks kept at most.
    static constexpr std::size_t KEPT_BYTES = 32u << 20;

    LevelMemoryPool() = default;
    LevelMemoryPool(const LevelMemoryPool&) = delete;
    LevelMemoryPool& operator=(const LevelMemoryPool&) = delete;

    // A block of the size, its bytes undefined; null when memory runs out.
    std::unique_ptr<BYTE[]> Take(std::size_t bytes);
    // Keeps a block Take gave for a later Take of the same size.
    void Give(std::unique_ptr<BYTE[]> block, std::size_t bytes);
    std::size_t KeptBytes() const { return m_KeptBytes; }

private:
    struct BLOCK {
        std::size_t bytes;
        std::unique_ptr<BYTE[]> memory;
    };

    // Oldest first.
    std::deque<BLOCK> m_Blocks;
    std::size_t m_KeptBytes = 0;
};

} // namespace d3d9
