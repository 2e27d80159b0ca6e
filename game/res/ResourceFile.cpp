/*
 * Small helpers for loading resources: they fetch the device or a file's bytes, write to the log
 * when there is one, and convert text for interfaces that take narrow strings.
 */
#include "game/res/ResourceFile.hpp"

#include <windows.h>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Log.hpp"
#include "Common/Strings.hpp"
#include "game/frame/Device.hpp"
#include "game/vfs/VfsOperations.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"ResManager";

} // namespace

IDirect3DDevice9* MustGetDevice()
{
    if (frame::Dev == nullptr)
        throw common::Error(L"No Direct3D device to create the resource on.", SOURCE, __LINE__);
    return frame::Dev;
}

std::vector<unsigned char> ReadResourceFile(const std::wstring& fileName)
{
    return VFS_ReadWholeBinaryFile(g_Vfs, fileName);
}

void LogResource(const std::wstring& text)
{
    if (g_Log != nullptr)
        g_Log->Write(common::LOG_RESMNGR, text);
}

void LogLoading(const std::wstring& kind, const std::wstring& name, const std::wstring& fileName)
{
    // Testing the logger here saves building the text when nobody would receive it. The kind
    // becomes part of the format string, so it must not contain a # of its own.
    if (g_Log != nullptr)
        LogResource((common::Formatter(kind + L": Loading \"#\" from: #") % name % fileName).str());
}

std::string WideToNarrow(const std::wstring& text)
{
    std::string narrow;
    common::WideToAnsi(text, narrow, CP_ACP);
    return narrow;
}

} // namespace res
