// Textures, cube textures, their level surfaces, render targets and
// depth-stencil surfaces: Direct3D's creation rules, level chains, locks in
// each format's layout, and what a Reset keeps.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "ConformanceFixture.hpp"

#include <GL/gl.h>

namespace {

class TextureTest : public DeviceFixture {
protected:
    // OpenGL's error flag after the layer's calls: an upload in a wrong
    // format or type leaves one.
    static GLenum GlError()
    {
        // glGetError clears the error it returns, so each check covers just the calls since the
        // one before.
        return reinterpret_cast<GLenum (*)()>(SDL_GL_GetProcAddress("glGetError"))();
    }

    // The base set-up comes first because OpenGL can only be asked once a context exists. Errors
    // left from creating the device are then drained, so a test does not answer for them.
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // More than one error flag can be pending, and one call returns one of them, hence the
        // loop.
        while (GlError() != GL_NO_ERROR) {
        }
    }
};

// Walks a table of creation arguments, each with the result it must give. Accepted textures are
// released at once, so no row depends on another.
TEST_F(TextureTest, CreationFollowsDirect3DsRules)
{
    struct CASE {
        const char* what;
        UINT width, height, levels;
        DWORD usage;
        D3DFORMAT format;
        D3DPOOL pool;
        HRESULT result;
    };
    // Zero levels asks for the full chain. An 8 × 8 texture has four levels (8, 4, 2, 1), so five
    // are too many. The named pools run from 0 to 3, so 4 is the first value past them; 0x80000000
    // is negative as a signed number and would slip under a signed upper-bound check.
    const CASE cases[] = {
        {"managed full chain", 64, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3D_OK},
        {"one level in the default pool", 30, 10, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3D_OK},
        {"dynamic in the default pool", 16, 16, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3D_OK},
        {"render target texture", 32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3D_OK},
        {"depth-stencil texture", 32, 32, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24S8, D3DPOOL_DEFAULT, D3D_OK},
        {"system memory", 8, 8, 0, 0, D3DFMT_DXT5, D3DPOOL_SYSTEMMEM, D3D_OK},
        {"scratch", 8, 8, 1, 0, D3DFMT_L8, D3DPOOL_SCRATCH, D3D_OK},
        {"zero width", 0, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"more levels than the chain", 8, 8, 5, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"larger than the device", 16384, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"managed render target", 8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
         D3DERR_INVALIDCALL},
        {"managed dynamic", 8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"render target in a format that is none", 8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_DXT1, D3DPOOL_DEFAULT,
         D3DERR_INVALIDCALL},
        {"depth format without the usage", 8, 8, 1, 0, D3DFMT_D16, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL},
        {"depth usage with a colour format", 8, 8, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
         D3DERR_INVALIDCALL},
        {"automatic mip-maps with two levels", 8, 8, 2, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
         D3DERR_INVALIDCALL},
        {"unknown format", 8, 8, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"index format", 8, 8, 1, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"palette format", 8, 8, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"pool past the named ones", 8, 8, 1, 0, D3DFMT_A8R8G8B8, static_cast<D3DPOOL>(4), D3DERR_INVALIDCALL},
        {"pool with the top bit set", 8, 8, 1, 0, D3DFMT_A8R8G8B8, static_cast<D3DPOOL>(0x80000000u),
         D3DERR_INVALIDCALL},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // A non-null marker, never dereferenced: a refused call must overwrite it with null, which
        // a pointer that started as null could not show.
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
        EXPECT_EQ(m_Device->CreateTexture(c.width, c.height, c.levels, c.usage, c.format, c.pool, &texture, nullptr),
                  c.result);
        if (c.result == D3D_OK) {
            ASSERT_NE(texture, nullptr);
            texture->Release();
        } else {
            EXPECT_EQ(texture, nullptr);
        }
    }
    // Read once after the whole table, so an error raised by any row, accepted or refused, shows
    // here.
    EXPECT_EQ(GlError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(m_Device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr, nullptr),
              D3DERR_INVALIDCALL);
}

