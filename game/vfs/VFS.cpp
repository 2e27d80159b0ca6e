/*
 * Keeps the set of recorded stream pointers and the read loop that both variants use.
 */
#include "game/vfs/VFS.hpp"

#include "Common/Stream.hpp"

void VFS::RecordStream(common::Stream* stream)
{
    m_Streams.insert(stream);
}

bool VFS::ForgetStream(common::Stream* stream)
{
    return m_Streams.erase(stream) != 0;
}

std::uint32_t VFS::ReadUpTo(common::Stream& stream, void* data, std::uint32_t bytes)
{
    auto* out = static_cast<unsigned char*>(data);
    std::uint32_t done = 0;
    while (done < bytes) {
        // A stream may give fewer bytes than asked; only 0 means its end.
        const std::uint32_t got = stream.Read(out + done, bytes - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}
