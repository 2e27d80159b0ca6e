/*
 * Chains four streams, each reading from the one before: the archive file, the entry's stored
 * range, the inflater and the size check.
 */
#include "game/vfs/VFS_CompressedStream.hpp"

#include "Common/FileStream.hpp"
#include "Common/LimitOverlayStream.hpp"
#include "Common/ZlibDecompressionStream.hpp"
#include "game/vfs/VFS_SizeCheckStream.hpp"

VFS_CompressedStream::VFS_CompressedStream(const std::wstring& archivePath, std::uint32_t offset,
                                           std::uint32_t uncompressedSize, std::uint32_t storedSize)
    : m_Archive(std::make_unique<common::FileStream>(archivePath, common::FileStream::MODE_READ, false))
{
    // The limit below is given 0, not the offset, so this seek alone places the chain at the
    // entry's data.
    m_Archive->SetPos(offset);
    m_Stored = std::make_unique<common::LimitOverlayStream>(m_Archive.get(), 0, storedSize);
    m_Inflater = std::make_unique<common::ZlibDecompressionStream>(m_Stored.get());
    m_Inflated = std::make_unique<VFS_SizeCheckStream>(m_Inflater.get(), uncompressedSize);
}

VFS_CompressedStream::~VFS_CompressedStream() = default;

std::uint32_t VFS_CompressedStream::Read(void* data, std::uint32_t bytes)
{
    return m_Inflated->Read(data, bytes);
}
