/*
 * Gives one surface class three sorts of storage of its own, plus a view of a texture level.
 * Memory surfaces keep their pixels in m_Bits. Texture surfaces use m_Bits as a staging copy, read
 * back from OpenGL at lock and sent again at unlock. A renderbuffer can be neither locked nor
 * filled here, and a texture level hands its locks and reference counts to its texture. A fill of
 * a default-pool memory surface leaves a fence in m_Fence, which the next lock has to get past.
 * Paths that call OpenGL first make the device's context current or go through AttachForCopy,
 * paired with RestoreAfterCopy.
 */
#include "Surface.hpp"

#include <cstring>

#include "Device.hpp"
#include "RenderStateFunctions.hpp"
#include "Texture.hpp"

namespace d3d9 {

Surface::Surface(Device& device, Storage storage, const FORMAT_INFO& format, UINT width, UINT height, D3DPOOL pool,
                 DWORD usage, bool lockable, Ownership ownership)
    : ResourceObject(device, pool == D3DPOOL_DEFAULT, ownership), m_Storage(storage), m_Format(format),
      m_Width(width), m_Height(height), m_Pool(pool), m_Usage(usage), m_Lockable(lockable)
{
    // Memory surfaces start zeroed and return before any OpenGL call, so m_Gl stays 0 for them.
    if (storage == Storage::Memory) {
        m_Pitch = RowPitch(format, width);
        m_Bits.assign(static_cast<std::size_t>(m_Pitch) * RowCount(format, height), 0);
        return;
    }
    device.MakeCurrent();
    if (storage == Storage::Texture) {
        g_Gl.GenTextures(1, &m_Gl);
        g_Gl.BindTexture(GL_TEXTURE_2D, m_Gl);
        g_Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g_Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // With one level allocated, the maximum level must be 0, or OpenGL would count the missing
        // mip levels against the texture's completeness.
        g_Gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        g_Gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.internalFormat), static_cast<GLsizei>(width),
                        static_cast<GLsizei>(height), 0, format.glFormat, format.glType, nullptr);
        g_Gl.BindTexture(GL_TEXTURE_2D, 0);
    } else {
        g_Gl.GenRenderbuffers(1, &m_Gl);
        g_Gl.BindRenderbuffer(GL_RENDERBUFFER, m_Gl);
        g_Gl.RenderbufferStorage(GL_RENDERBUFFER, format.internalFormat, static_cast<GLsizei>(width),
                                 static_cast<GLsizei>(height));
        g_Gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    }
}

// The texture holds the level's surface; it is not the application's, and
// neither the device nor a Reset counts it.
Surface::Surface(Texture& container, UINT face, UINT level)
    : ResourceObject(container.TextureDevice(), false, Ownership::Device), m_Storage(Storage::TextureLevel),
      m_Format(container.Format()), m_Width(container.LevelWidth(level)), m_Height(container.LevelHeight(level)),
      m_Pool(container.Pool()), m_Usage(container.Usage()), m_Lockable(true), m_Gl(container.GlName()),
      m_Container(&container), m_Face(face), m_Level(level)
{
}

Surface::~Surface()
{
    // A texture level's m_Gl is its texture's name, so deleting it here would take the texture's
    // storage away. A memory surface has something in OpenGL to free only while a fence is
    // pending.
    if ((m_Storage == Storage::Memory && !m_Fence) || m_Storage == Storage::TextureLevel)
        return;
    OwnerDevice().MakeCurrent();
    if (m_Fence)
        g_Gl.DeleteSync(m_Fence);
    if (m_Storage == Storage::Texture)
        g_Gl.DeleteTextures(1, &m_Gl);
    else if (m_Storage == Storage::Renderbuffer)
        g_Gl.DeleteRenderbuffers(1, &m_Gl);
}

ULONG Surface::AddRef()
{
    // Counting on the texture means that a reference to a level keeps the whole texture alive,
    // including this object, which the texture owns.
    return m_Container ? m_Container->Interface()->AddRef() : ResourceObject::AddRef();
}

ULONG Surface::Release()
{
    return m_Container ? m_Container->Interface()->Release() : ResourceObject::Release();
}

D3DRESOURCETYPE Surface::GetType()
{
    return D3DRTYPE_SURFACE;
}

