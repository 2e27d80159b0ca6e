/*
 * Tests the D3DX functions that load images into textures, cube textures and surfaces. Each test
 * builds its file in memory, loads it and compares the level count, description, texels or error
 * code with what the file's contents imply. Load and Surface create the objects on the fixture's
 * device, ReadTexels brings the texels back, and the tests release what they were given.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "D3dxDeviceFixture.hpp"
#include "TestImages.hpp"

using namespace d3dxtest;

namespace {

class TextureLoading : public D3dxDeviceFixture {
protected:
    // Creates a managed texture with default size and filters. A gtest ASSERT can't be used in a
    // function that returns a value, so a failure is only recorded here, and callers assert that
    // the result isn't null before using it. The caller owns the returned reference.
    IDirect3DTexture9* Load(const Bytes& file, UINT mipLevels, D3DFORMAT format, D3DCOLOR key,
                            D3DXIMAGE_INFO* info = nullptr)
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_Device, file.data(), static_cast<UINT>(file.size()),
                                                      D3DX_DEFAULT, D3DX_DEFAULT, mipLevels, 0, format,
                                                      D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, key, info,
                                                      nullptr, &texture),
                  D3D_OK);
        return texture;
    }

    // Returns an off-screen surface in the default pool, which the caller must release, or null
    // with a recorded failure.
    IDirect3DSurface9* Surface(UINT width, UINT height, D3DFORMAT format = D3DFMT_A8R8G8B8)
    {
        IDirect3DSurface9* surface = nullptr;
        EXPECT_EQ(m_Device->CreateOffscreenPlainSurface(width, height, format, D3DPOOL_DEFAULT, &surface, nullptr),
                  D3D_OK);
        return surface;
    }
};

D3DSURFACE_DESC LevelDesc(IDirect3DTexture9* texture, UINT level)
{
    // Zeroed so that a failed call yields zeros to compare, not leftover stack contents.
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
    return desc;
}

} // namespace

TEST(ImageInfo, FromFileInMemoryNeedsNoDevice)
{
    const Bytes png = EncodePng(Pattern(100, 30), 100, 30, 3);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(png.data(), static_cast<UINT>(png.size()), &info), D3D_OK);
    EXPECT_EQ(info.Width, 100u);
    EXPECT_EQ(info.Height, 30u);
    EXPECT_EQ(info.Format, D3DFMT_R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
    // A PNG has 8 bytes of signature, 8 of chunk length and type, then the width: 20 bytes end
    // just before the height.
    const Bytes cut(png.begin(), png.begin() + 20);
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(cut.data(), static_cast<UINT>(cut.size()), &info), D3DXERR_INVALIDDATA);
    // The data is whole here, so the null info pointer alone causes the error, and the code
    // differs from that for damaged data.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(png.data(), static_cast<UINT>(png.size()), nullptr),
              D3DERR_INVALIDCALL);
}

TEST_F(TextureLoading, DefaultsKeepTheFileSizeWithAFullChain)
{
    REQUIRE_WORKING(MissingTextureCall());
    D3DXIMAGE_INFO info{};
    // One colour throughout, so filtering the smaller levels can't change it and every level can
    // be compared exactly.
    IDirect3DTexture9* texture = Load(EncodePng(std::vector<std::uint32_t>(100 * 30, 0xFF336699), 100, 30, 3),
                                      D3DX_DEFAULT, D3DFMT_UNKNOWN, 0, &info);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(info.Width, 100u);
    // The longer side decides: 100, 50, 25, 12, 6, 3, 1 makes seven levels, while the height
    // reaches 1 at level 4 and stays there.
    EXPECT_EQ(texture->GetLevelCount(), 7u);
    const D3DSURFACE_DESC top = LevelDesc(texture, 0);
    EXPECT_EQ(top.Width, 100u);
    EXPECT_EQ(top.Height, 30u);
    EXPECT_EQ(top.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(top.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(LevelDesc(texture, 1).Width, 50u);
    EXPECT_EQ(LevelDesc(texture, 6).Width, 1u);
    EXPECT_EQ(LevelDesc(texture, 6).Height, 1u);
    for (UINT level : {0u, 3u, 6u}) {
        const D3DSURFACE_DESC desc = LevelDesc(texture, level);
        // The X byte of X8R8G8B8 has no defined value, so it is forced to FF before comparing.
        for (D3DCOLOR texel : ReadTexels(texture, desc.Width, desc.Height, level))
            ASSERT_EQ(texel | 0xFF000000, 0xFF336699u) << level;
    }
    texture->Release();
}

// A 300 x 100 sheet of three 100 x 100 cells, red, green and blue, each with a
// white texel at its own (10, 20): the texture keeps the file's size, so a cell
// picked by texture coordinates made from the texture's size is drawn whole.
TEST_F(TextureLoading, SpriteSheetCellsAreAddressedByTheTextureSize)
{
    REQUIRE_WORKING(MissingDrawCall());
    constexpr UINT SHEET_WIDTH = 300, SHEET_HEIGHT = 100, CELL = 100;
    const D3DCOLOR colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    std::vector<std::uint32_t> sheet(SHEET_WIDTH * SHEET_HEIGHT);
    // The white texel sits at the same place in each cell, so a shifted or resized sheet shows up
    // as a missing marker.
    for (UINT y = 0; y < SHEET_HEIGHT; ++y)
        for (UINT x = 0; x < SHEET_WIDTH; ++x)
            sheet[y * SHEET_WIDTH + x] = x % CELL == 10 && y == 20 ? 0xFFFFFFFF : colours[x / CELL];
    // Runs with one level and with the full chain, since asking for mipmaps must not change the
    // size of level 0. The chain for 300 is 300, 150, 75, 37, 18, 9, 4, 2, 1: nine levels.
    for (UINT mipLevels : {1u, static_cast<UINT>(D3DX_DEFAULT)}) {
        SCOPED_TRACE(mipLevels);
        IDirect3DTexture9* texture = Load(EncodePng(sheet, SHEET_WIDTH, SHEET_HEIGHT, 3), mipLevels,
                                          D3DFMT_UNKNOWN, 0);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetLevelCount(), mipLevels == 1 ? 1u : 9u);
        const D3DSURFACE_DESC desc = LevelDesc(texture, 0);
        ASSERT_EQ(desc.Width, SHEET_WIDTH);
        ASSERT_EQ(desc.Height, SHEET_HEIGHT);
        const std::vector<D3DCOLOR> texels = ReadTexels(texture, SHEET_WIDTH, SHEET_HEIGHT, 0u);
        for (UINT cell = 0; cell < 3; ++cell) {
            // For cell 2 this is index 20 * 300 + 210 = 6210, the marker of the blue cell.
            EXPECT_EQ(texels[20 * SHEET_WIDTH + cell * CELL + 10] | 0xFF000000, 0xFFFFFFFFu) << cell;
            EXPECT_EQ(texels[50 * SHEET_WIDTH + cell * CELL + 50] | 0xFF000000, colours[cell]) << cell;
        }
        // The blue cell drawn texel for texel at the top left of the back buffer.
        struct VERTEX {
            // The field order must match the FVF set below: transformed position first, then one
            // pair of texture coordinates.
            float x, y, z, rhw;
            float u, v;
        };
        // Gives u from 200 / 300 to 300 / 300. Had the texture been widened to 512, the same
        // division would pick the wrong part of the sheet, which is why the size is read from
        // desc.
        const float u0 = 2.0f * CELL / static_cast<float>(desc.Width), u1 = 3.0f * CELL / static_cast<float>(desc.Width);
        const float v1 = static_cast<float>(CELL) / static_cast<float>(desc.Height);
        const float side = static_cast<float>(CELL);
        // Direct3D 9 puts pixel centres at whole coordinates but texel centres at halves. Moving
        // the quad by -0.5 lines them up: pixel 0 samples at texel 200.5 of the sheet, the centre
        // of the cell's first column.
        const VERTEX quad[4] = {{-0.5f, -0.5f, 0, 1, u0, 0},
                                {side - 0.5f, -0.5f, 0, 1, u1, 0},
                                {side - 0.5f, side - 0.5f, 0, 1, u1, v1},
                                {-0.5f, side - 0.5f, 0, 1, u0, v1}};
        ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
        // Depth testing is off and the stage takes the texture colour alone, so the screen shows
        // unmodified texels.
        m_Device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_Device->SetTexture(0, texture);
        m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        m_Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        // Point sampling keeps neighbouring texels from blending, and no mip filter keeps the draw
        // on level 0 even when the texture has a full chain.
        m_Device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        m_Device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        m_Device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        m_Device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
        ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof quad[0]), D3D_OK);
        ASSERT_EQ(m_Device->EndScene(), D3D_OK);
        // Unbinds the texture so the device no longer holds a reference when it is released below.
        m_Device->SetTexture(0, nullptr);
        const std::vector<D3DCOLOR> screen = ReadBackBuffer();
        // Guards the indexing that follows; a short read back would otherwise be read past its
        // end.
        ASSERT_EQ(screen.size(), static_cast<std::size_t>(Width) * Height);
        EXPECT_EQ(screen[20 * Width + 10] | 0xFF000000, 0xFFFFFFFFu);
        // The corners and centre of the cell, plus the direct neighbours of the marker, which
        // would turn white if the image were off by one.
        for (const auto& [x, y] : {std::pair{0u, 0u}, {50u, 50u}, {99u, 99u}, {11u, 20u}, {10u, 21u}})
            EXPECT_EQ(screen[y * Width + x] | 0xFF000000, 0xFF0000FFu) << x << "," << y;
        // The first column right of the quad still has the clear colour, so the cell is no wider
        // than 100 pixels.
        EXPECT_EQ(screen[50 * Width + 100] | 0xFF000000, 0xFF000000u);
        texture->Release();
    }
}

TEST_F(TextureLoading, DisabledMipMappingGivesOneLevel)
{
    REQUIRE_WORKING(MissingTextureCall());
    IDirect3DTexture9* texture = Load(EncodePng(Pattern(64, 64), 64, 64, 4), 1, D3DFMT_UNKNOWN, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    // Four channels in the file lead to a format with alpha, so the texels can be compared whole,
    // without masking.
    EXPECT_EQ(LevelDesc(texture, 0).Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(ReadTexels(texture, 64, 64, 0u), Pattern(64, 64));
    texture->Release();
}

TEST_F(TextureLoading, KeyColourTexelsBecomeTransparentBlack)
{
    REQUIRE_WORKING(MissingTextureCall());
    // Pixel 5 has the key colour. Pixel 6 is opaque black, which a key of 0 would hit if it were
    // taken as a colour and not as no key.
    std::vector<std::uint32_t> pixels(16, 0xFF00FF00);
    pixels[5] = 0xFFFF00FF;
    pixels[6] = 0xFF000000;
    const Bytes png = EncodePng(pixels, 4, 4, 3);
    // The key as the definition files give it, without alpha.
    IDirect3DTexture9* keyed = Load(png, 1, D3DFMT_UNKNOWN, 0x00FF00FF);
    ASSERT_NE(keyed, nullptr);
    // The file has no alpha, yet a key needs somewhere to store transparency, so the format gains
    // it.
    EXPECT_EQ(LevelDesc(keyed, 0).Format, D3DFMT_A8R8G8B8);
    std::vector<std::uint32_t> expected = pixels;
    // All four bytes become 0, the colour as well as the alpha.
    expected[5] = 0;
    EXPECT_EQ(ReadTexels(keyed, 4, 4, 0u), expected);
    keyed->Release();
    // Key 0 keys nothing: black stays opaque.
    IDirect3DTexture9* plain = Load(png, 1, D3DFMT_A8R8G8B8, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(ReadTexels(plain, 4, 4, 0u), pixels);
    plain->Release();
}

TEST_F(TextureLoading, DdsLevelsAndFormatComeFromTheFile)
{
    REQUIRE_WORKING(MissingTextureCall());
    // An 8 x 8 level takes four DXT1 blocks; 4 x 4, 2 x 2 and 1 x 1 take one each, since a level
    // is rounded up to whole blocks. Each level has its own colour: a chain filtered from level 0
    // would be red all the way down, so a green level 1 must come from the file.
    const Bytes level0 = Blocks(SolidDxt1Block(0xF800), 4), level1 = SolidDxt1Block(0x07E0),
                level2 = SolidDxt1Block(0x001F), level3 = SolidDxt1Block(0xFFFF);
    const Bytes dds = Dds(DdsFourCCSpec(D3DFMT_DXT1, 8, 8, 4), Concat({level0, level1, level2, level3}));
    IDirect3DTexture9* texture = Load(dds, D3DX_DEFAULT, D3DFMT_UNKNOWN, 0);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetLevelCount(), 4u);
    const D3DSURFACE_DESC desc = LevelDesc(texture, 0);
    EXPECT_EQ(desc.Width, 8u);
    if (desc.Format == D3DFMT_DXT1) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Level 1 is 4 x 4, a single block of 8 bytes, so the pitch doesn't matter. Equal bytes
        // show that the block was copied without being decoded and compressed again.
        EXPECT_EQ(Bytes(static_cast<BYTE*>(locked.pBits), static_cast<BYTE*>(locked.pBits) + 8), level1);
        texture->UnlockRect(1);
    } else {
        // A device without DXT1 textures gets the fallback format.
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        EXPECT_EQ(ReadTexels(texture, 2, 2, 1u), std::vector<std::uint32_t>(4, 0xFF00FF00));
    }
    texture->Release();
}

TEST_F(TextureLoading, NamedFormatsAreConvertedTo)
{
    REQUIRE_WORKING(MissingTextureCall());
    const Bytes png = EncodePng(std::vector<std::uint32_t>(64, 0xFFFF0000), 8, 8, 4);
    for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_A4R4G4B4, D3DFMT_DXT5}) {
        SCOPED_TRACE(format);
        IDirect3DTexture9* texture = Load(png, 1, format, 0);
        ASSERT_NE(texture, nullptr);
        const D3DFORMAT made = LevelDesc(texture, 0).Format;
        // A device need not support each format, so the 32-bit formats are accepted in place of
        // the one asked for.
        EXPECT_TRUE(made == format || made == D3DFMT_A8R8G8B8 || made == D3DFMT_X8R8G8B8) << made;
        texture->Release();
    }
}

TEST_F(TextureLoading, DamagedFilesFailWithoutATexture)
{
    const Bytes png = EncodePng(Pattern(8, 8), 8, 8, 4);
    // The signature and the IHDR chunk take 33 bytes, so 40 bytes hold a complete header but end
    // before any image data.
    const Bytes cut(png.begin(), png.begin() + 40);
    // Any non-null value would do: it is never dereferenced, and finding null afterwards proves
    // that the failed call cleared the output.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(this);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_Device, cut.data(), static_cast<UINT>(cut.size()), &texture),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
    // The four levels need 32 + 8 + 8 + 8 = 56 bytes, so 40 run out after the second level
    // although the header is complete.
    const Bytes dds = Dds(DdsFourCCSpec(D3DFMT_DXT1, 8, 8, 4), Bytes(40, 0));
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_Device, dds.data(), static_cast<UINT>(dds.size()), &texture),
              D3DXERR_INVALIDDATA);
    // A size of 0 counts as a wrong argument, not as damaged data, so the error code differs.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_Device, png.data(), 0, &texture), D3DERR_INVALIDCALL);
    // The file is intact and the sizes of 0 are accepted elsewhere; the filter value 9 is what
    // gets refused.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_Device, png.data(), static_cast<UINT>(png.size()), 0, 0, 0, 0,
                                                  D3DFMT_UNKNOWN, D3DPOOL_MANAGED, 9, D3DX_DEFAULT, 0, nullptr,
                                                  nullptr, &texture),
              D3DERR_INVALIDCALL);
}

TEST_F(TextureLoading, DynamicDefaultPoolTexturesAreFilledDirectly)
{
    REQUIRE_WORKING(MissingTextureCall());
    const Bytes png = EncodePng(Pattern(8, 8), 8, 8, 4);
    IDirect3DTexture9* texture = nullptr;
    // A dynamic texture can be locked even in the default pool, so its texels can be written in
    // place. Width and height 0 take the file's size, as the 8 x 8 comparison below relies on.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_Device, png.data(), static_cast<UINT>(png.size()), 0, 0, 1,
                                                  D3DUSAGE_DYNAMIC, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3D_OK);
    EXPECT_EQ(LevelDesc(texture, 0).Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(ReadTexels(texture, 8, 8, 0u), Pattern(8, 8));
    texture->Release();
}

TEST_F(TextureLoading, StaticDefaultPoolTexturesAreFilledThroughSystemMemory)
{
    REQUIRE_WORKING(MissingUpdateTextureCall());
    const Bytes png = EncodePng(Pattern(8, 8), 8, 8, 4);
    IDirect3DTexture9* texture = nullptr;
    // Without D3DUSAGE_DYNAMIC a default-pool texture can't be locked, so the texels have to
    // arrive by way of another texture. A level count of 0 asks for the full chain: 8, 4, 2, 1.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_Device, png.data(), static_cast<UINT>(png.size()), 0, 0, 0, 0,
                                                  D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &texture),
              D3D_OK);
    EXPECT_EQ(LevelDesc(texture, 0).Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    texture->Release();
}

TEST_F(TextureLoading, CubeTextureFromACubeDds)
{
    REQUIRE_WORKING(MissingCubeTextureCall());
    DDS_SPEC spec = DdsArgbSpec(4, 4, 1);
    // DdsHeader also derives a caps bit from this field, so it must be set before the header is
    // built.
    spec.caps2 = DDS_CUBE_ALL_FACES;
    Bytes texels;
    // Appends the faces in file order, each in its own colour, so swapped faces are noticed. The
    // product wraps at 32 bits: face 0 is 0xFF101010, face 1 is 0xFE202020 and face 5 is
    // 0xFA606060.
    for (DWORD face = 0; face < 6; ++face)
        texels = Concat({texels, ArgbBytes(std::vector<std::uint32_t>(16, 0xFF101010 * (face + 1)))});
    const Bytes dds = Dds(spec, texels);
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_Device, dds.data(), static_cast<UINT>(dds.size()), &cube),
              D3D_OK);
    ASSERT_NE(cube, nullptr);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(cube->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 4u);
    // The file brings one level only; the rest of the chain, 2 and 1, is added on loading.
    EXPECT_EQ(cube->GetLevelCount(), 3u);
    for (DWORD face = 0; face < 6; ++face)
        EXPECT_EQ(ReadTexels(cube, 4, 4, static_cast<D3DCUBEMAP_FACES>(face), 0u),
                  std::vector<std::uint32_t>(16, 0xFF101010 * (face + 1)));
    cube->Release();
    // A flat image is no cube map.
    const Bytes png = EncodePng(Pattern(4, 4), 4, 4, 4);
    // The pointer still holds the released cube's address here, so the null check below shows that
    // a failed call overwrites it.
    EXPECT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_Device, png.data(), static_cast<UINT>(png.size()), &cube),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(cube, nullptr);
}

TEST_F(TextureLoading, SurfaceTakesTheWholeImageWithTheKey)
{
    IDirect3DSurface9* surface = Surface(4, 4);
    ASSERT_NE(surface, nullptr);
    std::vector<std::uint32_t> pixels = Pattern(4, 4);
    pixels[0] = 0xFFFF00FF;
    const Bytes png = EncodePng(pixels, 4, 4, 4);
    D3DXIMAGE_INFO info{};
    // Null rectangles mean the whole surface and the whole image. With equal sizes no filter is
    // needed, and the texels must arrive unchanged apart from the keyed one.
    ASSERT_EQ(D3DXLoadSurfaceFromFileInMemory(surface, nullptr, nullptr, png.data(), static_cast<UINT>(png.size()),
                                              nullptr, D3DX_FILTER_NONE, 0xFFFF00FF, &info),
              D3D_OK);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
    std::vector<std::uint32_t> expected = pixels;
    expected[0] = 0;
    EXPECT_EQ(ReadTexels(surface, 4, 4), expected);
    surface->Release();
}

TEST_F(TextureLoading, SurfaceRectanglesAndScaling)
{
    IDirect3DSurface9* surface = Surface(8, 8);
    ASSERT_NE(surface, nullptr);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    // Fills row by row because Pitch may be larger than the 32 bytes of eight texels.
    for (UINT y = 0; y < 8; ++y)
        std::fill_n(reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch), 8,
                    0xFF123456u);
    surface->UnlockRect();
    // The 2 x 2 red block at (2, 2) of a 4 x 4 image, doubled into (4, 0)-(8, 4).
    std::vector<std::uint32_t> pixels(16, 0xFF0000FF);
    // Indices in rows of four: 10 is (2, 2), 11 is (3, 2), 14 is (2, 3) and 15 is (3, 3).
    for (int i : {10, 11, 14, 15})
        pixels[i] = 0xFFFF0000;
    const Bytes bmp = EncodeBmp(pixels, 4, 4, 3);
    // The right and bottom edges of a RECT are exclusive, so this enlarges 2 x 2 to 4 x 4.
    const RECT src{2, 2, 4, 4}, dest{4, 0, 8, 4};
    ASSERT_EQ(D3DXLoadSurfaceFromFileInMemory(surface, nullptr, &dest, bmp.data(), static_cast<UINT>(bmp.size()), &src,
                                              D3DX_FILTER_POINT, 0, nullptr),
              D3D_OK);
    const std::vector<D3DCOLOR> texels = ReadTexels(surface, 8, 8);
    // Also checks the texels outside the target, which must keep the fill colour.
    for (UINT y = 0; y < 8; ++y)
        for (UINT x = 0; x < 8; ++x)
            EXPECT_EQ(texels[y * 8 + x], x >= 4 && y < 4 ? 0xFFFF0000u : 0xFF123456u) << x << "," << y;
    // Reaches past both the 8 x 8 surface and the 4 x 4 image, so it serves as a bad destination
    // first and a bad source next.
    const RECT outside{6, 6, 10, 10};
    EXPECT_EQ(D3DXLoadSurfaceFromFileInMemory(surface, nullptr, &outside, bmp.data(), static_cast<UINT>(bmp.size()),
                                              nullptr, D3DX_FILTER_NONE, 0, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXLoadSurfaceFromFileInMemory(surface, nullptr, nullptr, bmp.data(), static_cast<UINT>(bmp.size()),
                                              &outside, D3DX_FILTER_NONE, 0, nullptr),
              D3DERR_INVALIDCALL);
    // The BMP headers take 54 bytes, so 30 end inside the second one.
    EXPECT_EQ(D3DXLoadSurfaceFromFileInMemory(surface, nullptr, nullptr, bmp.data(), 30, nullptr, D3DX_FILTER_NONE, 0,
                                              nullptr),
              D3DXERR_INVALIDDATA);
    surface->Release();
}

TEST_F(TextureLoading, SurfaceFromAFileAndFromMemory)
{
    const char* root = std::getenv("TIDEWICK_TEST_TMP");
    // Must hold before the next line, as a path can't be built from a null pointer.
    ASSERT_NE(root, nullptr);
    const std::filesystem::path folder = std::filesystem::path(root) / "TextureLoading.SurfaceFromAFile";
    std::filesystem::create_directories(folder);
    const Bytes tga = EncodeTga(Pattern(4, 4), 4, 4, 4);
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before D3DX opens it.
    std::ofstream(folder / "cursor.tga", std::ios::binary)
        .write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
    IDirect3DSurface9* surface = Surface(4, 4);
    ASSERT_NE(surface, nullptr);
    const std::wstring name = (folder / "cursor.tga").wstring();
    ASSERT_EQ(D3DXLoadSurfaceFromFile(surface, nullptr, nullptr, name.c_str(), nullptr, D3DX_FILTER_NONE, 0, nullptr),
              D3D_OK);
    EXPECT_EQ(ReadTexels(surface, 4, 4), Pattern(4, 4));
    // A file that can't be found reports the same code as a damaged one.
    EXPECT_EQ(D3DXLoadSurfaceFromFile(surface, nullptr, nullptr, (folder / "missing.tga").wstring().c_str(), nullptr,
                                      D3DX_FILTER_NONE, 0, nullptr),
              D3DXERR_INVALIDDATA);
    // Two R5G6B5 texels, pure green and pure blue, from the middle of a row.
    const WORD row[4] = {0xF800, 0x07E0, 0x001F, 0xF800};
    // Takes columns 1 and 2 of the row, leaving out the red at either end, and puts them in
    // columns 0 and 1 of row 3, which are texels 12 and 13.
    const RECT src{1, 0, 3, 1}, dest{0, 3, 2, 4};
    ASSERT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, &dest, row, D3DFMT_R5G6B5, sizeof(row), nullptr, &src,
                                        D3DX_FILTER_NONE, 0),
              D3D_OK);
    const std::vector<D3DCOLOR> texels = ReadTexels(surface, 4, 4);
    EXPECT_EQ(texels[12], 0xFF00FF00u);
    EXPECT_EQ(texels[13], 0xFF0000FFu);
    // Texel 14 lies just right of the target and still holds the pattern from the TGA load.
    EXPECT_EQ(texels[14], Pattern(4, 4)[14]);
    surface->Release();
    std::filesystem::remove_all(folder);
}
