#include "game/app/SafeFileWrite.hpp"

#include <windows.h>

#include "Common/Error.hpp"
#include "Common/FileStream.hpp"
#include "Common/UnicodeFile.hpp"

namespace {

const wchar_t* const SOURCE = L"SafeFileWrite";

} // namespace

void SaveFileSafely(const std::wstring& path, const std::function<void(common::Stream&)>& write)
{
    const std::wstring temporary = path + L".tmp";
    try {
        {
            common::FileStream file(temporary, common::FileStream::MODE_WRITE, true);
            write(file);
            file.Flush();
        }
        if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            throw common::Win32Error(L"Cannot replace file: " + path, SOURCE, __LINE__);
    } catch (...) {
        // A directory of that name is not ours: DeleteFileW refuses it.
        DeleteFileW(temporary.c_str());
        throw;
    }
}

void SaveUnicodeFileSafely(const std::wstring& path, const std::wstring& text)
{
    SaveFileSafely(path, [&text](common::Stream& stream) { common::SaveUnicodeStream(stream, text); });
}
