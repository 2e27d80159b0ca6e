/*
 * Turns the command line into global settings, then builds the logs and opens the game data
 * according to them. ParseCommandLine has to run first, because SetUpLogs reads the debug switch
 * and OpenGameData uses the program folder that an option can change. The logger works with plain
 * pointers to log targets owned here, which fixes the order of the tear-down.
 */
#include "game/application/StartUp.hpp"

#include <memory>

#include <windows.h>

#include "Common/CommandLineParser.hpp"
#include "Common/Error.hpp"
#include "Common/Log.hpp"
#include "Common/TextFileLog.hpp"
#include "game/app/Paths.hpp"
#include "game/frame/AsyncConsoleLog.hpp"
#include "game/frame/DebugConsole.hpp"
#include "game/vfs/VfsOperations.hpp"

bool g_DebugMode = false;
bool g_ModelViewerMode = false;
std::wstring g_ModelViewerMesh;
std::wstring g_ModelViewerTexture;

namespace {

const wchar_t* const SOURCE = L"StartUp";

enum : int {
    OPTION_DEBUG = 1,
    OPTION_USE_CURRENT_DIR = 2,
    OPTION_MODEL_VIEWER = 1000,
    OPTION_MESH = 1001,
    OPTION_TEXTURE = 1002,
};

// These own the log targets; the logger gets only their plain pointers. Both stay null without the
// debug switch.
std::unique_ptr<AsyncConsoleLog> g_ConsoleLog;
std::unique_ptr<common::TextFileLog> g_FileLog;

// True only if the path exists and is of the wanted kind, so a folder does not pass for the
// archive. The first test is needed because INVALID_FILE_ATTRIBUTES has all bits set and would
// look like a directory.
bool HasAttributes(const std::wstring& path, bool directory)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == directory;
}

} // namespace

// Takes one argument per turn until the parser reports the end. The last AddOption argument marks
// the options that carry a value, which are the two read with GetValue.
void ParseCommandLine(const wchar_t* commandLine)
{
    std::unique_ptr<common::CommandLineParser> parser = common::CommandLineParser::Create(commandLine);
    parser->AddOption(L"Debug", OPTION_DEBUG, false);
    parser->AddOption(L"UseCurrentDir", OPTION_USE_CURRENT_DIR, false);
    parser->AddOption(L"ModelViewer", OPTION_MODEL_VIEWER, false);
    parser->AddOption(L"Mesh", OPTION_MESH, true);
    parser->AddOption(L"Texture", OPTION_TEXTURE, true);
    for (;;) {
        const int result = parser->Next();
        if (result == common::CommandLineParser::RESULT_END)
            return;
        if (result != common::CommandLineParser::RESULT_OPTION)
            throw common::Error(L"Command line error.", SOURCE, __LINE__);
        switch (parser->GetId()) {
        case OPTION_DEBUG:
            g_DebugMode = true;
            break;
        case OPTION_USE_CURRENT_DIR:
            g_Paths.SetProgramFolder(L"");
            break;
        case OPTION_MODEL_VIEWER:
            g_ModelViewerMode = true;
            break;
        case OPTION_MESH:
            g_ModelViewerMesh = parser->GetValue();
            break;
        case OPTION_TEXTURE:
            g_ModelViewerTexture = parser->GetValue();
            break;
        default:
            break;
        }
    }
}

void SetUpLogs()
{
    // Has to come first, since everything below goes through g_Log.
    common::InitLog();
    if (g_DebugMode) {
        g_DebugConsole = new DebugConsole;
        g_DebugConsole->SetTitle(L"Tidewick 2");
        g_DebugConsole->SetLineColor(7);
        g_DebugConsole->SetNormalColor(10);
        g_ConsoleLog = std::make_unique<AsyncConsoleLog>();
        g_Log->AddLog(g_ConsoleLog.get());
        g_FileLog = std::make_unique<common::TextFileLog>(g_Paths.GetUserFile(L"Log.txt"), L"");
        g_Log->AddLog(g_FileLog.get());
    }
    g_Log->SetFormat(L"[F:%1] ");
    g_Log->SetParam(L"-");
    g_Log->SetLevelPrefix(common::LOG_APP, L"App: ");
    g_Log->SetLevelPrefix(common::LOG_ENGINE, L"Engine: ");
    g_Log->SetLevelPrefix(common::LOG_RESMNGR, L"ResMngr: ");
    g_Log->SetLevelPrefix(common::LOG_GAME, L"Game: ");
    g_Log->SetLevelPrefix(common::LOG_ERROR, L"ERROR: ");
    // The console log exists only in debug mode, so the colours are skipped otherwise.
    if (g_ConsoleLog != nullptr) {
        g_ConsoleLog->AddColor(common::LOG_APP, 13);
        g_ConsoleLog->AddColor(common::LOG_ENGINE, 14);
        g_ConsoleLog->AddColor(common::LOG_RESMNGR, 11);
        g_ConsoleLog->AddColor(common::LOG_ERROR, 12);
    }
}

// Takes things down in reverse: the logger first, as it still points to its targets, then the
// targets, and the console last. The error path in WinMain may call this before SetUpLogs has run,
// so null pointers must be accepted.
void TearDownLogs()
{
    if (g_Log != nullptr) {
        g_Log->Close();
        delete g_Log;
        g_Log = nullptr;
    }
    g_FileLog.reset();
    g_ConsoleLog.reset();
    delete g_DebugConsole;
    g_DebugConsole = nullptr;
}

// The archive wins when both are present. The opened file system is left in g_Vfs, which WinMain
// deletes at the end of the run.
void OpenGameData()
{
    const std::wstring archive = g_Paths.GetProgramFile(L"GameData.qvfs");
    const std::wstring folder = g_Paths.GetProgramFile(L"GameData");
    if (HasAttributes(archive, false))
        g_Vfs = OpenVFS(archive);
    else if (HasAttributes(folder, true))
        g_Vfs = OpenVFS(folder);
    else
        throw common::Error(L"Game data not found.", SOURCE, __LINE__);
}
