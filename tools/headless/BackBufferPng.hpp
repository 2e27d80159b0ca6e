// The back buffer of a device saved as an RGB PNG; the back buffer must be
// lockable.
#pragma once

#include <filesystem>

#include <d3d9.h>

namespace headless {

// Each block of downsample × downsample pixels averaged into one. Throws
// common::Error when the back buffer cannot be read or the file written.
void SaveBackBufferPng(IDirect3DDevice9* device, const std::filesystem::path& pngFile, unsigned downsample);

} // namespace headless