HRESULT Surface::GetContainer(REFIID riid, void** ppContainer)
{
    if (!ppContainer)
        return D3DERR_INVALIDCALL;
    if (m_Container)
        return m_Container->Interface()->QueryInterface(riid, ppContainer);
    // A surface outside a texture has the device as its container.
    return OwnerDevice().QueryInterface(riid, ppContainer);
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* pDesc)
{
    if (!pDesc)
        return D3DERR_INVALIDCALL;
    pDesc->Format = m_Format.format;
    pDesc->Type = D3DRTYPE_SURFACE;
    pDesc->Usage = m_Usage;
    pDesc->Pool = m_Pool;
    pDesc->MultiSampleType = D3DMULTISAMPLE_NONE;
    pDesc->MultiSampleQuality = 0;
    pDesc->Width = m_Width;
    pDesc->Height = m_Height;
    return D3D_OK;
}

bool Surface::WaitForFill(bool wait)
{
    // No fence means no fill is pending. The flush bit sends the fence to the GPU, since waiting
    // on one still queued might never end. With wait false the timeout is 0, so this only polls.
    if (!m_Fence)
        return true;
    OwnerDevice().MakeCurrent();
    const GLenum result = g_Gl.ClientWaitSync(m_Fence, GL_SYNC_FLUSH_COMMANDS_BIT, wait ? GL_TIMEOUT_IGNORED : 0);
    if (result == GL_TIMEOUT_EXPIRED)
        return false;
    // The fence is kept on a timeout, so that a later lock can test it again, and dropped here
    // once the wait is over.
    g_Gl.DeleteSync(m_Fence);
    m_Fence = nullptr;
    return true;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect, DWORD Flags)
{
    if (m_Container)
        return m_Container->LockLevel(m_Face, m_Level, pLockedRect, pRect, Flags);
    // One lock at a time: a second LockRect fails until UnlockRect. For block formats the
    // rectangle must also pass the block alignment test.
    if (!pLockedRect || m_Locked ||
        (pRect && (!IsInside(*pRect, m_Width, m_Height) || !IsBlockAligned(m_Format, *pRect, m_Width, m_Height))))
        return D3DERR_INVALIDCALL;
    if (m_Storage == Storage::Renderbuffer || (m_Storage == Storage::Texture && !m_Lockable))
        return D3DERR_INVALIDCALL;
    if (!WaitForFill(!(Flags & D3DLOCK_DONOTWAIT)))
        return D3DERR_WASSTILLDRAWING;
    // The whole picture is read even for a small rectangle, because UnlockRect sends all of m_Bits
    // back and the pixels outside the rectangle must survive that.
    if (m_Storage == Storage::Texture) {
        m_Pitch = RowPitch(m_Format, m_Width);
        m_Bits.resize(static_cast<std::size_t>(m_Pitch) * m_Height);
        ReadInto(m_Bits.data(), m_Pitch);
    }
    const UINT x = pRect ? static_cast<UINT>(pRect->left) : 0;
    const UINT y = pRect ? static_cast<UINT>(pRect->top) : 0;
    pLockedRect->Pitch = static_cast<INT>(m_Pitch);
    // Steps whole blocks down and across. With 1 × 1 blocks, 4 bytes per pixel and a pitch of 256,
    // a rectangle starting at (3, 2) begins at byte 2 × 256 + 3 × 4 = 524.
    pLockedRect->pBits = m_Bits.data() + static_cast<std::size_t>(y / m_Format.blockHeight) * m_Pitch +
                         static_cast<std::size_t>(x / m_Format.blockWidth) * m_Format.bytesPerPixel;
    m_Locked = true;
    m_LockFlags = Flags;
    return D3D_OK;
}

HRESULT Surface::UnlockRect()
{
    if (m_Container)
        return m_Container->UnlockLevel(m_Face, m_Level);
    if (!m_Locked)
        return D3DERR_INVALIDCALL;
    m_Locked = false;
    // A read-only lock sends nothing back. Otherwise a flipped copy goes up, as OpenGL takes the
    // bottom row first.
    if (m_Storage == Storage::Texture && !(m_LockFlags & D3DLOCK_READONLY)) {
        OwnerDevice().MakeCurrent();
        std::vector<BYTE> upright = m_Bits;
        FlipRows(upright.data(), m_Pitch, m_Height);
        g_Gl.BindTexture(GL_TEXTURE_2D, m_Gl);
        g_Gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        g_Gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(m_Width), static_cast<GLsizei>(m_Height),
                           m_Format.glFormat, m_Format.glType, upright.data());
        g_Gl.BindTexture(GL_TEXTURE_2D, 0);
    }
    return D3D_OK;
}

