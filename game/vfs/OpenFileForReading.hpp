// A disk file opened for reading, shared for reading and writing, as the sound
// module and the folder VFS stream it.
#pragma once

#include <string>

#include "Common/FileStream.hpp"

namespace common {

// The caller owns the stream. Throws "Cannot open file: " + name on failure.
FileStream* OpenFileForReading(const std::wstring& name);

} // namespace common
