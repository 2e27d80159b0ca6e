// What the device samples: one OpenGL texture object with its Direct3D
// description, the common part of 2D and cube textures.
//
// Sampling: every level the texture has in OpenGL is allocated at creation
// and GL_TEXTURE_MAX_LEVEL is the last of them, so the texture is complete
// under any filter (a mip filter on a one-level texture included). Formats
// without alpha read an alpha of 1 and missing colour channels read 1, as in
// Direct3D 9, through the storage or a swizzle fixed at creation.
//
// Orientation: level memory is top row first, as Direct3D locks it, and goes
// to OpenGL in that order, so row 0 is at t = 0 and Direct3D's texture
// coordinates (v = 0 at the top) are used unchanged.
//
// Memory: each level of a lockable texture keeps its bytes in the Direct3D
// layout; LockRect hands them out and UnlockRect sends the rows it covered to
// OpenGL (decoded when the format needs it). A level's memory is only made at
// its first lock and reads as zero until then; it is left unfilled when that
// lock is a writing one of the whole level, which overwrites it all anyway. The texture object is made with
// direct state access, so no texture unit binding changes.
#pragma once

#include <memory>
#include <vector>

#include <d3d9.h>

#include "D3dFormat.hpp"
#include "GlApi.hpp"

namespace d3d9 {

class Device;
class Surface;

// The filter and address values last given to a texture object. OpenGL keeps
// them per texture while Direct3D keeps them per sampler, so the code that
// applies sampler states compares against these and skips what is in place.
// The values are those the texture object is created with.
struct SAMPLER_GL {
    GLint minFilter = GL_NEAREST;
    GLint magFilter = GL_NEAREST;
    GLint wrapS = GL_REPEAT;
    GLint wrapT = GL_REPEAT;
    GLint wrapR = GL_REPEAT;
};

class Texture {
public:
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The texture behind a base-texture interface of this layer; null for null.
    static Texture* From(IDirect3DBaseTexture9* texture);

    GLuint GlName() const { return m_Gl; }
    // GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP.
    GLenum GlTarget() const { return m_Target; }
    // The levels the application sees (1 for a texture with D3DUSAGE_AUTOGENMIPMAP).
    UINT LevelCount() const { return m_LevelCount; }
    const FORMAT_INFO& Format() const { return m_Format; }
    DWORD Usage() const { return m_Usage; }
    D3DPOOL Pool() const { return m_Pool; }
    SAMPLER_GL& AppliedSampler() { return m_Sampler; }
    Device& TextureDevice() const { return m_Device; }
    // Expires when the texture is destroyed: a binding that keeps it never
    // reaches a freed texture.
    std::weak_ptr<Texture> Watch() const { return m_Self; }
    // The COM object this texture is.
    virtual IDirect3DBaseTexture9* Interface() = 0;

    // ---- levels, for the COM methods and the level surfaces (face 0 for 2D textures)
    UINT LevelWidth(UINT level) const;
    UINT LevelHeight(UINT level) const;
    HRESULT LevelDesc(UINT level, D3DSURFACE_DESC* desc) const;
    HRESULT LockLevel(UINT face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockLevel(UINT face, UINT level);
    HRESULT LevelSurface(UINT face, UINT level, IDirect3DSurface9** surface);
    // Rebuilds the levels below 0 from level 0 (D3DUSAGE_AUTOGENMIPMAP).
    void GenerateMipSubLevels();
    // The most detailed level sampled.
    void SetBaseLevel(UINT level);
    // UpdateTexture: the levels of a system-memory texture of the same kind and
    // format, from the one as large as this texture's level 0 on.
    HRESULT UpdateFrom(const Texture& source);

protected:
    // faces: 1 for a 2D texture, 6 for a cube; levels 0 means the full chain.
    Texture(Device& device, GLenum target, UINT faces, const FORMAT_INFO& format, UINT width, UINT height,
            UINT levels, DWORD usage, D3DPOOL pool);
    virtual ~Texture();

private:
    struct LEVEL {
        UINT width = 0;
        UINT height = 0;
        UINT pitch = 0;
        // Null until the level is first locked: all zero.
        std::unique_ptr<BYTE[]> bits;
        bool locked = false;
        RECT lockRect{};
        DWORD lockFlags = 0;
        std::unique_ptr<Surface> surface;
    };

    LEVEL* Level(UINT face, UINT level);
    const LEVEL* Level(UINT face, UINT level) const;
    bool Lockable() const;
    std::size_t LevelBytes(const LEVEL& level) const;
    // Sends rows top..bottom (pixels) of a level's memory, in bits, to OpenGL.
    void Upload(UINT face, UINT level, UINT top, UINT bottom, const BYTE* bits);

    Device& m_Device;
    GLenum m_Target;
    UINT m_Faces;
    const FORMAT_INFO& m_Format;
    DWORD m_Usage;
    D3DPOOL m_Pool;
    UINT m_LevelCount = 0;
    UINT m_GlLevels = 0;
    // DXTn held compressed by OpenGL; otherwise decoded texels go up.
    bool m_Compressed = false;
    // What uploads give OpenGL: the format's own, or its bytes as they are.
    GLenum m_UploadFormat = 0;
    GLenum m_UploadType = 0;
    GLuint m_Gl = 0;
    // Face-major: face f, level l at f × m_LevelCount + l.
    std::vector<LEVEL> m_Levels;
    SAMPLER_GL m_Sampler;
    std::shared_ptr<Texture> m_Self;
};

// Levels of a full mip chain down to 1 × 1.
UINT FullMipChain(UINT width, UINT height);

} // namespace d3d9
