/*
 * Keeps two copies of a texture in step: level memory that the application locks, and an OpenGL
 * texture object that is sampled. LockLevel hands out the memory without touching OpenGL, and
 * UnlockLevel passes the rows it covered to Upload, which sends them as they are, compressed or
 * decoded, as the constructor and the format settled. UpdateFrom fills a default-pool texture from
 * a system-memory one through the same Upload. Level memory is borrowed from the device's
 * LevelMemory store and given back in the destructor. Level surfaces are made on demand and owned
 * by the texture.
 */
#include "Texture.hpp"

#include <algorithm>
#include <atomic>

#include <SDL.h>

#include "CubeTexture.hpp"
#include "Device.hpp"
#include "Surface.hpp"
#include "Texture2D.hpp"
#include "d3d9_layer.h"

namespace {

// Read when a texture is created, so a change affects later textures and leaves existing ones in
// the form they were made with.
std::atomic<bool> g_DecodeCompressed{false};

} // namespace

void D3D9Layer_DecodeCompressedTextures(BOOL decode)
{
    g_DecodeCompressed = decode != FALSE;
}

namespace d3d9 {
namespace {

GLint SwizzleSource(char channel)
{
    // The default case serves '1', the channel that reads as full.
    switch (channel) {
    case 'R': return GL_RED;
    case 'G': return GL_GREEN;
    case 'B': return GL_BLUE;
    case 'A': return GL_ALPHA;
    case '0': return GL_ZERO;
    default: return GL_ONE;
    }
}

bool HoldCompressed(const FORMAT_INFO& format)
{
    // Compressed storage needs a compressed format, no request to decode, and a driver with the
    // S3TC extension. If one of these fails, the texture is stored as decoded texels.
    return IsCompressed(format) && !g_DecodeCompressed && SDL_GL_ExtensionSupported("GL_EXT_texture_compression_s3tc");
}

UINT RoundUp(UINT value, UINT step)
{
    // Rounds up to a multiple of step: 5 with step 4 gives 8, and 8 stays 8.
    return (value + step - 1) / step * step;
}

} // namespace

UINT FullMipChain(UINT width, UINT height)
{
    UINT levels = 1;
    // The larger side decides, halved with rounding down: 256 × 64 gives 9 levels, and 5 × 3 gives
    // 3 (5, 2, 1).
    for (UINT size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

Texture* Texture::From(IDirect3DBaseTexture9* texture)
{
    if (!texture)
        return nullptr;
    switch (texture->GetType()) {
    // Two casts are needed: the first goes down to the interface that GetType reports, the second
    // to the layer's class, from which the Texture base is reached with the right pointer
    // adjustment. Other resource types give null.
    case D3DRTYPE_TEXTURE: return static_cast<Texture2D*>(static_cast<IDirect3DTexture9*>(texture));
    case D3DRTYPE_CUBETEXTURE: return static_cast<CubeTexture*>(static_cast<IDirect3DCubeTexture9*>(texture));
    default: return nullptr;
    }
}

Texture::Texture(Device& device, GLenum target, UINT faces, const FORMAT_INFO& format, UINT width, UINT height,
                 UINT levels, DWORD usage, D3DPOOL pool)
    : m_Device(device), m_Target(target), m_Faces(faces), m_Format(format), m_Usage(usage), m_Pool(pool),
      m_Self(this, [](Texture*) {})
{
    // OpenGL and the application may see different level counts. A 256 × 64 texture with automatic
    // mipmaps has m_GlLevels 9 but m_LevelCount 1; without them, asking for 3 levels makes both 3.
    const bool autoGen = (usage & D3DUSAGE_AUTOGENMIPMAP) != 0;
    m_GlLevels = levels == 0 || autoGen ? FullMipChain(width, height) : levels;
    m_LevelCount = autoGen ? 1 : m_GlLevels;
    m_Compressed = HoldCompressed(format);
    // DXTn the driver cannot hold is decoded on upload into 8-bit RGBA.
    GLenum internal = IsCompressed(format) && !m_Compressed ? GL_RGBA8 : format.internalFormat;
    m_UploadFormat = format.glFormat;
    m_UploadType = format.glType;
    const char* swizzleSources = format.swizzle;
    // Drivers keep 8-bit RGBA in R, G, B, A byte order and turn every B, G, R,
    // A upload around texel by texel. A texture object is only uploaded to and
    // sampled, never rendered to or read back, so its bytes go up as they are
    // and the swizzle puts the channels right when sampling.
    if (format.glFormat == GL_BGRA && format.glType == GL_UNSIGNED_INT_8_8_8_8_REV && !format.swizzle) {
        internal = GL_RGBA8;
        m_UploadFormat = GL_RGBA;
        m_UploadType = GL_UNSIGNED_BYTE;
        // Bytes B = 10, G = 20, R = 30, A = 40 land in OpenGL's R, G, B, A in that order. "BGRA"
        // then samples red from the blue channel (30) and blue from the red one (10). "BGR1" does
        // the same but fixes alpha at 1.
        swizzleSources = format.internalFormat == GL_RGBA8 ? "BGRA" : "BGR1";
    }
    device.MakeCurrent();
    g_Gl.CreateTextures(target, 1, &m_Gl);
    // Allocates all levels at once, and for a cube all six faces. The storage is immutable, so
    // later changes go through sub-image uploads.
    g_Gl.TextureStorage2D(m_Gl, static_cast<GLsizei>(m_GlLevels), internal, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    g_Gl.TextureParameteri(m_Gl, GL_TEXTURE_BASE_LEVEL, 0);
    g_Gl.TextureParameteri(m_Gl, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_GlLevels - 1));
    g_Gl.TextureParameteri(m_Gl, GL_TEXTURE_MIN_FILTER, m_Sampler.minFilter);
    g_Gl.TextureParameteri(m_Gl, GL_TEXTURE_MAG_FILTER, m_Sampler.magFilter);
    if (swizzleSources) {
        const GLint swizzle[4] = {SwizzleSource(swizzleSources[0]), SwizzleSource(swizzleSources[1]),
                                  SwizzleSource(swizzleSources[2]), SwizzleSource(swizzleSources[3])};
        g_Gl.TextureParameteriv(m_Gl, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    // Only levels the application sees get an entry. Generated mip levels exist in OpenGL alone.
    m_Levels.resize(static_cast<std::size_t>(faces) * m_LevelCount);
    for (UINT face = 0; face < faces; ++face)
        for (UINT level = 0; level < m_LevelCount; ++level) {
            LEVEL& l = *Level(face, level);
            // Sides halve separately and stop at 1: level 3 of a 20 × 6 texture is 2 × 1.
            l.width = std::max(1u, width >> level);
            l.height = std::max(1u, height >> level);
            l.pitch = RowPitch(format, l.width);
        }
}

Texture::~Texture()
{
    // m_Self has a deleter that does nothing, so this frees no memory. It makes the weak pointers
    // from Watch expire before the levels and the OpenGL object go.
    m_Self.reset();
    for (LEVEL& level : m_Levels)
        m_Device.LevelMemory().Give(std::move(level.bits), LevelBytes(level));
    m_Levels.clear();
    m_Device.MakeCurrent();
    g_Gl.DeleteTextures(1, &m_Gl);
}

const Texture::LEVEL* Texture::Level(UINT face, UINT level) const
{
    // Out-of-range indices give null, which the lock, unlock and surface calls turn into
    // D3DERR_INVALIDCALL.
    if (face >= m_Faces || level >= m_LevelCount)
        return nullptr;
    return &m_Levels[static_cast<std::size_t>(face) * m_LevelCount + level];
}

Texture::LEVEL* Texture::Level(UINT face, UINT level)
{
    return const_cast<LEVEL*>(static_cast<const Texture&>(*this).Level(face, level));
}

// As in Direct3D: a default-pool texture is lockable only when dynamic, and
// depth textures never.
bool Texture::Lockable() const
{
    return !m_Format.depth && (m_Pool != D3DPOOL_DEFAULT || (m_Usage & D3DUSAGE_DYNAMIC));
}

std::size_t Texture::LevelBytes(const LEVEL& level) const
{
    // The pitch spans one row of blocks, so for compressed formats the height has to be counted in
    // block rows, not pixels.
    return static_cast<std::size_t>(level.pitch) * RowCount(m_Format, level.height);
}

UINT Texture::LevelWidth(UINT level) const
{
    // Derived from level 0 of the first face, so the caller must keep level in range when it means
    // an existing one.
    return std::max(1u, m_Levels.front().width >> level);
}

UINT Texture::LevelHeight(UINT level) const
{
    return std::max(1u, m_Levels.front().height >> level);
}

HRESULT Texture::LevelDesc(UINT level, D3DSURFACE_DESC* desc) const
{
    if (!desc || level >= m_LevelCount)
        return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{m_Format.format,     D3DRTYPE_SURFACE,  m_Usage,           m_Pool,
                            D3DMULTISAMPLE_NONE, 0,                 LevelWidth(level), LevelHeight(level)};
    return D3D_OK;
}

HRESULT Texture::LockLevel(UINT face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    LEVEL* l = Level(face, level);
    // Each level of each face has its own lock: a second lock of the same one fails, while others
    // may be locked at the same time.
    if (!l || !locked || l->locked || !Lockable())
        return D3DERR_INVALIDCALL;
    const RECT whole{0, 0, static_cast<LONG>(l->width), static_cast<LONG>(l->height)};
    const RECT r = rect ? *rect : whole;
    if (!IsInside(r, l->width, l->height) || !IsBlockAligned(m_Format, r, l->width, l->height))
        return D3DERR_INVALIDCALL;
    if (!l->bits) {
        const std::size_t bytes = LevelBytes(*l);
        l->bits = m_Device.LevelMemory().Take(bytes);
        if (!l->bits)
            return E_OUTOFMEMORY;
        // Memory from the store isn't taken to be zero. It is cleared unless the lock covers the
        // whole level for writing, so that bytes the application doesn't write still read as zero
        // and go up as zero.
        const bool all = r.left == 0 && r.top == 0 && r.right == whole.right && r.bottom == whole.bottom;
        if (!all || (flags & D3DLOCK_READONLY))
            std::fill_n(l->bits.get(), bytes, BYTE{0});
    }
    locked->Pitch = static_cast<INT>(l->pitch);
    // bytesPerPixel counts a whole block here. With 4 × 4 blocks of 16 bytes and a pitch of 64, a
    // rectangle at left 8, top 4 starts at 1 × 64 + 2 × 16 = byte 96.
    locked->pBits = l->bits.get() + static_cast<std::size_t>(r.top) / m_Format.blockHeight * l->pitch +
                    static_cast<std::size_t>(r.left) / m_Format.blockWidth * m_Format.bytesPerPixel;
    l->locked = true;
    // Kept for UnlockLevel, which gets no rectangle of its own and needs the flags to tell a
    // read-only lock.
    l->lockRect = r;
    l->lockFlags = flags;
    return D3D_OK;
}

HRESULT Texture::UnlockLevel(UINT face, UINT level)
{
    LEVEL* l = Level(face, level);
    if (!l || !l->locked)
        return D3DERR_INVALIDCALL;
    l->locked = false;
    if (l->lockFlags & D3DLOCK_READONLY)
        return D3D_OK;
    // Upload takes the start of the level's memory, not of the rectangle, and sends the rows at
    // full width, so only top and bottom are passed.
    Upload(face, level, static_cast<UINT>(l->lockRect.top), static_cast<UINT>(l->lockRect.bottom), l->bits.get());
    if (level == 0 && (m_Usage & D3DUSAGE_AUTOGENMIPMAP))
        GenerateMipSubLevels();
    return D3D_OK;
}

void Texture::Upload(UINT face, UINT level, UINT top, UINT bottom, const BYTE* bits)
{
    const LEVEL& l = *Level(face, level);
    const UINT bh = m_Format.blockHeight;
    // Widens the range to whole blocks, but not past the level's edge. With blocks 4 high and a
    // level 10 high, rows 5 to 9 (bottom = 10) become y0 = 4 and y1 = min(10, 12) = 10: 6 rows,
    // read from the second block row on.
    const UINT y0 = top / bh * bh;
    const UINT y1 = std::min(l.height, RoundUp(bottom, bh));
    const GLsizei width = static_cast<GLsizei>(l.width);
    const GLsizei rows = static_cast<GLsizei>(y1 - y0);
    const BYTE* src = bits + static_cast<std::size_t>(y0 / bh) * l.pitch;
    const GLint glLevel = static_cast<GLint>(level);
    const bool cube = m_Target == GL_TEXTURE_CUBE_MAP;
    m_Device.MakeCurrent();
    g_Gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (m_Compressed) {
        const GLsizei size = static_cast<GLsizei>(RowCount(m_Format, y1 - y0) * l.pitch);
        // Direct state access treats a cube map as a stack of six layers, so the face goes in as
        // the z offset with a depth of 1.
        if (cube)
            g_Gl.CompressedTextureSubImage3D(m_Gl, glLevel, 0, static_cast<GLint>(y0), static_cast<GLint>(face), width,
                                             rows, 1, m_Format.internalFormat, size, src);
        else
            g_Gl.CompressedTextureSubImage2D(m_Gl, glLevel, 0, static_cast<GLint>(y0), width, rows,
                                             m_Format.internalFormat, size, src);
        return;
    }
    std::vector<BYTE> decoded;
    if (m_Format.decode != TEXEL_DECODE::None) {
        // Decoded texels take 4 bytes each with no padding, which still meets the unpack alignment
        // of 4. The vector must outlive the upload below, since src points into it.
        decoded.resize(static_cast<std::size_t>(width) * rows * 4);
        DecodeTexels(m_Format.decode, src, l.pitch, l.width, y1 - y0, decoded.data());
        src = decoded.data();
    }
    if (cube)
        g_Gl.TextureSubImage3D(m_Gl, glLevel, 0, static_cast<GLint>(y0), static_cast<GLint>(face), width, rows, 1,
                               m_UploadFormat, m_UploadType, src);
    else
        g_Gl.TextureSubImage2D(m_Gl, glLevel, 0, static_cast<GLint>(y0), width, rows, m_UploadFormat, m_UploadType,
                               src);
}

void Texture::GenerateMipSubLevels()
{
    // With a single level there is nothing below level 0 to build.
    if (m_GlLevels < 2)
        return;
    m_Device.MakeCurrent();
    g_Gl.GenerateTextureMipmap(m_Gl);
}

HRESULT Texture::UpdateFrom(const Texture& source)
{
    if (source.m_Pool != D3DPOOL_SYSTEMMEM || m_Pool != D3DPOOL_DEFAULT || source.m_Target != m_Target ||
        source.m_Format.format != m_Format.format)
        return D3DERR_INVALIDCALL;
    UINT skip = 0;
    // Finds the source level that matches this texture's level 0. A 256 × 256 source with 9 levels
    // updating a 64 × 64 texture with 7 skips 2, and the 7 left are just enough.
    while (skip < source.m_LevelCount &&
           (source.LevelWidth(skip) != LevelWidth(0) || source.LevelHeight(skip) != LevelHeight(0)))
        ++skip;
    if (skip == source.m_LevelCount || source.m_LevelCount - skip < m_LevelCount)
        return D3DERR_INVALIDCALL;
    for (UINT face = 0; face < m_Faces; ++face)
        for (UINT level = 0; level < m_LevelCount; ++level) {
            const LEVEL& from = *source.Level(face, skip + level);
            if (from.locked)
                return D3DERR_INVALIDCALL;
            LEVEL& to = *Level(face, level);
            const std::size_t bytes = LevelBytes(to);
            std::vector<BYTE> zero;
            // A source level that was never locked has no memory but counts as all zero, so zeros
            // are sent in its place.
            if (!from.bits)
                zero.resize(bytes);
            const BYTE* bits = from.bits ? from.bits.get() : zero.data();
            // A lockable destination needs the new bytes in its own memory too, or a later lock
            // would show the old contents and its unlock would send them back to OpenGL.
            if (Lockable()) {
                if (!to.bits)
                    to.bits = m_Device.LevelMemory().Take(bytes);
                if (!to.bits)
                    return E_OUTOFMEMORY;
                std::copy_n(bits, bytes, to.bits.get());
            }
            Upload(face, level, 0, to.height, bits);
        }
    if (m_Usage & D3DUSAGE_AUTOGENMIPMAP)
        GenerateMipSubLevels();
    return D3D_OK;
}

void Texture::SetBaseLevel(UINT level)
{
    m_Device.MakeCurrent();
    g_Gl.TextureParameteri(m_Gl, GL_TEXTURE_BASE_LEVEL, static_cast<GLint>(level));
}

HRESULT Texture::LevelSurface(UINT face, UINT level, IDirect3DSurface9** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    LEVEL* l = Level(face, level);
    if (!l)
        return D3DERR_INVALIDCALL;
    // Made at the first request and kept, so later calls return the same object. The AddRef that
    // follows counts on the texture, as the level surface has no count of its own in use.
    if (!l->surface)
        l->surface = std::make_unique<Surface>(*this, face, level);
    l->surface->AddRef();
    *surface = l->surface.get();
    return D3D_OK;
}

} // namespace d3d9