// The longer side sets the length of the chain: 64 halves six times to reach 1, which makes seven
// levels. The height reaches 1 at level 4 (16 >> 4) and stays there instead of falling to 0.
TEST_F(TextureTest, LevelsHalveDownToOneTexel)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(64, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 7u);
    const UINT widths[] = {64, 32, 16, 8, 4, 2, 1};
    const UINT heights[] = {16, 8, 4, 2, 1, 1, 1};
    for (UINT level = 0; level < 7; ++level) {
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, widths[level]);
        EXPECT_EQ(desc.Height, heights[level]);
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        EXPECT_EQ(desc.Type, D3DRTYPE_SURFACE);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    }
    D3DSURFACE_DESC desc{};
    // Levels count from 0, so 7 is one past the last.
    EXPECT_EQ(texture->GetLevelDesc(7, &desc), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->GetType(), D3DRTYPE_TEXTURE);
    texture->Release();

    // One level; and automatic mip-maps, whose sub-levels the application never sees.
    ASSERT_EQ(m_Device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    texture->Release();
    // Zero levels would normally give a chain of seven here; with automatic mip-maps the count
    // reported is 1.
    ASSERT_EQ(m_Device->CreateTexture(64, 64, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                      nullptr),
              D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    EXPECT_EQ(texture->GetAutoGenFilterType(), D3DTEXF_LINEAR);
    D3DLOCKED_RECT locked;
    // Level 0 remains lockable on such a texture, and making the sub-levels afterwards must not
    // raise an OpenGL error.
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    texture->GenerateMipSubLevels();
    EXPECT_EQ(GlError(), static_cast<GLenum>(GL_NO_ERROR));
    texture->Release();
}

// Every format a definition can name: created, locked in its layout, written,
// sent to OpenGL without an error, and locked again with the bytes in place.
TEST_F(TextureTest, EveryNameableFormatLocksAndUploads)
{
    // Sizes are of memory, not of texels. For DXT formats a memory row is a row of blocks, so 8 ×
    // 8 texels are two rows of two blocks: 2 × 8 = 16 bytes a row for DXT1 and 2 × 16 = 32 for the
    // others.
    struct CASE {
        D3DFORMAT format;
        UINT rowBytes; // of an 8-texel-wide level
        UINT rows;     // of an 8-texel-high level
    };
    const CASE cases[] = {
        {D3DFMT_R8G8B8, 24, 8},       {D3DFMT_A8R8G8B8, 32, 8},   {D3DFMT_X8R8G8B8, 32, 8},
        {D3DFMT_R5G6B5, 16, 8},       {D3DFMT_X1R5G5B5, 16, 8},   {D3DFMT_A1R5G5B5, 16, 8},
        {D3DFMT_A4R4G4B4, 16, 8},     {D3DFMT_R3G3B2, 8, 8},      {D3DFMT_A8, 8, 8},
        {D3DFMT_A8R3G3B2, 16, 8},     {D3DFMT_X4R4G4B4, 16, 8},   {D3DFMT_A2B10G10R10, 32, 8},
        {D3DFMT_A8B8G8R8, 32, 8},     {D3DFMT_X8B8G8R8, 32, 8},   {D3DFMT_G16R16, 32, 8},
        {D3DFMT_A2R10G10B10, 32, 8},  {D3DFMT_A16B16G16R16, 64, 8}, {D3DFMT_L8, 8, 8},
        {D3DFMT_A8L8, 16, 8},         {D3DFMT_A4L4, 8, 8},        {D3DFMT_V8U8, 16, 8},
        {D3DFMT_L6V5U5, 16, 8},       {D3DFMT_X8L8V8U8, 32, 8},   {D3DFMT_Q8W8V8U8, 32, 8},
        {D3DFMT_V16U16, 32, 8},       {D3DFMT_A2W10V10U10, 32, 8}, {D3DFMT_L16, 16, 8},
        {D3DFMT_Q16W16V16U16, 64, 8}, {D3DFMT_R16F, 16, 8},       {D3DFMT_G16R16F, 32, 8},
        {D3DFMT_A16B16G16R16F, 64, 8}, {D3DFMT_R32F, 32, 8},      {D3DFMT_G32R32F, 64, 8},
        {D3DFMT_A32B32G32R32F, 128, 8}, {D3DFMT_CxV8U8, 16, 8},   {D3DFMT_DXT1, 16, 2},
        {D3DFMT_DXT2, 32, 2},         {D3DFMT_DXT3, 32, 2},       {D3DFMT_DXT4, 32, 2},
        {D3DFMT_DXT5, 32, 2},         {D3DFMT_YUY2, 16, 8},       {D3DFMT_UYVY, 16, 8},
        {D3DFMT_R8G8_B8G8, 16, 8},    {D3DFMT_G8R8_G8B8, 16, 8},
    };
    // The whole table runs twice, with the decoding switch off and on. It is set before the
    // textures are created, so each pass builds its own.
    for (BOOL decode : {FALSE, TRUE}) {
        D3D9Layer_DecodeCompressedTextures(decode);
        for (const CASE& c : cases) {
            SCOPED_TRACE(testing::Message() << "format " << c.format << (decode ? " decoded" : ""));
            IDirect3DTexture9* texture = nullptr;
            ASSERT_EQ(m_Device->CreateTexture(8, 8, 0, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
            // 8, 4, 2 and 1 make four levels, in block formats too, although the last two are
            // smaller than a block.
            EXPECT_EQ(texture->GetLevelCount(), 4u);
            D3DLOCKED_RECT locked{};
            ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
            // The pitch may exceed the packed row, so the test demands only enough room and steps
            // from row to row by the pitch.
            ASSERT_GE(locked.Pitch, static_cast<INT>(c.rowBytes));
            std::vector<BYTE> pattern(c.rowBytes);
            // Bytes differ within a row, because steps of 7 repeat only after 256 bytes and the
            // longest row has 128. Rows start 31 apart, so swapped, shifted or repeated rows show
            // as well: byte 2 of row 1 is 31 + 14 = 45.
            for (UINT y = 0; y < c.rows; ++y) {
                for (UINT i = 0; i < c.rowBytes; ++i)
                    pattern[i] = static_cast<BYTE>(y * 31 + i * 7);
                std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, pattern.data(), c.rowBytes);
            }
            ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
            // The smallest level, whose blocks reach past its texels.
            ASSERT_EQ(texture->LockRect(3, &locked, nullptr, 0), D3D_OK);
            ASSERT_EQ(texture->UnlockRect(3), D3D_OK);
            // Checked after both unlocks, with the full-size level and the 1 × 1 level handed
            // over.
            EXPECT_EQ(GlError(), static_cast<GLenum>(GL_NO_ERROR));
            // The lock must give back the bytes as written. In the decoding pass that means the
            // compressed blocks, not the texels decoded from them.
            ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            for (UINT y = 0; y < c.rows; ++y) {
                // The buffer still holds the last row written, so the pattern is built anew for
                // each row.
                for (UINT i = 0; i < c.rowBytes; ++i)
                    pattern[i] = static_cast<BYTE>(y * 31 + i * 7);
                EXPECT_EQ(std::memcmp(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch, pattern.data(),
                                      c.rowBytes),
                          0)
                    << "row " << y;
            }
            ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
            texture->Release();
        }
    }
    // The switch takes no device, so it is put back for the tests that run after this one.
    D3D9Layer_DecodeCompressedTextures(FALSE);
}

// Goes through the lock rules in turn: one lock per level at a time, rectangles within the level,
// rectangles on block borders for DXT formats, and the usage a default-pool texture needs.
TEST_F(TextureTest, LocksKeepToTheLevelAndItsBlocks)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(16, 8, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT whole{};
    ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), D3D_OK);
    // A struct of its own, because whole is still needed below to compute the expected addresses.
    D3DLOCKED_RECT again{};
    EXPECT_EQ(texture->LockRect(0, &again, nullptr, 0), D3DERR_INVALIDCALL) << "locked already";
    D3DLOCKED_RECT other{};
    EXPECT_EQ(texture->LockRect(1, &other, nullptr, 0), D3D_OK) << "each level locks on its own";
    // Level 1 is 8 texels wide, at 4 bytes each.
    EXPECT_EQ(other.Pitch, 32);
    ASSERT_EQ(texture->UnlockRect(1), D3D_OK);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL) << "not locked";
    EXPECT_EQ(texture->UnlockRect(2), D3DERR_INVALIDCALL) << "no such level";

    const RECT part{3, 2, 7, 5};
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, &part, 0), D3D_OK);
    // A partial lock keeps the pitch of the whole level, so the caller steps over the texels
    // beside the rectangle.
    EXPECT_EQ(locked.Pitch, whole.Pitch);
    // Two rows down and three texels of 4 bytes across, from the rectangle's top 2 and left 3.
    EXPECT_EQ(static_cast<BYTE*>(locked.pBits), static_cast<BYTE*>(whole.pBits) + 2 * whole.Pitch + 3 * 4);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    // In order: one past the right edge, one past the bottom, a negative left edge, and an empty
    // rectangle whose left equals its right.
    const RECT outside[] = {{0, 0, 17, 8}, {0, 0, 16, 9}, {-1, 0, 4, 4}, {4, 4, 4, 6}};
    for (const RECT& r : outside)
        EXPECT_EQ(texture->LockRect(0, &locked, &r, 0), D3DERR_INVALIDCALL);
    texture->Release();

    // DXT: a row of the lock is a row of 4 × 4 blocks, and rectangles keep to blocks.
    ASSERT_EQ(m_Device->CreateTexture(16, 8, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), D3D_OK);
    // Sixteen texels are four blocks of 16 bytes, so the pitch is 64.
    EXPECT_EQ(whole.Pitch, 4 * 16);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    const RECT blocks{4, 4, 12, 8};
    ASSERT_EQ(texture->LockRect(0, &locked, &blocks, 0), D3D_OK);
    // Texel (4, 4) begins block (1, 1): one pitch down and one block of 16 bytes across.
    EXPECT_EQ(static_cast<BYTE*>(locked.pBits), static_cast<BYTE*>(whole.pBits) + 1 * whole.Pitch + 1 * 16);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    // A left edge of 2 falls inside the first block, and a block cannot be addressed in part.
    const RECT split{2, 0, 8, 4};
    EXPECT_EQ(texture->LockRect(0, &locked, &split, 0), D3DERR_INVALIDCALL);
    texture->Release();
    // The same for an off-screen surface, whose last block column may be cut by the edge.
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(10, 8, D3DFMT_DXT1, D3DPOOL_SYSTEMMEM, &surface, nullptr), D3D_OK);
    ASSERT_EQ(surface->LockRect(&whole, nullptr, 0), D3D_OK);
    // Ten texels need three blocks, rounding 10 / 4 up, and a DXT1 block has 8 bytes.
    EXPECT_EQ(whole.Pitch, 3 * 8);
    ASSERT_EQ(surface->UnlockRect(), D3D_OK);
    // The right edge of 10 is no multiple of 4 but is the edge of the surface, so it counts as a
    // block border. Block column 2 of block row 1 begins 24 + 16 = 40 bytes in.
    const RECT edge{8, 4, 10, 8};
    ASSERT_EQ(surface->LockRect(&locked, &edge, 0), D3D_OK);
    EXPECT_EQ(static_cast<BYTE*>(locked.pBits), static_cast<BYTE*>(whole.pBits) + 1 * whole.Pitch + 2 * 8);
    ASSERT_EQ(surface->UnlockRect(), D3D_OK);
    EXPECT_EQ(surface->LockRect(&locked, &split, 0), D3DERR_INVALIDCALL);
    surface->Release();

    // Default-pool textures lock only when dynamic.
    ASSERT_EQ(m_Device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr), D3D_OK);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    texture->Release();
    ASSERT_EQ(m_Device->CreateTexture(8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr),
              D3D_OK);
    // D3DLOCK_DISCARD gives up the old contents, the usual way to rewrite a dynamic texture.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    texture->Release();
    EXPECT_EQ(GlError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A level reads as zero until it is written, also when the texture takes the
// memory of a released one of the same size; what a lock of part of a level
// writes stays, the rest of the level zero.
TEST_F(TextureTest, UnwrittenLevelsReadAsZero)
{
    // Fills a level by pitch times height, padding included. The height 8 >> level fits only the
    // 8-high textures made in this test.
    const auto fill = [](IDirect3DTexture9* texture, UINT level, BYTE value) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        std::memset(locked.pBits, value, static_cast<std::size_t>(locked.Pitch) * (8 >> level));
        ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
    };
    // A level's bytes, read through a read-only lock of the whole level.
    const auto read = [](IDirect3DTexture9* texture, UINT level) {
        std::vector<BYTE> bytes;
        D3DLOCKED_RECT locked{};
        // A failed lock returns an empty vector, which no caller's comparison accepts. ASSERT_EQ
        // cannot be used here, since it returns without a value and this lambda has one to return.
        if (texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
            return bytes;
        const BYTE* bits = static_cast<const BYTE*>(locked.pBits);
        bytes.assign(bits, bits + static_cast<std::size_t>(locked.Pitch) * (8 >> level));
        texture->UnlockRect(level);
        return bytes;
    };
    // Leaves released memory of the right sizes full of 0xAB and 0xCD, so a texture that takes it
    // over without clearing would show those bytes.
    for (int round = 0; round < 2; ++round) {
        IDirect3DTexture9* used = nullptr;
        ASSERT_EQ(m_Device->CreateTexture(16, 8, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &used, nullptr), D3D_OK);
        fill(used, 0, 0xAB);
        fill(used, 1, 0xCD);
        used->Release();
    }

    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(16, 8, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    // Level 1 is 8 × 4 texels: four rows of 32 bytes.
    EXPECT_EQ(read(texture, 1), std::vector<BYTE>(32 * 4, 0)) << "read-only lock of an unwritten level";
    const RECT part{3, 2, 7, 5};
    D3DLOCKED_RECT locked{};
    // Locks part of a level that was never written. The zeros around the rectangle must be
    // established even though the caller writes only inside it.
    ASSERT_EQ(texture->LockRect(0, &locked, &part, 0), D3D_OK);
    // Three rows of four texels, 16 bytes each. Stepping by the pitch leaves the neighbours of the
    // rectangle alone.
    for (LONG y = 0; y < part.bottom - part.top; ++y)
        std::memset(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, 0x5A, 4 * (part.right - part.left));
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    const std::vector<BYTE> level = read(texture, 0);
    // Must hold before the loops index the vector; after a failed lock it would be empty.
    ASSERT_EQ(level.size(), 64u * 8);
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 16; ++x) {
            // Right and bottom are exclusive: texel (6, 4) is inside, while (7, 4) and (6, 5) are
            // not.
            const bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
            EXPECT_EQ(level[y * 64 + x * 4], inside ? 0x5A : 0) << "texel " << x << ", " << y;
        }
    texture->Release();
}

// Follows one level surface through its ties to the texture: the shared reference count, the same
// object on each request, the shared lock, and a lifetime that keeps the texture alive.
TEST_F(TextureTest, LevelSurfacesBelongToTheirTexture)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(32, 16, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(1, &surface), D3D_OK);
    EXPECT_EQ(RefCount(texture), 2u) << "the surface counts on its texture";
    IDirect3DSurface9* same = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(1, &same), D3D_OK);
    // Asking twice gives the same object with another reference, which the next line returns.
    EXPECT_EQ(same, surface);
    same->Release();
    // A 32 × 16 texture has six levels, 0 to 5.
    EXPECT_EQ(texture->GetSurfaceLevel(6, &same), D3DERR_INVALIDCALL);

    D3DSURFACE_DESC desc{};
    ASSERT_EQ(surface->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(desc.Height, 8u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    IDirect3DTexture9* container = nullptr;
    ASSERT_EQ(surface->GetContainer(IID_IDirect3DTexture9, reinterpret_cast<void**>(&container)), D3D_OK);
    EXPECT_EQ(container, texture);
    // GetContainer hands out a reference of its own; without this release the counts checked at
    // the end would be one too high.
    container->Release();

    // The surface's lock is the level's.
    D3DLOCKED_RECT bySurface{};
    ASSERT_EQ(surface->LockRect(&bySurface, nullptr, 0), D3D_OK);
    // Byte 4 is the first byte of texel 1, written through the surface and read back through the
    // texture further down.
    static_cast<BYTE*>(bySurface.pBits)[4] = 0x5A;
    D3DLOCKED_RECT byTexture{};
    // The surface holds the level's lock, so the texture must refuse a second one.
    EXPECT_EQ(texture->LockRect(1, &byTexture, nullptr, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(surface->UnlockRect(), D3D_OK);
    ASSERT_EQ(texture->LockRect(1, &byTexture, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<BYTE*>(byTexture.pBits)[4], 0x5A);
    ASSERT_EQ(texture->UnlockRect(1), D3D_OK);

    // Released first, the texture lives on as long as the surface does.
    EXPECT_EQ(texture->Release(), 1u);
    EXPECT_EQ(surface->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(surface->Release(), 0u);
}

// Writes a different value to each face before reading any of them back, so faces that shared
// memory would show the last value written.
TEST_F(TextureTest, CubeTexturesHaveSixFaces)
{
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(m_Device->CreateCubeTexture(16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr), D3D_OK);
    EXPECT_EQ(cube->GetType(), D3DRTYPE_CUBETEXTURE);
    // 16, 8, 4, 2 and 1 make five levels.
    EXPECT_EQ(cube->GetLevelCount(), 5u);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(cube->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(desc.Height, 16u);
    ASSERT_EQ(cube->GetLevelDesc(2, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 4u);
    for (UINT face = 0; face < 6; ++face) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, 0), D3D_OK);
        // Fills the first row only: 16 texels of 4 bytes.
        std::memset(locked.pBits, static_cast<int>(face + 1), 16 * 4);
        ASSERT_EQ(cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0), D3D_OK);
    }
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACE_POSITIVE_Z, 0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Positive Z is face 4, which was filled with 4 + 1 = 5.
    EXPECT_EQ(static_cast<BYTE*>(locked.pBits)[0], 5) << "each face keeps its own texels";
    ASSERT_EQ(cube->UnlockRect(D3DCUBEMAP_FACE_POSITIVE_Z, 0), D3D_OK);
    // The faces are numbered 0 to 5, so 6 is one past the last.
    EXPECT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(6), 0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_NEGATIVE_Y, 1, &surface), D3D_OK);
    ASSERT_EQ(surface->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 8u);
    surface->Release();
    EXPECT_EQ(GlError(), static_cast<GLenum>(GL_NO_ERROR));
    // A count of zero also shows that releasing the face's surface gave its reference on the cube
    // back.
    EXPECT_EQ(cube->Release(), 0u);

    EXPECT_EQ(m_Device->CreateCubeTexture(16, 0, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24S8, D3DPOOL_DEFAULT, &cube, nullptr),
              D3DERR_INVALIDCALL);
}

// Creates both kinds of surface, checks what they report, then tries wrong formats and
// multisampling. The argument before the output pointer of CreateRenderTarget decides whether the
// target may be locked.
TEST_F(TextureTest, RenderTargetsAndDepthStencilSurfaces)
{
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(m_Device->CreateRenderTarget(32, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &target, nullptr),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(target->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(desc.Width, 32u);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(target->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL) << "not lockable";
    target->Release();

    ASSERT_EQ(m_Device->CreateRenderTarget(8, 8, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &target, nullptr),
              D3D_OK);
    ASSERT_EQ(m_Device->ColorFill(target, nullptr, 0xFF336699), D3D_OK);
    ASSERT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    DWORD pixel = 0;
    std::memcpy(&pixel, locked.pBits, 4);
    // The top byte of X8R8G8B8 has no defined meaning, so it is masked off before the comparison.
    EXPECT_EQ(pixel & 0xFFFFFF, 0x336699u);
    ASSERT_EQ(target->UnlockRect(), D3D_OK);
    target->Release();

    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(m_Device->CreateDepthStencilSurface(32, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE, &depth,
                                                  nullptr),
              D3D_OK);
    ASSERT_EQ(depth->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_DEPTHSTENCIL));
    EXPECT_EQ(desc.Format, D3DFMT_D24S8);
    depth->Release();

    EXPECT_EQ(m_Device->CreateRenderTarget(8, 8, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, FALSE, &target, nullptr),
              D3DERR_INVALIDCALL);
    // target still held the pointer released above, so a null here shows that a refused call
    // clears its output.
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(m_Device->CreateDepthStencilSurface(8, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &depth,
                                                  nullptr),
              D3DERR_INVALIDCALL);
    // The request is well formed but four samples are not on offer, hence D3DERR_NOTAVAILABLE
    // instead of D3DERR_INVALIDCALL.
    EXPECT_EQ(m_Device->CreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_4_SAMPLES, 0, FALSE, &target,
                                           nullptr),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(GlError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Managed textures survive a Reset with their texels; default-pool ones,
// render targets and depth-stencil surfaces must be released before it.
TEST_F(TextureTest, ResetKeepsManagedTexturesAndWaitsForDefaultOnes)
{
    IDirect3DTexture9* managed = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // A marker byte in level 0, to be found again after the successful Reset.
    static_cast<BYTE*>(locked.pBits)[0] = 0x77;
    ASSERT_EQ(managed->UnlockRect(0), D3D_OK);

    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture,
                                      nullptr),
              D3D_OK);
    // A second hold on the texture: releasing the texture alone does not free it while this
    // surface is out.
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(m_Device->CreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &target, nullptr),
              D3D_OK);
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(m_Device->CreateDepthStencilSurface(8, 8, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, FALSE, &depth, nullptr),
              D3D_OK);

    // Works on a copy because Reset takes a non-const pointer and may write to the parameters.
    D3DPRESENT_PARAMETERS params = m_Params;
    EXPECT_EQ(m_Device->Reset(&params), D3DERR_INVALIDCALL);
    texture->Release();
    EXPECT_EQ(m_Device->Reset(&params), D3DERR_INVALIDCALL) << "the level surface still holds the texture";
    level->Release();
    target->Release();
    // Only the depth-stencil surface is left now, and it alone is enough to block the Reset.
    EXPECT_EQ(m_Device->Reset(&params), D3DERR_INVALIDCALL);
    depth->Release();
    ASSERT_EQ(m_Device->Reset(&params), D3D_OK);

    // The managed texture was held through the refused Resets and the successful one, and needed
    // neither a release nor a new upload.
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<BYTE*>(locked.pBits)[0], 0x77);
    ASSERT_EQ(managed->UnlockRect(0), D3D_OK);
    managed->Release();
}

