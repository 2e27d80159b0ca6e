// A disk file opened for reading, shared for reading and writing, so that other
// readers and writers of the file are not locked out while it is streamed.
#pragma once

#include <string>

#include "Common/FileStream.hpp"

namespace common {

// The caller owns the stream. Throws "Cannot open file: " + name on failure.
FileStream* OpenFileForReading(const std::wstring& name);

} // namespace common
