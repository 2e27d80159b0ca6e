// A stream over a block of fixed size, either the caller's (kept alive by the
// caller, never freed here) or one of its own. It never changes its size.
#pragma once

#include <cstdint>

#include "Common/SeekableStream.hpp"

namespace common {

class MemoryStream : public SeekableStream {
public:
    // With data null the stream allocates a block of that size (contents undefined).
    MemoryStream(std::uint32_t size, void* data);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    void Write(const void* data, std::uint32_t bytes) override;
    std::uint32_t Read(void* data, std::uint32_t bytes) override;
    void MustRead(void* data, std::uint32_t bytes) override;
    std::uint32_t GetSize() const override { return m_Size; }
    std::uint32_t GetPos() const override { return static_cast<std::uint32_t>(m_Position); }
    // Any position is taken; reading and writing test it.
    void SetPos(std::uint32_t position) override { m_Position = static_cast<std::int32_t>(position); }
    void Rewind() override { m_Position = 0; }

protected:
    const wchar_t* GetStreamClassName() const override { return L"MemoryStream"; }

private:
    unsigned char* m_Data;
    std::uint32_t m_Size;
    std::int32_t m_Position = 0;
    bool m_Owns;
};

} // namespace common