// Each format sampled: two texels of the first row written in the format's
// layout, drawn point-sampled over the back buffer, the colour read back and,
// through D3DTA_ALPHAREPLICATE, the alpha.
class TextureSamplingTest : public ConformanceFixture {
protected:
    // One format with its raw bytes and the two colours they must sample as. The row is sized to
    // what the format needs for four texels, or for one block in a DXT format, and may be shorter
    // where only the first two texels matter.
    struct CASE {
        D3DFORMAT format;
        std::vector<BYTE> row; // written to every memory row of a 4 × 4 level
        D3DCOLOR first;       // the texels (0, 0) and (1, 0) as sampled, 0xAARRGGBB
        D3DCOLOR second;
    };

    // Uploads one case, binds it to stage 0 and draws it twice, first showing its colour and then
    // its alpha as grey. Expects lighting to be off already, so callers use Unlit first.
    void Check(const CASE& c)
    {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // A 4 × 4 DXT level is a single block, so its data is written once; four rows would run
        // past the level.
        const UINT rows = c.format >= D3DFMT_DXT1 && c.format <= D3DFMT_DXT5 ? 1 : 4;
        for (UINT y = 0; y < rows; ++y)
            std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, c.row.data(), c.row.size());
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        ASSERT_EQ(m_Device->SetTexture(0, texture), D3D_OK);
        for (bool alpha : {false, true}) {
            // The alpha pass spreads the texture's alpha over all colour channels, so alpha can be
            // checked without relying on the back buffer to store it.
            const DWORD argument = alpha ? D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE : D3DTA_TEXTURE;
            SetStage(0, D3DTOP_SELECTARG1, argument, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
            // Mid-grey, so a quad that was not drawn does not pass for a black or white texel.
            Clear(0xFF808080);
            FullQuad(0xFFFFFFFF);
            const D3DCOLOR expected[2] = {c.first, c.second};
            for (UINT x = 0; x < 2; ++x) {
                const BYTE a = static_cast<BYTE>(expected[x] >> 24);
                // For an expected 0x40302010 the colour pass wants 302010 and the alpha pass
                // 404040.
                const D3DCOLOR want = alpha ? D3DCOLOR_XRGB(a, a, a) : expected[x];
                // The quad stretches four texels over the target, so texel x is Width / 4 wide and
                // its centre lies Width / 8 further on. Sampling there keeps clear of the borders
                // between texels.
                EXPECT_TRUE(PixelNear(x * Width / 4 + Width / 8, Height / 8, want))
                    << "texel " << x << (alpha ? " alpha" : " colour");
            }
        }
        // A bound texture is referenced by the device, so it is unbound before the test gives up
        // its own reference.
        ASSERT_EQ(m_Device->SetTexture(0, nullptr), D3D_OK);
        texture->Release();
    }
};

