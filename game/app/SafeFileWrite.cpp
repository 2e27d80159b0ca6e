#include "game/app/SafeFileWrite.hpp"

#include <memory>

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
            std::unique_ptr<common::FileStream> file;
            try {
                file = std::make_unique<common::FileStream>(temporary, common::FileStream::MODE_WRITE, true);
            } catch (const common::Error&) {
                // Reported as a plain save would report it, under the file's own
                // name; the failed open's error code is still the thread's last.
                common::Win32Error error(L"Cannot open file: " + path, SOURCE, __LINE__);
                error.AddLine(L"Cannot create temporary file: " + temporary, SOURCE, __LINE__);
                throw error;
            }
            write(*file);
            // Renaming a file the disk may not hold would lose the old one in a crash.
            if (!file->FlushToDisk())
                throw common::Win32Error(L"Cannot flush file to disk: " + temporary, SOURCE, __LINE__);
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
    try {
        SaveFileSafely(path, [&text](common::Stream& stream) { common::SaveUnicodeStream(stream, text); });
    } catch (common::Error& error) {
        error.AddLine(L"Cannot save Unicode string to file: " + path, SOURCE, __LINE__);
        throw;
    }
}
