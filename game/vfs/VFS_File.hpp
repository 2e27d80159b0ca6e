// The game data as one read-only "ZKQVFS10" archive. Entries are found by the
// MD5 digest of their names, so names are never stored; their data may be a
// zlib stream. The archive stays open for the VFS's whole life; every stream
// handed out opens it again for itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/vfs/QVFS_ENTRY.hpp"
#include "game/vfs/VFS.hpp"

namespace common {
class FileStream;
} // namespace common

class VFS_File : public VFS {
public:
    // Reads the header and the table and checks that every entry lies within
    // the file, so that no later read trusts a damaged number.
    explicit VFS_File(const std::wstring& path);
    ~VFS_File() override;

    bool Exists(const std::wstring& name) override;
    bool GetSize(const std::wstring& name, std::uint32_t* size) override;
    std::uint32_t Read(const std::wstring& name, void* data, std::uint32_t bytes) override;
    std::uint32_t CopyTo(const std::wstring& name, common::Stream& destination) override;
    void ReadAll(const std::wstring& name, std::string& out) override;
    common::Stream* OpenStream(const std::wstring& name) override;
    common::SeekableStream* OpenSeekableStream(const std::wstring& name) override;
    void CloseStream(common::Stream* stream) override;

    // The first entry whose digest equals the name's; null when there is none.
    const QVFS_ENTRY* FindEntry(const std::wstring& name) const;

private:
    std::wstring m_Path;
    std::unique_ptr<common::FileStream> m_Archive;
    std::vector<QVFS_ENTRY> m_Entries;

    void Load();
    const QVFS_ENTRY& MustFindEntry(const std::wstring& name) const;
    // Hands the entry's data, inflated when compressed, and the entry to the
    // reader; errors get the name.
    template <class Reader>
    auto ReadEntry(const std::wstring& name, Reader reader);
    // Only a stored entry can be seekable.
    common::SeekableStream* OpenEntryStream(const std::wstring& name, bool seekable);
};
