// Packs a folder into a "ZKQVFS10" game-data archive, the way VFS_File reads it.
#pragma once

#include <filesystem>
#include <string>

namespace qvfspack {

// Every file below the folder becomes one entry named by its path relative to
// the folder with backslash separators. Entries are zlib-compressed when that
// makes them smaller, except sound files, which the game streams with seeking.
// The same folder always gives the same bytes. The archive is written to a
// temporary file beside it and renamed into place, so a failure (a
// common::Error) leaves any earlier archive as it was.
void PackFolder(const std::filesystem::path& folder, const std::filesystem::path& archive);

// Whether the file stays stored whatever compression would give.
bool IsSoundFile(const std::wstring& name);

// The text of a file-system path for messages; bytes that are not UTF-8 show
// as U+FFFD.
std::wstring PathText(const std::filesystem::path& path);

} // namespace qvfspack
