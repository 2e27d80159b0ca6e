// DDS files: a 128-byte header (the magic "DDS " and DDS_HEADER) followed by
// the levels of each face, largest first, packed without gaps. Every size and
// count is checked against the data before anything is read or allocated.
#include <algorithm>
#include <cstring>

#include "ImageFile.hpp"
#include "PixelFormat.hpp"

namespace d3dx {

namespace {

constexpr std::size_t HEADER_BYTES = 128;

constexpr DWORD DDSD_MIPMAPCOUNT = 0x00020000;
constexpr DWORD DDPF_ALPHAPIXELS = 0x00000001;
constexpr DWORD DDPF_ALPHA = 0x00000002;
constexpr DWORD DDPF_FOURCC = 0x00000004;
constexpr DWORD DDPF_RGB = 0x00000040;
constexpr DWORD DDPF_LUMINANCE = 0x00020000;
constexpr DWORD DDSCAPS2_CUBEMAP = 0x00000200;
constexpr DWORD DDSCAPS2_CUBEMAP_ALLFACES = 0x0000FC00;
constexpr DWORD DDSCAPS2_VOLUME = 0x00200000;

DWORD ReadDword(const BYTE* data, std::size_t offset)
{
    DWORD v;
    // Copied rather than read through a cast pointer, since the file data need not be aligned for
    // a DWORD.
    std::memcpy(&v, data + offset, 4);
    return v;
}

// The fields of DDS_HEADER the reader uses, by their offsets in the file.
struct DDS_FIELDS {
    DWORD size, flags, height, width, mipMapCount;
    DWORD pfSize, pfFlags, fourCC, rgbBitCount, rMask, gMask, bMask, aMask;
    DWORD caps2;

    // Offsets count from the start of the file, magic included. The last field read ends at byte
    // 116, so the caller must have checked the length first.
    explicit DDS_FIELDS(const BYTE* d)
        : size(ReadDword(d, 4)), flags(ReadDword(d, 8)), height(ReadDword(d, 12)), width(ReadDword(d, 16)),
          mipMapCount(ReadDword(d, 28)), pfSize(ReadDword(d, 76)), pfFlags(ReadDword(d, 80)),
          fourCC(ReadDword(d, 84)), rgbBitCount(ReadDword(d, 88)), rMask(ReadDword(d, 92)), gMask(ReadDword(d, 96)),
          bMask(ReadDword(d, 100)), aMask(ReadDword(d, 104)), caps2(ReadDword(d, 112))
    {
    }
};

// The file's texel layout: a D3DFORMAT the loaders know, or masks that are
// converted to A8R8G8B8 (X8R8G8B8 without alpha) on reading.
struct DDS_LAYOUT {
    D3DFORMAT stored = D3DFMT_UNKNOWN;
    PIXEL_MASKS masks{};
    // When set, the bytes in the file and the bytes in memory differ in size, so FileLevelSize,
    // not SurfaceSize, must step through the file.
    bool convert = false;
};

bool ReadLayout(const DDS_FIELDS& h, DDS_LAYOUT& layout)
{
    if (h.pfFlags & DDPF_FOURCC) {
        // The D3DFMT_DXT values are themselves the four-character codes, so the file's code
        // compares directly. Any other code is refused.
        for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
            if (h.fourCC == static_cast<DWORD>(format)) {
                layout.stored = format;
                return true;
            }
        }
        return false;
    }
    const DWORD bits = h.rgbBitCount;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    PIXEL_MASKS& m = layout.masks;
    m.bytes = bits / 8;
    // The alpha mask counts only when a flag announces it; otherwise stray bits there would turn
    // an opaque image into one with alpha.
    m.a = (h.pfFlags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) ? h.aMask : 0;
    if (h.pfFlags & DDPF_RGB) {
        m.r = h.rMask, m.g = h.gMask, m.b = h.bMask;
    } else if (h.pfFlags & DDPF_LUMINANCE) {
        // Luminance files carry their single channel in the red mask; green and blue stay 0.
        m.r = h.rMask, m.luminance = true;
    } else if (!(h.pfFlags & DDPF_ALPHA)) {
        return false;
    }
    // Masks must name at least one bit and fit the texel: at 16 bits, a mask of 0x00FF0000 leaves
    // 0xFF after the shift and is refused. The sum is 64 bits wide because shifting a 32-bit value
    // by 32 is undefined.
    const std::uint64_t all = static_cast<std::uint64_t>(m.r) | m.g | m.b | m.a;
    if (all == 0 || (all >> bits) != 0)
        return false;
    layout.stored = FormatFromMasks(m);
    if (layout.stored == D3DFMT_UNKNOWN) {
        layout.stored = m.a ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        layout.convert = true;
    }
    return true;
}

// Bytes one level takes in the file. For a converted layout this is not the size in memory: 5 x 3
// texels of 2 bytes are 30 bytes here but 60 once they are A8R8G8B8.
std::uint64_t FileLevelSize(const DDS_LAYOUT& layout, UINT width, UINT height)
{
    if (layout.convert)
        return static_cast<std::uint64_t>(width) * height * layout.masks.bytes;
    return SurfaceSize(layout.stored, width, height);
}

// Reads a full level from src without a bounds check; ReadDdsFile has already compared the total
// size with the data.
SURFACE_BITS ReadLevel(const BYTE* src, const DDS_LAYOUT& layout, UINT width, UINT height)
{
    SURFACE_BITS level;
    level.width = width;
    level.height = height;
    level.format = layout.stored;
    level.bits.resize(SurfaceSize(layout.stored, width, height));
    if (layout.convert) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        // The second argument is the source pitch: rows in the file follow each other without
        // padding.
        DecodeMaskedRows(src, width * layout.masks.bytes, layout.masks, width, height, pixels.data());
        std::memcpy(level.bits.data(), pixels.data(), level.bits.size());
    } else {
        std::memcpy(level.bits.data(), src, level.bits.size());
    }
    return level;
}

} // namespace