// Writes 16-bit texels low byte first, as they lie in a locked level: 0xF800 becomes 00 F8. Bits
// above the lower 16 are dropped.
std::vector<BYTE> Words(std::initializer_list<unsigned> words)
{
    std::vector<BYTE> bytes;
    for (unsigned w : words) {
        bytes.push_back(static_cast<BYTE>(w));
        bytes.push_back(static_cast<BYTE>(w >> 8));
    }
    return bytes;
}

// The same for 32-bit texels: 0xC00003FF becomes FF 03 00 C0.
std::vector<BYTE> Dwords(std::initializer_list<DWORD> dwords)
{
    std::vector<BYTE> bytes;
    for (DWORD d : dwords)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<BYTE>(d >> shift));
    return bytes;
}

// Stores each float's bit pattern low byte first: 0.5f is 0x3F000000 and becomes 00 00 00 3F.
std::vector<BYTE> Floats(std::initializer_list<float> floats)
{
    std::vector<BYTE> bytes;
    for (float f : floats)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<BYTE>(FloatBits(f) >> shift));
    return bytes;
}

// Levels the driver makes from level 0 keep its channels in place.
TEST_F(TextureSamplingTest, MadeMipLevelsKeepTheChannels)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(8, 8, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                      nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Every texel is the same, so averaging gives the same value at each level whatever filter the
    // driver uses. With four different channel values, a wrong colour below can only come from
    // channels that changed places or were lost.
    for (UINT y = 0; y < 8; ++y)
        for (UINT x = 0; x < 8; ++x)
            reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = 0x80FF4020;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    Unlit();
    m_Device->SetTexture(0, texture);
    // Mip filtering is off by default, and then only level 0 would be sampled.
    m_Device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    for (bool alpha : {false, true}) {
        const DWORD argument = alpha ? D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE : D3DTA_TEXTURE;
        SetStage(0, D3DTOP_SELECTARG1, argument, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
        Clear(0);
        // A quad of 1 x 1 pixel samples the smallest level.
        Quad(0.0f, 0.0f, 2.0f / Width, 2.0f / Height, 0xFFFFFFFF);
        EXPECT_TRUE(PixelNear(Width / 2, Height / 2 - 1, alpha ? 0x808080 : 0xFF4020)) << (alpha ? "alpha" : "colour");
    }
    m_Device->SetTexture(0, nullptr);
    texture->Release();
}

// A never-written system-memory texture updates another to zero, also when
// its memory was a released texture's.
TEST_F(TextureSamplingTest, UnwrittenLevelsSampleAsZero)
{
    IDirect3DTexture9* used = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &used, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(used->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // All bits set, so memory reused without clearing would sample as white instead of black.
    std::memset(locked.pBits, 0xFF, static_cast<std::size_t>(locked.Pitch) * 4);
    ASSERT_EQ(used->UnlockRect(0), D3D_OK);
    used->Release();
    IDirect3DTexture9* source = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &source, nullptr), D3D_OK);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr), D3D_OK);
    // The source has never been locked, yet the copy must still carry its zeros over to the
    // destination.
    ASSERT_EQ(m_Device->UpdateTexture(source, texture), D3D_OK);
    Unlit();
    m_Device->SetTexture(0, texture);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    // Grey tells a quad that sampled zero from one that was not drawn at all.
    Clear(0xFF808080);
    FullQuad(0xFFFFFFFF);
    EXPECT_TRUE(CentreNear(0x000000));
    m_Device->SetTexture(0, nullptr);
    texture->Release();
    source->Release();
}

