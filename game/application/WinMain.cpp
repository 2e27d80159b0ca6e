// The program's entry: the command line, the logs, the game data, the constants
// and the main configuration; then the application and the canvas run in the
// framework until the window closes. An error that escapes is written to the
// error report.
#include <windows.h>

#include "Common/Error.hpp"
#include "Common/Strings.hpp"
#include "game/app/ErrorReport.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/application/Application.hpp"
#include "game/application/StartUp.hpp"
#include "game/frame/FrameObjects.hpp"
#include "game/frame/Framework.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/vfs/VFS.hpp"
#include "game/vfs/VfsOperations.hpp"

namespace {

// The exit code after an error that reached the outermost handler.
constexpr int EXIT_CODE_ERROR = 1;

void OnFrame()
{
    if (g_App != nullptr)
        g_App->OnFrame();
}

void DeleteRunObjects()
{
    delete gfx2d::g_Canvas;
    gfx2d::g_Canvas = nullptr;
    delete g_App;
    g_App = nullptr;
    delete g_Vfs;
    g_Vfs = nullptr;
    TearDownLogs();
}

int RunProgram(const wchar_t* commandLine)
{
    ParseCommandLine(commandLine);
    SetUpLogs();
    OpenGameData();
    LoadConstants();
    MainConfig::Instance().Load();

    g_App = new Application;
    gfx2d::g_Canvas = new gfx2d::Canvas;
    frame::AddFrameObject(gfx2d::g_Canvas);
    frame::AddFrameObject(g_App);
    frame::AddInputObject(g_App);

    g_WindowTitle = L"Tidewick 2";
    if (frame::g_Wnd != nullptr)
        SetWindowTextW(frame::g_Wnd, g_WindowTitle.c_str());
    if (!frame::g_ActiveRendering)
        frame::ResetLastFrameTime();
    frame::g_ActiveRendering = true;

    const int exitCode = frame::Run(LoadIconW(nullptr, IDI_APPLICATION), LoadCursorW(nullptr, IDC_ARROW), 800.0f,
                                    600.0f, OnFrame);

    DeleteRunObjects();
    return exitCode;
}

} // namespace

int WINAPI WinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevInstance*/, LPSTR lpCmdLine, int /*nShowCmd*/)
{
    try {
        try {
            return RunProgram(common::AnsiToWide(lpCmdLine).c_str());
        } catch (const common::Error&) {
            throw;
        } catch (...) {
            throw common::Error(L"Unknown error in main function.", L"", 0);
        }
    } catch (const common::Error& error) {
        frame::WriteErrorReport(error);
        // What the run had made goes as it would at exit.
        DeleteRunObjects();
        return EXIT_CODE_ERROR;
    }
}
