// The bytes of one level of an image: a block made here, or one a decoder made
// and that is taken over with the function that frees it, so that a decoded
// picture is kept where the decoder left it instead of being copied.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <d3d9.h>

namespace d3dx {

class TexelBytes {
public:
    using value_type = BYTE;
    using iterator = BYTE*;
    using const_iterator = const BYTE*;

    TexelBytes() = default;
    TexelBytes(const BYTE* first, const BYTE* last) { Assign(first, static_cast<std::size_t>(last - first)); }
    TexelBytes(const TexelBytes& other) { Assign(other.data(), other.size()); }
    TexelBytes(TexelBytes&&) noexcept = default;
    TexelBytes& operator=(const TexelBytes& other)
    {
        if (this != &other)
            *this = TexelBytes(other);
        return *this;
    }
    TexelBytes& operator=(TexelBytes&&) noexcept = default;

    // Takes over size bytes at block, freed with release.
    static TexelBytes Adopt(BYTE* block, std::size_t size, void (*release)(void*))
    {
        TexelBytes bytes;
        bytes.m_Block = BLOCK(block, FREE{release});
        bytes.m_Size = size;
        return bytes;
    }

    // Keeps the first bytes; added ones are zero.
    void resize(std::size_t size)
    {
        TexelBytes grown;
        grown.Allocate(size);
        if (const std::size_t kept = std::min(size, m_Size))
            std::memcpy(grown.data(), data(), kept);
        *this = std::move(grown);
    }

    BYTE* data() { return m_Block.get(); }
    const BYTE* data() const { return m_Block.get(); }
    std::size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    BYTE* begin() { return data(); }
    BYTE* end() { return data() + m_Size; }
    const BYTE* begin() const { return data(); }
    const BYTE* end() const { return data() + m_Size; }

    friend bool operator==(const TexelBytes& a, const TexelBytes& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const TexelBytes& a, const std::vector<BYTE>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    struct FREE {
        void (*release)(void*);
        void operator()(BYTE* block) const { release(block); }
    };
    using BLOCK = std::unique_ptr<BYTE, FREE>;

    void Allocate(std::size_t size)
    {
        BLOCK block(size ? static_cast<BYTE*>(std::calloc(size, 1)) : nullptr, FREE{std::free});
        if (size && !block)
            throw std::bad_alloc();
        m_Block = std::move(block);
        m_Size = size;
    }

    void Assign(const BYTE* source, std::size_t size)
    {
        Allocate(size);
        if (size)
            std::memcpy(data(), source, size);
    }

    BLOCK m_Block{nullptr, FREE{std::free}};
    std::size_t m_Size = 0;
};

} // namespace d3dx
