/*
 * Counts down the bytes still due and, once none are left, asks the inflater for one more.
 */
#include "game/vfs/VFS_SizeCheckStream.hpp"

#include <algorithm>

#include "Common/Error.hpp"

namespace {

const wchar_t* const SOURCE = L"VFS";

} // namespace

VFS_SizeCheckStream::VFS_SizeCheckStream(common::Stream* inflater, std::uint32_t size)
    : common::OverlayStream(inflater), m_Left(size)
{
}

// With size 100 and an inflater that fills every request, reads of 60 give 60, 40 and 0; the
// second already makes the end test.
std::uint32_t VFS_SizeCheckStream::Read(void* data, std::uint32_t bytes)
{
    const std::uint32_t wanted = std::min(bytes, m_Left);
    const std::uint32_t got = wanted == 0 ? 0 : GetInner()->Read(data, wanted);
    m_Left -= got;
    // At the size the inflater must be at its end too.
    if (m_Left == 0) {
        unsigned char extra;
        if (GetInner()->Read(&extra, 1) != 0)
            throw common::Error(L"Compressed data inflates past the file's size.", SOURCE, __LINE__);
    }
    return got;
}
