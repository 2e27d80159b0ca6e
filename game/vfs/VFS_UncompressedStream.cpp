/*
 * Keeps its own position and seeks the archive before reading, so the setters never touch the
 * file.
 */
#include "game/vfs/VFS_UncompressedStream.hpp"

#include <algorithm>

#include "Common/FileStream.hpp"

VFS_UncompressedStream::VFS_UncompressedStream(const std::wstring& archivePath, std::uint32_t offset,
                                               std::uint32_t size)
    : m_Archive(std::make_unique<common::FileStream>(archivePath, common::FileStream::MODE_READ, false)),
      m_Offset(offset), m_Size(size)
{
}

VFS_UncompressedStream::~VFS_UncompressedStream() = default;

std::uint32_t VFS_UncompressedStream::Read(void* data, std::uint32_t bytes)
{
    // Before the entry as well as after it there is nothing of this file.
    if (m_Position < 0 || m_Position >= m_Size || bytes == 0)
        return 0;
    // The test above leaves 0 to m_Size - 1, so the cast loses nothing.
    const auto position = static_cast<std::uint32_t>(m_Position);
    m_Archive->SetPos(m_Offset + position);
    // At position 90 of 100, a request for 50 is cut to 10, short of the next entry.
    const std::uint32_t got = m_Archive->Read(data, std::min(bytes, m_Size - position));
    m_Position += got;
    return got;
}
