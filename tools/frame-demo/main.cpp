// frame-demo [--frames N]: a window through the framework, cleared to a colour
// that follows the game clock, until Esc (or the N-th frame, which presses Esc
// itself). Prints the number of frames run.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "Common/Strings.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/MainConfig.hpp"
#include "game/frame/FrameObjects.hpp"
#include "game/frame/Framework.hpp"
#include "tools/frame-demo/DemoApplication.hpp"

namespace {

// The display settings are kept as text, so main needs no file of its own for them. The windowed
// back buffer has the same 800 x 600 size as the one passed to frame::Run.
const wchar_t* const DISPLAY_SETTINGS =
    L"Display {\n"
    L"  BackBufferWidth = 800\n"
    L"  BackBufferHeight = 600\n"
    L"  RefreshRate = 0\n"
    L"  BackBufferFormat = X8R8G8B8\n"
    L"  BackBufferCount = 1\n"
    L"  MultiSampleType = NONE\n"
    L"  MultiSampleQuality = 0\n"
    L"  SwapEffect = DISCARD\n"
    L"  FullScreen = false\n"
    L"  EnableAutoDepthStencil = true\n"
    L"  AutoDepthStencilFormat = D24S8\n"
    L"  DiscardDepthStencil = false\n"
    L"  LockableBackBuffer = false\n"
    L"  PresentationInverval = ONE\n"
    L"  FlushMode = Lock\n"
    L"  Adapter = DEFAULT\n"
    L"  DeviceType = HAL\n"
    L"  VertexProcessing = AUTO\n"
    L"  D3dCursorImmediateUpdate = false\n"
    L"}\n";

// frame::Run takes a plain function, so the callback finds its object here; it is set before the
// run and cleared after it.
DemoApplication* g_Demo = nullptr;

void OnFrame()
{
    g_Demo->OnFrame();
}

int Usage()
{
    std::fprintf(stderr, "usage: frame-demo [--frames N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::uint32_t frames = 0;
    for (int i = 1; i < argc; ++i) {
        // The test for a following argument comes before argv[i + 1] is read, so a trailing
        // "--frames" ends in the usage text. For "--frames 60" the extra ++i steps over the 60.
        if (std::strcmp(argv[i], "--frames") != 0 || i + 1 >= argc ||
            common::ParseUnsigned(frames, common::AnsiToWide(argv[i + 1]), 10) != 0)
            return Usage();
        ++i;
    }

    ClassName = L"TidewickFrameDemo";
    g_WindowTitle = L"Tidewick 2 - frame demo";
    MainConfig::Instance().GetConfig().ReadFromString(DISPLAY_SETTINGS);

    // The framework is given this object's address, so it has to live until frame::Run has
    // returned.
    DemoApplication demo(frames);
    g_Demo = &demo;
    frame::AddFrameObject(&demo);
    frame::AddInputObject(&demo);
    const int exitCode = frame::Run(LoadIconW(nullptr, IDI_APPLICATION), LoadCursorW(nullptr, IDC_ARROW), 800.0f,
                                    600.0f, OnFrame);
    g_Demo = nullptr;
    std::printf("Frames: %u\n", demo.GetFrames());
    return exitCode == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
