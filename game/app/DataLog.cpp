/*
 * Passes text to the global logger after a null check; an error becomes two entries, the message
 * first, then its details.
 */
#include "game/app/DataLog.hpp"

#include "Common/Error.hpp"
#include "Common/Log.hpp"

void LogData(const std::wstring& text)
{
    if (g_Log != nullptr)
        g_Log->Write(common::LOG_DATA, text);
}

void LogDataError(const std::wstring& message, const common::Error& error)
{
    if (g_Log == nullptr)
        return;
    g_Log->Write(common::LOG_ERROR, message);
    g_Log->Write(common::LOG_ERROR, error.GetText(L"- ", L"\r\n"));
}
