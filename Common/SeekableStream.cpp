/*
 * Builds relative moves, the end test, skipping and truncation on four primitives: reading the
 * size, reading the position, setting the position and setting the size. The primitives throw
 * here, so a derived stream overrides those it supports and gets the rest from them. An operation
 * fails once it reaches a primitive left at its default; Truncate, for example, needs both GetPos
 * and SetSize.
 */
#include "Common/SeekableStream.hpp"

#include <algorithm>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"

namespace common {

namespace {

const wchar_t* const SOURCE = L"Stream";

} // namespace

bool SeekableStream::End()
{
    return GetPos() == GetSize();
}

std::uint32_t SeekableStream::Skip(std::uint32_t bytes)
{
    const std::uint32_t n = std::min(bytes, GetSize() - GetPos());
    SetPosFromCurrent(static_cast<std::int32_t>(n));
    return n;
}

std::uint32_t SeekableStream::GetSize() const
{
    throw Error(L"Stream class doesn't support size retrieval.", SOURCE, __LINE__);
}

std::uint32_t SeekableStream::GetPos() const
{
    throw Error((Formatter(L"Stream class # doesn't support cursor position retrieval.") % GetStreamClassName()).str(),
                SOURCE, __LINE__);
}

void SeekableStream::SetPos(std::uint32_t)
{
    throw Error((Formatter(L"Stream class # doesn't support cursor position setting.") % GetStreamClassName()).str(),
                SOURCE, __LINE__);
}

// Positions wrap around 32 bits, so a negative offset moves back.
void SeekableStream::SetPosFromCurrent(std::int32_t offset)
{
    SetPos(GetPos() + static_cast<std::uint32_t>(offset));
}

void SeekableStream::SetPosFromEnd(std::int32_t offset)
{
    // An offset of 0 lands on the end. With size 10, an offset of -4 adds 0xFFFFFFFC and wraps to
    // 6.
    SetPos(GetSize() + static_cast<std::uint32_t>(offset));
}

void SeekableStream::Rewind()
{
    SetPos(0);
}

void SeekableStream::SetSize(std::uint32_t)
{
    throw Error((Formatter(L"Stream class # doesn't support size setting.") % GetStreamClassName()).str(), SOURCE,
                __LINE__);
}

void SeekableStream::Truncate()
{
    SetSize(GetPos());
}

void SeekableStream::Clear()
{
    SetSize(0);
}

} // namespace common