HRESULT ReadDdsFile(const BYTE* data, std::size_t size, bool headerOnly, IMAGE_FILE& image)
{
    // The length test comes first, as both the magic and the header fields are read without
    // further checks.
    if (size < HEADER_BYTES || std::memcmp(data, "DDS ", 4) != 0)
        return D3DXERR_INVALIDDATA;
    const DDS_FIELDS h(data);
    if (h.size != 124 || h.pfSize != 32)
        return D3DXERR_INVALIDDATA;
    if (h.width == 0 || h.height == 0 || h.width > MAX_IMAGE_SIDE || h.height > MAX_IMAGE_SIDE)
        return D3DXERR_INVALIDDATA;
    if (h.caps2 & DDSCAPS2_VOLUME)
        return D3DXERR_INVALIDDATA;
    const bool cube = (h.caps2 & DDSCAPS2_CUBEMAP) != 0;
    // A cube map needs all six face bits and square faces, since the size sums and the read loop
    // below assume six equal chains.
    if (cube && ((h.caps2 & DDSCAPS2_CUBEMAP_ALLFACES) != DDSCAPS2_CUBEMAP_ALLFACES || h.width != h.height))
        return D3DXERR_INVALIDDATA;
    DDS_LAYOUT layout;
    if (!ReadLayout(h, layout))
        return D3DXERR_INVALIDDATA;

    // The count is used only when its flag is set, and a flagged count of 0 is taken as one level.
    UINT levels = (h.flags & DDSD_MIPMAPCOUNT) ? std::max<DWORD>(h.mipMapCount, 1) : 1;
    UINT fullChain = 1;
    // Halves the longer side down to 1: 8 x 2 gives 8, 4, 2, 1, so at most 4 levels. This limit
    // also keeps the shifts by level below 32.
    for (UINT side = std::max(h.width, h.height); side > 1; side /= 2)
        ++fullChain;
    if (levels > fullChain)
        return D3DXERR_INVALIDDATA;

    const UINT faces = cube ? 6 : 1;
    // Summed in 64 bits, with the shorter side held at 1 once it shifts to 0. Because this
    // precedes the headerOnly return, a truncated file fails even when only its information is
    // wanted.
    std::uint64_t needed = HEADER_BYTES;
    for (UINT level = 0; level < levels; ++level)
        needed += FileLevelSize(layout, std::max(h.width >> level, 1u), std::max(h.height >> level, 1u)) * faces;
    if (needed > size)
        return D3DXERR_INVALIDDATA;

    image.info.Width = h.width;
    image.info.Height = h.height;
    image.info.Depth = 1;
    image.info.MipLevels = levels;
    image.info.Format = layout.stored;
    image.info.ResourceType = cube ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE;
    image.info.ImageFileFormat = D3DXIFF_DDS;
    if (headerOnly)
        return D3D_OK;

    std::size_t offset = HEADER_BYTES;
    image.surfaces.reserve(static_cast<std::size_t>(faces) * levels);
    // Surfaces are appended face by face, so level l of face f is at f * levels + l: with 3
    // levels, level 1 of face 2 is entry 7.
    for (UINT face = 0; face < faces; ++face) {
        for (UINT level = 0; level < levels; ++level) {
            const UINT w = std::max(h.width >> level, 1u), hgt = std::max(h.height >> level, 1u);
            image.surfaces.push_back(ReadLevel(data + offset, layout, w, hgt));
            // Must advance by the same sizes that were summed into needed, or later levels would
            // be read from the wrong place.
            offset += static_cast<std::size_t>(FileLevelSize(layout, w, hgt));
        }
    }
    return D3D_OK;
}

} // namespace d3dx