HRESULT Surface::GetDC(HDC*)
{
    return D3DERR_INVALIDCALL;
}

HRESULT Surface::ReleaseDC(HDC)
{
    return D3DERR_INVALIDCALL;
}

HRESULT Surface::Fill(const RECT* rect, D3DCOLOR color)
{
    const RECT whole{0, 0, static_cast<LONG>(m_Width), static_cast<LONG>(m_Height)};
    const RECT r = rect ? *rect : whole;
    if (!IsInside(r, m_Width, m_Height) || m_Locked || m_Storage == Storage::Renderbuffer ||
        m_Storage == Storage::TextureLevel)
        return D3DERR_INVALIDCALL;
    DWORD pixel = 0;
    // PackColor also decides whether the format can be filled at all, so its result matters for
    // texture storage too, although the clear below doesn't use the packed pixel.
    if (!PackColor(m_Format.format, color, pixel))
        return D3DERR_INVALIDCALL;
    Device& device = OwnerDevice();
    if (m_Storage == Storage::Memory) {
        for (LONG y = r.top; y < r.bottom; ++y) {
            BYTE* row = m_Bits.data() + static_cast<std::size_t>(y) * m_Pitch;
            for (LONG x = r.left; x < r.right; ++x)
                std::memcpy(row + static_cast<std::size_t>(x) * m_Format.bytesPerPixel, &pixel,
                            m_Format.bytesPerPixel);
        }
        if (m_Pool == D3DPOOL_DEFAULT) {
            // The fill stands in line behind the GPU's work, as it would on Windows.
            device.MakeCurrent();
            // One fence is enough: the new one comes after all that the old one stood for, so
            // waiting for it covers both.
            if (m_Fence)
                g_Gl.DeleteSync(m_Fence);
            m_Fence = g_Gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        }
        return D3D_OK;
    }
    device.AttachForCopy(*this);
    g_Gl.Enable(GL_SCISSOR_TEST);
    // Scissor boxes count from the bottom. On a surface 100 high, rows 10 to 30 from the top give
    // y = 100 - 30 = 70 and a height of 20.
    g_Gl.Scissor(r.left, static_cast<GLint>(m_Height) - r.bottom, r.right - r.left, r.bottom - r.top);
    // A clear obeys the colour mask as well as the scissor box, so a mask left by earlier drawing
    // would hold back channels.
    g_Gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLfloat rgba[4];
    ColorOf(color, rgba);
    g_Gl.ClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    g_Gl.Clear(GL_COLOR_BUFFER_BIT);
    device.RestoreAfterCopy();
    return D3D_OK;
}

void Surface::ReadInto(BYTE* bits, UINT pitch) const
{
    Device& device = OwnerDevice();
    const GLuint framebuffer = device.AttachForCopy(*this);
    g_Gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    g_Gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows are 4-byte aligned in memory as in OpenGL's default packing, so the
    // whole picture comes in one read and is then turned top side up.
    g_Gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // ReadPixels isn't told the pitch: it pads each row to 4 bytes by itself. The caller's pitch
    // must equal that row size, or FlipRows would swap the wrong bytes.
    g_Gl.ReadPixels(0, 0, static_cast<GLsizei>(m_Width), static_cast<GLsizei>(m_Height), m_Format.glFormat,
                    m_Format.glType, bits);
    FlipRows(bits, pitch, m_Height);
    device.RestoreAfterCopy();
}

void Surface::CopyFrom(const Surface& renderTarget)
{
    // Nothing is resized or compared here. ReadInto writes as many rows as the source has, so
    // m_Bits must already be of that size.
    renderTarget.ReadInto(m_Bits.data(), m_Pitch);
}

void FlipRows(BYTE* bits, UINT pitch, UINT height)
{
    std::vector<BYTE> row(pitch);
    // Swaps from both ends inwards. For 5 rows it swaps 0 with 4 and 1 with 3 and leaves row 2
    // alone; for 0 or 1 rows it does nothing.
    for (UINT top = 0, bottom = height ? height - 1 : 0; top < bottom; ++top, --bottom) {
        BYTE* a = bits + static_cast<std::size_t>(top) * pitch;
        BYTE* b = bits + static_cast<std::size_t>(bottom) * pitch;
        std::memcpy(row.data(), a, pitch);
        std::memcpy(a, b, pitch);
        std::memcpy(b, row.data(), pitch);
    }
}

} // namespace d3d9