// A default-pool texture filled from system memory: the source's levels from
// the one of the destination's size on.
TEST_F(TextureSamplingTest, UpdateTextureCopiesTheMatchingLevels)
{
    IDirect3DTexture9* source = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &source, nullptr), D3D_OK);
    // One colour per level, so the colour sampled names the source level it came from: red for 8 ×
    // 8, green for 4 × 4, blue for 2 × 2, yellow for 1 × 1.
    const D3DCOLOR colors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    for (UINT level = 0; level < 4; ++level) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(source->LockRect(level, &locked, nullptr, 0), D3D_OK);
        const UINT size = 8 >> level;
        for (UINT y = 0; y < size; ++y)
            for (UINT x = 0; x < size; ++x)
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = colors[level];
        ASSERT_EQ(source->UnlockRect(level), D3D_OK);
    }
    IDirect3DTexture9* texture = nullptr;
    // Its three levels of 4, 2 and 1 texels match the source's levels 1 to 3; the red level 0 has
    // no counterpart.
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr), D3D_OK);
    ASSERT_EQ(m_Device->UpdateTexture(source, texture), D3D_OK);
    Unlit();
    m_Device->SetTexture(0, texture);
    SetStage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    Clear(0);
    FullQuad(0xFFFFFFFF);
    // With mip filtering still off this reads level 0 of the destination. Red would mean that
    // levels were paired by number instead of by size.
    EXPECT_TRUE(CentreNear(0x00FF00)) << "level 1 of the source is level 0 here";
    // A quad of 1 × 1 pixel samples the smallest level.
    m_Device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    Clear(0);
    const float pixel = 2.0f / Width;
    // Four texels on one pixel select level 2, which was copied from the source's yellow level 3.
    Quad(0.0f, 0.0f, pixel, 2.0f / Height, 0xFFFFFFFF);
    EXPECT_TRUE(PixelNear(Width / 2, Height / 2 - 1, 0xFFFF00)) << "the last level";
    m_Device->SetTexture(0, nullptr);

    IDirect3DTexture9* managed = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);
    EXPECT_EQ(m_Device->UpdateTexture(managed, texture), D3DERR_INVALIDCALL) << "not from system memory";
    IDirect3DTexture9* other = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &other, nullptr), D3D_OK);
    EXPECT_EQ(m_Device->UpdateTexture(other, texture), D3DERR_INVALIDCALL) << "another format";
    IDirect3DTexture9* small = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &small, nullptr), D3D_OK);
    // The source offers one level of 4 × 4, while the destination has three to fill.
    EXPECT_EQ(m_Device->UpdateTexture(small, texture), D3DERR_INVALIDCALL) << "fewer levels than the destination";
    EXPECT_EQ(m_Device->UpdateTexture(nullptr, texture), D3DERR_INVALIDCALL);
    small->Release();
    other->Release();
    managed->Release();
    texture->Release();
    source->Release();
}

