// The game data as the rest of the game reaches it: the one VFS in g_Vfs and
// the free operations the readers call. Those also take absolute names, which
// bypass the VFS and read the disk directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VFS;
namespace common {
class Stream;
} // namespace common

// Made at start-up, deleted at exit.
extern VFS* g_Vfs;

// A VFS_Dir for a directory, a VFS_File for anything else.
VFS* OpenVFS(const std::wstring& path);

// Throws "Cannot get size of file: " + name when the file is missing.
std::uint32_t VFS_GetFileSize(VFS* vfs, const std::wstring& name);
// Throws unless all the bytes came.
void VFS_ReadFile(VFS* vfs, const std::wstring& name, void* data, std::uint32_t bytes);
// The whole file for the readers of binary data: its size as VFS_GetFileSize
// gives it, then all those bytes as VFS_ReadFile demands them. Memory follows
// the bytes that really arrive, not the size an archive entry declares.
std::vector<unsigned char> VFS_ReadWholeBinaryFile(VFS* vfs, const std::wstring& name);
// The whole file as UTF-16LE text, a leading FF FE skipped.
std::wstring VFS_ReadWholeFile(VFS* vfs, const std::wstring& name);
// Gives a stream recorded in the VFS back to it; deletes any other.
void VFS_CloseStream(VFS* vfs, common::Stream* stream);
