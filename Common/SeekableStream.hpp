// A stream with a size and a cursor. Sizes and positions are 32-bit.
#pragma once

#include <cstdint>

#include "Common/Stream.hpp"

namespace common {

class SeekableStream : public Stream {
public:
    // True when the position equals the size; a position beyond it is not the end.
    bool End() override;
    // Moves on by at most the bytes left before the size.
    std::uint32_t Skip(std::uint32_t bytes) override;

    virtual std::uint32_t GetSize() const;
    virtual std::uint32_t GetPos() const;
    virtual void SetPos(std::uint32_t position);
    virtual void SetPosFromCurrent(std::int32_t offset);
    virtual void SetPosFromEnd(std::int32_t offset);
    virtual void Rewind();
    virtual void SetSize(std::uint32_t size);
    virtual void Truncate();
    virtual void Clear();

protected:
    // The class name that the messages of unsupported operations give.
    virtual const wchar_t* GetStreamClassName() const = 0;
};

} // namespace common
