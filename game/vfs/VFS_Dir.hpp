// The game data as loose files below a folder. Names go through the file system
// as they are, so letter case and either separator resolve the way it resolves
// them.
#pragma once

#include <cstdint>
#include <string>

#include "game/vfs/VFS.hpp"

class VFS_Dir : public VFS {
public:
    // The folder must exist as a directory.
    explicit VFS_Dir(const std::wstring& folder);

    bool Exists(const std::wstring& name) override;
    bool GetSize(const std::wstring& name, std::uint32_t* size) override;
    std::uint32_t Read(const std::wstring& name, void* data, std::uint32_t bytes) override;
    std::uint32_t CopyTo(const std::wstring& name, common::Stream& destination) override;
    void ReadAll(const std::wstring& name, std::string& out) override;
    common::Stream* OpenStream(const std::wstring& name) override;
    common::SeekableStream* OpenSeekableStream(const std::wstring& name) override;
    void CloseStream(common::Stream* stream) override;

    // The size of a disk file; true only for a file that is not a directory
    // (the size, 0 for a directory, goes through size whenever the path exists).
    static bool GetDiskFileSize(const std::wstring& path, std::uint32_t* size);
    // Up to bytes from the start of a disk file, opened with read sharing only.
    static std::uint32_t ReadDiskFile(const std::wstring& path, void* data, std::uint32_t bytes);

private:
    std::wstring m_Folder;

    // Absolute names are refused: the game data never names a file outside itself.
    std::wstring MakePath(const std::wstring& name) const;
};
