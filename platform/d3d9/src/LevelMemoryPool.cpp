#include "LevelMemoryPool.hpp"

#include <algorithm>
#include <new>

namespace d3d9 {

std::unique_ptr<BYTE[]> LevelMemoryPool::Take(std::size_t bytes)
{
    // The newest block of the size: the likeliest to be in the cache still.
    const auto found = std::find_if(m_Blocks.rbegin(), m_Blocks.rend(),
                                    [bytes](const BLOCK& block) { return block.bytes == bytes; });
    if (found == m_Blocks.rend())
        return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[bytes]);
    std::unique_ptr<BYTE[]> memory = std::move(found->memory);
    m_KeptBytes -= bytes;
    m_Blocks.erase(std::next(found).base());
    return memory;
}

void LevelMemoryPool::Give(std::unique_ptr<BYTE[]> block, std::size_t bytes)
{
    if (!block || bytes > KEPT_BYTES)
        return;
    while (m_KeptBytes + bytes > KEPT_BYTES) {
        m_KeptBytes -= m_Blocks.front().bytes;
        m_Blocks.pop_front();
    }
    // Called as textures are destroyed: without room to keep it, the block goes.
    try {
        m_Blocks.push_back(BLOCK{bytes, std::move(block)});
    } catch (const std::bad_alloc&) {
        return;
    }
    m_KeptBytes += bytes;
}

} // namespace d3d9
