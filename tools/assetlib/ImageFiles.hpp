// Writing pictures as game-data files: PNG through stb_image_write and DDS in
// uncompressed A8R8G8B8, a plain texture with its mip chain or a cube map.
// Failures are common::Error naming the file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "tools/assetlib/Image.hpp"

namespace assetlib {

void WritePng(const Image& image, std::uint32_t seed, const std::filesystem::path& path, bool dither = true);
// Levels down to 1 × 1, each a box-filtered half of the one before (the sides
// must be powers of two).
void WriteDds(const Image& image, std::uint32_t seed, const std::filesystem::path& path);
// Faces in the Direct3D order +X, -X, +Y, -Y, +Z, -Z, one level each; square,
// all of one size.
void WriteCubeDds(const std::array<Image, 6>& faces, std::uint32_t seed, const std::filesystem::path& path);

} // namespace assetlib
