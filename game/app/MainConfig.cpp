/*
 * Reads and writes the settings through one common::Config object. Load picks the file, reads it
 * whole and parses it; Save turns the object back into text and replaces the user's file, which
 * the next Load then prefers to the defaults. Both add lines to an error and rethrow it, so the
 * caller gets the cause together with the file.
 */
#include "game/app/MainConfig.hpp"

#include <windows.h>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Log.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/app/Paths.hpp"
#include "game/app/SafeFileWrite.hpp"

namespace {

const wchar_t* const SOURCE = L"MainConfig";
const std::wstring USER_FILE_NAME = L"Config.cfg";
const std::wstring DEFAULTS_FILE_NAME = L"Config.Defaults.cfg";

// A directory of that name does not count, so it leads to the defaults just as a missing file
// does.
bool IsExistingFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

MainConfig& MainConfig::Instance()
{
    static MainConfig instance(g_Paths);
    return instance;
}

MainConfig::MainConfig(Paths& paths) : m_Paths(paths)
{
}

void MainConfig::Load()
{
    // Declared outside the try so that the handler can name the file; it is still empty when
    // finding the user's folder failed.
    std::wstring path;
    try {
        path = m_Paths.GetUserFile(USER_FILE_NAME);
        if (!IsExistingFile(path))
            path = m_Paths.GetProgramFile(DEFAULTS_FILE_NAME);
        if (g_Log != nullptr)
            g_Log->Write(common::LOG_CONFIG, (common::Formatter(L"Loading main configuration from file: #") % path).str());
        std::wstring text;
        common::LoadUnicodeFile(path, text);
        m_Config.ReadFromString(text);
        // Reached only after the text has parsed: a first load that throws leaves IsLoaded false.
        m_Loaded = true;
    } catch (common::Error& e) {
        // The report names the file, whose cause the lines below give.
        if (!path.empty())
            e.AddLine(L"Configuration file: " + path, SOURCE, __LINE__);
        e.AddLine(L"Cannot load main configuration.", SOURCE, __LINE__);
        throw;
    }
}

void MainConfig::Save()
{
    std::wstring path;
    try {
        path = m_Paths.GetUserFile(USER_FILE_NAME);
        std::wstring text;
        m_Config.WriteToString(text);
        SaveUnicodeFileSafely(path, text);
    } catch (common::Error& e) {
        e.AddLine(L"Cannot save main configuration to file: " + path, SOURCE, __LINE__);
        throw;
    }
}
