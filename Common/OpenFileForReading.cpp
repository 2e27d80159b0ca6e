/*
 * Hands the name to a new read-mode FileStream; each call allocates another.
 */
#include "Common/OpenFileForReading.hpp"

namespace common {

FileStream* OpenFileForReading(const std::wstring& name)
{
    return new FileStream(name, FileStream::MODE_READ, false);
}

} // namespace common
