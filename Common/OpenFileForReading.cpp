#include "Common/OpenFileForReading.hpp"

namespace common {

FileStream* OpenFileForReading(const std::wstring& name)
{
    return new FileStream(name, 2, false);
}

} // namespace common
