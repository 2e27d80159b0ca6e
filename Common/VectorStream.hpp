// A growable stream over a block of its own. Writing past the capacity grows the
// block by at least a quarter, so appending costs amortised constant time.
#pragma once

#include <cstdint>

#include "Common/SeekableStream.hpp"

namespace common {

class VectorStream : public SeekableStream {
public:
    // Size 0, capacity 8.
    VectorStream();
    ~VectorStream() override;
    VectorStream(const VectorStream&) = delete;
    VectorStream& operator=(const VectorStream&) = delete;

    void Write(const void* data, std::uint32_t bytes) override;
    std::uint32_t Read(void* data, std::uint32_t bytes) override;
    void MustRead(void* data, std::uint32_t bytes) override;
    std::uint32_t GetSize() const override { return m_Size; }
    std::uint32_t GetPos() const override { return static_cast<std::uint32_t>(m_Position); }
    // Any position is taken; reading and writing test it.
    void SetPos(std::uint32_t position) override { m_Position = static_cast<std::int32_t>(position); }
    void Rewind() override { m_Position = 0; }
    // Leaves the position alone; new bytes are undefined.
    void SetSize(std::uint32_t size) override;

    // Reallocates to exactly that capacity, which must hold the size and not be 0.
    void Reserve(std::uint32_t capacity);
    std::uint32_t GetCapacity() const { return m_Capacity; }

protected:
    const wchar_t* GetStreamClassName() const override { return L"VectorStream"; }

private:
    unsigned char* m_Data;
    std::uint32_t m_Size = 0;
    std::uint32_t m_Capacity;
    std::int32_t m_Position = 0;

    void Reallocate(std::uint32_t capacity);
    // The larger of the needed bytes and the capacity grown by a quarter.
    std::uint32_t GrownCapacity(std::uint64_t needed) const;
};

} // namespace common
