// What the loaders check in a PNG, JPEG, BMP or TGA file before stb_image
// reads it: stb_image 2.27 trusts some of the counts and sizes a file declares,
// reads bytes past the end of the data as zeros, and reserves memory for what
// the header promises before it has seen the data.
#pragma once

#include <cstddef>

#include <d3dx9.h>

namespace d3dx {

// Walks the markers as stb_image does; every Huffman table it would read is
// whole, inside its segment and inside the file, and has at most 256 codes,
// and every scan decodes only with Huffman tables read before it, in a frame
// whose components' quantization tables were read before it.
bool JpegTablesAreSound(const BYTE* data, std::size_t size);

// The file holds enough bytes for the width x height pixels its header
// declares: an uncompressed image needs its bytes, run-length and compressed
// data give at most a fixed number of pixels per byte. A PNG must also have
// every chunk before IEND inside the file.
bool PixelsAreBackedByData(D3DXIMAGE_FILEFORMAT format, const BYTE* data, std::size_t size, UINT width,
                           UINT height);

} // namespace d3dx
