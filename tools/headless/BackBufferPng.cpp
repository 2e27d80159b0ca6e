/*
 * Locks the device's back buffer for reading, averages blocks of its pixels into a tightly packed
 * RGB array and writes that array as a PNG.
 */
#include "tools/headless/BackBufferPng.hpp"

#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "Common/Error.hpp"

namespace headless {

namespace {

[[noreturn]] void Fail(const std::wstring& message)
{
    throw common::Error(message, L"BackBufferPng", __LINE__);
}

} // namespace

void SaveBackBufferPng(IDirect3DDevice9* device, const std::filesystem::path& pngFile, unsigned downsample)
{
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        Fail(L"GetBackBuffer failed.");
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    if (FAILED(back->GetDesc(&desc)) || FAILED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        // Fail throws, so the surface reference has to be given back first.
        back->Release();
        Fail(L"Cannot read the back buffer.");
    }
    // downsample must be at least 1. Pixels left over at the right and bottom are dropped: a width
    // of 1025 halved gives 512.
    const unsigned width = desc.Width / downsample, height = desc.Height / downsample;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    const auto* bits = static_cast<const unsigned char*>(locked.pBits);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                // Each pixel is four bytes in the order blue, green, red, unused, so 2 - c turns
                // it into RGB. Rows are found by Pitch, which may exceed the width times 4. Four
                // values 10, 20, 30 and 41 average to 25.
                unsigned sum = 0;
                for (unsigned dy = 0; dy < downsample; ++dy)
                    for (unsigned dx = 0; dx < downsample; ++dx)
                        sum += bits[static_cast<std::size_t>(y * downsample + dy) * locked.Pitch +
                                    (x * downsample + dx) * 4 + (2 - c)];
                rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<unsigned char>(sum / (downsample * downsample));
            }
    back->UnlockRect();
    back->Release();
    if (stbi_write_png(pngFile.string().c_str(), static_cast<int>(width), static_cast<int>(height), 3, rgb.data(),
                       static_cast<int>(width * 3)) == 0)
        Fail(L"Cannot write " + pngFile.wstring());
}

} // namespace headless
