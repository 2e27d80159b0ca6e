// The error of a failed zlib call: zlib's result code and text, then the
// caller's line.
#pragma once

#include <string>

#include "Common/Error.hpp"

namespace common {

class ZlibError : public Error {
public:
    // For Z_ERRNO the zlib line carries the runtime's error number and its text.
    ZlibError(int code, const std::wstring& message, const std::wstring& file, int line);
};

} // namespace common
