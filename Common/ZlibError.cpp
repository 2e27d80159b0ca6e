/*
 * Builds the error from an empty base by adding two lines in order, first zlib's code and text,
 * then the caller's message with its place.
 */
#include "Common/ZlibError.hpp"

#include <cerrno>
#include <cstring>

#include <zlib.h>

#include "Common/Formatter.hpp"
#include "Common/Strings.hpp"

namespace common {

ZlibError::ZlibError(int code, const std::wstring& message, const std::wstring& file, int line)
{
    if (code == Z_ERRNO) {
        // Copied at once, because the calls that build the line may change errno.
        const int number = errno;
        AddLine(L"(zlib(errno)," + IntToText(number) + L") " + AnsiToWide(std::strerror(number)), std::wstring(), 0);
    } else {
        AddLine((Formatter(L"(zlib,#) #") % code % AnsiToWide(zError(code))).str(),
                std::wstring(), 0);
    }
    AddLine(message, file, line);
}

} // namespace common
