// What the engine benchmarks stand on: a window and a device at the bench's
// size, a scratch game-data folder behind the VFS, the resource manager, the
// engine buffers and a running game clock; torn down in the reverse order.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <d3d9.h>
#include <unistd.h>

#include "game/engine/EngineBuffers.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/res/ResManager.hpp"
#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VfsOperations.hpp"

namespace benchgame {

// Sets up the global state that engine code expects and removes it again, so that a benchmark
// needs only one host object. The constructor goes from window to device to scratch folder, then
// fills the global VFS, resource manager and engine buffers, which the destructor deletes and
// nulls. Since these are globals, only one host may exist at a time. Files are written into the
// scratch folder through the helper here, which replaces an existing file and needs its directory
// to exist.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

class BenchDevice {
public:
    BenchDevice(const wchar_t* windowClass, const std::string& dataPrefix, UINT width, UINT height)
    {
        // The final 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = windowClass;
        RegisterClassW(&wc);
        // This is the outer size, borders included; the back buffer gets its own width and height
        // below, so rendering keeps the full size.
        m_Wnd = CreateWindowW(wc.lpszClassName, L"Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width, height,
                              nullptr, nullptr, nullptr, nullptr);
        m_D3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = width;
        p.BackBufferHeight = height;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = m_Wnd;
        p.Windowed = TRUE;
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D24S8;
        // Present does not wait for the display's refresh, which would otherwise cap the measured
        // frame rate.
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (!m_D3d || FAILED(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd,
                                                 D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &frame::Dev)))
            std::abort();
        frame::Dev->CreateQuery(D3DQUERYTYPE_EVENT, &m_Query);
        // The process id keeps benches running at the same time out of each other's folders.
        m_Data = std::filesystem::temp_directory_path() / (dataPrefix + std::to_string(getpid()));
        std::filesystem::create_directories(m_Data);
        g_Vfs = new VFS_Dir(m_Data.wstring());
        res::g_ResManager = new res::ResManager();
        g_GameTimer.Resume();
        g_GameTimer.Step(0.0f);
        g_EngineBuffers = new EngineBuffers();
    }

    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    ~BenchDevice()
    {
        // Engine buffers and resources go while the device still exists, and the folder is removed
        // only after the VFS over it is gone.
        delete g_EngineBuffers;
        g_EngineBuffers = nullptr;
        delete res::g_ResManager;
        res::g_ResManager = nullptr;
        delete g_Vfs;
        g_Vfs = nullptr;
        std::filesystem::remove_all(m_Data);
        m_Query->Release();
        frame::Dev->Release();
        frame::Dev = nullptr;
        m_D3d->Release();
        DestroyWindow(m_Wnd);
    }

    // A file of the scratch game data.
    void Write(const std::string& name, const std::string& bytes) const { WriteFile(m_Data / name, bytes); }

    // Blocks until the graphics processor has passed an event placed after all commands issued so
    // far. The flush flag submits queued commands; without it the event might never be reached.
    // The loop spins, so the wait costs processor time, and any result other than S_FALSE, an
    // error included, ends it.
    void WaitForGpu()
    {
        m_Query->Issue(D3DISSUE_END);
        while (m_Query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
        }
    }

private:
    HWND m_Wnd = nullptr;
    IDirect3D9* m_D3d = nullptr;
    IDirect3DQuery9* m_Query = nullptr;
    std::filesystem::path m_Data;
};

} // namespace benchgame