// Narrow channels stretch to the full range: 0x4F80 in A4R4G4B4 samples as 44FF8800. Signed 0x7F
// reads as 1 and 0x40 as about one half, 0x80. CxV8U8 computes its third channel as the square
// root of 1 - U² - V²: U = 1 gives 0, and U = V = 0 gives 1. In the packed pair formats two texels
// share red and blue and have a green each. In the DXT5 block the alpha index bits 000 and 001
// pick the end values 255 and 0.
TEST_F(TextureSamplingTest, EachFormatReadsItsChannels)
{
    Unlit();
    // Half floats have five exponent bits with a bias of 15: 0x3C00 has exponent 15 and is 1, and
    // each step of 0x0400 down halves it. Sampled they read as FF, 80 and 40.
    constexpr unsigned HalfOne = 0x3C00, HalfHalf = 0x3800, HalfQuarter = 0x3400;
    // Missing colour channels read 1 and missing alpha reads 1.
    const CASE cases[] = {
        {D3DFMT_A8R8G8B8, {0x10, 0x20, 0x30, 0x40, 0xF0, 0xE0, 0xD0, 0xC0}, 0x40302010, 0xC0D0E0F0},
        {D3DFMT_X8R8G8B8, {0x10, 0x20, 0x30, 0x40, 0xF0, 0xE0, 0xD0, 0xC0}, 0xFF302010, 0xFFD0E0F0},
        {D3DFMT_R8G8B8, {0x10, 0x20, 0x30, 0xF0, 0xE0, 0xD0}, 0xFF302010, 0xFFD0E0F0},
        {D3DFMT_A8B8G8R8, {0x10, 0x20, 0x30, 0x40, 0xF0, 0xE0, 0xD0, 0xC0}, 0x40102030, 0xC0F0E0D0},
        {D3DFMT_X8B8G8R8, {0x10, 0x20, 0x30, 0x40, 0xF0, 0xE0, 0xD0, 0xC0}, 0xFF102030, 0xFFF0E0D0},
        {D3DFMT_R5G6B5, Words({0xF800, 0x07E0}), 0xFFFF0000, 0xFF00FF00},
        {D3DFMT_X1R5G5B5, Words({0x7C00, 0x001F}), 0xFFFF0000, 0xFF0000FF},
        {D3DFMT_A1R5G5B5, Words({0x7C00, 0x83E0}), 0x00FF0000, 0xFF00FF00},
        {D3DFMT_A4R4G4B4, Words({0x4F80, 0xF00F}), 0x44FF8800, 0xFF0000FF},
        {D3DFMT_X4R4G4B4, Words({0x0F80, 0x000F}), 0xFFFF8800, 0xFF0000FF},
        {D3DFMT_R3G3B2, {0xE0, 0x1F}, 0xFFFF0000, 0xFF00FFFF},
        {D3DFMT_A8R3G3B2, Words({0x80E0, 0xFF03}), 0x80FF0000, 0xFF0000FF},
        {D3DFMT_A2B10G10R10, Dwords({0xC00003FF, 0x3FF00000}), 0xFFFF0000, 0x000000FF},
        {D3DFMT_A2R10G10B10, Dwords({0xC00003FF, 0x3FF00000}), 0xFF0000FF, 0x00FF0000},
        {D3DFMT_G16R16, Words({0xFFFF, 0x8000, 0x0000, 0xFFFF}), 0xFFFF80FF, 0xFF00FFFF},
        {D3DFMT_A16B16G16R16, Words({0xFFFF, 0x0000, 0x8000, 0x4000, 0, 0, 0, 0xFFFF}), 0x40FF0080, 0xFF000000},
        {D3DFMT_A8, {0x80, 0xFF}, 0x80000000, 0xFF000000},
        {D3DFMT_L8, {0x80, 0x20}, 0xFF808080, 0xFF202020},
        {D3DFMT_A8L8, {0x80, 0x40, 0xFF, 0xC0}, 0x40808080, 0xC0FFFFFF},
        {D3DFMT_A4L4, {0x4F, 0xF2}, 0x44FFFFFF, 0xFF222222},
        {D3DFMT_L16, Words({0x8000, 0x2020}), 0xFF808080, 0xFF202020},
        {D3DFMT_R16F, Words({HalfHalf, HalfOne}), 0xFF80FFFF, 0xFFFFFFFF},
        {D3DFMT_G16R16F, Words({HalfOne, HalfQuarter, 0, HalfHalf}), 0xFFFF40FF, 0xFF0080FF},
        {D3DFMT_A16B16G16R16F, Words({0, HalfOne, HalfHalf, HalfQuarter, HalfOne, 0, 0, HalfOne}), 0x4000FF80,
         0xFFFF0000},
        {D3DFMT_R32F, Floats({0.5f, 0.25f}), 0xFF80FFFF, 0xFF40FFFF},
        {D3DFMT_G32R32F, Floats({0.25f, 1.0f, 1.0f, 0.0f}), 0xFF40FFFF, 0xFFFF00FF},
        {D3DFMT_A32B32G32R32F, Floats({1.0f, 0.0f, 0.5f, 0.75f, 0.0f, 0.0f, 1.0f, 1.0f}), 0xBFFF0080, 0xFF0000FF},
        // Bump-map formats: signed U, V (and W, Q) from -1 to 1, unsigned L.
        {D3DFMT_V8U8, {0x7F, 0x40, 0x00, 0x7F}, 0xFFFF80FF, 0xFF00FFFF},
        {D3DFMT_Q8W8V8U8, {0x7F, 0x00, 0x40, 0x7F, 0x00, 0x7F, 0x00, 0x40}, 0xFFFF0080, 0x8000FF00},
        {D3DFMT_V16U16, Words({0x7FFF, 0x4000, 0x0000, 0x7FFF}), 0xFFFF80FF, 0xFF00FFFF},
        {D3DFMT_Q16W16V16U16, Words({0x7FFF, 0x0000, 0x4000, 0x7FFF, 0, 0x7FFF, 0, 0x4000}), 0xFFFF0080,
         0x8000FF00},
        {D3DFMT_L6V5U5, Words({0xFC0F, 0x01E0}), 0xFFFF00FF, 0xFF00FF00},
        {D3DFMT_X8L8V8U8, {0x7F, 0x00, 0xFF, 0x00, 0x00, 0x7F, 0x00, 0xAB}, 0xFFFF00FF, 0xFF00FF00},
        {D3DFMT_A2W10V10U10, Dwords({0xD00001FF, 0x0007FC00}), 0xFFFF0080, 0x0000FF00},
        {D3DFMT_CxV8U8, Words({0x007F, 0x0000}), 0xFFFF0000, 0xFF0000FF},
        // Two pixels in four bytes.
        {D3DFMT_YUY2, {235, 128, 16, 128}, 0xFFFFFFFF, 0xFF000000},
        {D3DFMT_UYVY, {128, 235, 128, 16}, 0xFFFFFFFF, 0xFF000000},
        {D3DFMT_R8G8_B8G8, {0x20, 0x10, 0xF0, 0x30}, 0xFF102030, 0xFF10F030},
        {D3DFMT_G8R8_G8B8, {0x10, 0x20, 0x30, 0xF0}, 0xFF102030, 0xFF10F030},
        // One 4 × 4 block: red and blue end colours, texels 0 and 1 on indices 0 and 1.
        {D3DFMT_DXT1, {0x00, 0xF8, 0x1F, 0x00, 0x04, 0, 0, 0}, 0xFFFF0000, 0xFF0000FF},
        {D3DFMT_DXT3, {0xF4, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0x04, 0, 0, 0}, 0x44FF0000, 0xFF0000FF},
        {D3DFMT_DXT2, {0xF4, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0x04, 0, 0, 0}, 0x44FF0000, 0xFF0000FF},
        {D3DFMT_DXT5, {0xFF, 0x00, 0x08, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0x04, 0, 0, 0}, 0xFFFF0000, 0x000000FF},
        {D3DFMT_DXT4, {0xFF, 0x00, 0x08, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0x04, 0, 0, 0}, 0xFFFF0000, 0x000000FF},
    };
    for (BOOL decode : {FALSE, TRUE}) {
        D3D9Layer_DecodeCompressedTextures(decode);
        for (const CASE& c : cases) {
            // The decoding switch concerns compressed textures, so its second pass skips formats
            // whose numeric code lies outside the range from DXT1 to DXT5.
            if (decode && (c.format < D3DFMT_DXT1 || c.format > D3DFMT_DXT5))
                continue;
            SCOPED_TRACE(testing::Message() << "format " << c.format << (decode ? " decoded" : ""));
            Check(c);
        }
        // DXT1 with c0 <= c1: three colours and transparent black (index 3).
        SCOPED_TRACE(decode ? "one-bit alpha decoded" : "one-bit alpha");
        // The end colours come in the order blue 0x001F, red 0xF800, and the smaller first value
        // selects the mode with transparency. The index byte 0x03 gives texel 0 index 3,
        // transparent black, and texel 1 index 0, opaque blue.
        Check(CASE{D3DFMT_DXT1, {0x1F, 0x00, 0x00, 0xF8, 0x03, 0, 0, 0}, 0x00000000, 0xFF0000FF});
    }
    // Switched off again, so that tests run later start with decoding off.
    D3D9Layer_DecodeCompressedTextures(FALSE);
}

} // namespace
