// A hidden window and a device whose lockable back buffer the tools that draw
// pictures of the game's art read back and save as PNG.
#pragma once

#include <filesystem>

#include <d3d9.h>

namespace headless {

class HeadlessDevice {
public:
    // Throws common::Error when the window or the device cannot be made.
    HeadlessDevice(const wchar_t* windowClass, UINT width, UINT height);
    ~HeadlessDevice();
    HeadlessDevice(const HeadlessDevice&) = delete;
    HeadlessDevice& operator=(const HeadlessDevice&) = delete;

    IDirect3DDevice9* Device() const { return m_Device; }
    // The back buffer as an RGB PNG, each block of downsample × downsample
    // pixels averaged into one.
    void SavePng(const std::filesystem::path& pngFile, unsigned downsample) const;

private:
    void Release();

    const wchar_t* m_Class;
    HWND m_Wnd = nullptr;
    IDirect3D9* m_D3d = nullptr;
    IDirect3DDevice9* m_Device = nullptr;
};

} // namespace headless
