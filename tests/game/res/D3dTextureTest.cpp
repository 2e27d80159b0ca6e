// Textures and cube textures from files in the game data: made on first use
// with the size and mip chain asked for, keyed colours made transparent, the
// errors of missing and damaged files, idle unloading that leaves no texture
// stage holding a released object, and a device reset that keeps them.
#include <vector>

#include "game/res/D3dCubeTexture.hpp"
#include "game/res/D3dTexture.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace {

using restest::ErrorLines;
using restest::IMAGE;
using res::IResource;

// Opaque green. The alpha byte is part of the comparison when a colour is keyed out, so it has to
// match the opaque pixels of the picture.
constexpr D3DCOLOR KEY = 0xFF00FF00;

// Opaque colours, the key colour on the diagonal.
IMAGE Picture(UINT width, UINT height)
{
    IMAGE image{width, height, {}};
    // Red grows with x and green with y in steps of 0x20, and blue is 0x40: the pixel at x 2, y 1
    // is 0xFF402040. That blue keeps a pixel off the diagonal from equalling the key. The steps
    // fit a byte up to a side of 8.
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x)
            image.Pixels.push_back(x == y ? KEY : 0xFF000000 | (x * 0x20) << 16 | (y * 0x20) << 8 | 0x40);
    return image;
}

class D3dTextureTest : public restest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // Stops when the base SetUp has failed, because the writes below depend on what it
        // prepares.
        if (HasFatalFailure())
            return;
        WriteFile("wall.tga", restest::EncodeTga(Picture(8, 4)));
        WriteFile("odd.tga", restest::EncodeTga(Picture(5, 3)));
        // Plain text under an image name: the file can be read, so the failure comes from decoding
        // it and not from opening it.
        WriteFile("bad.tga", std::string("this is no image"));
        // Six different colours, one for each face, in images with an edge of 4.
        const D3DCOLOR faces[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
        WriteFile("sky.dds", restest::EncodeCubeDds(4, faces));
    }

    // Level 0 of the texture as 0xAARRGGBB, rows from the top.
    static std::vector<D3DCOLOR> ReadLevel0(IDirect3DTexture9* texture)
    {
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        D3DLOCKED_RECT locked{};
        std::vector<D3DCOLOR> pixels;
        // On failure the result is an empty vector, which the callers catch by comparing sizes
        // before they index it.
        if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
            ADD_FAILURE() << "LockRect";
            return pixels;
        }
        for (UINT y = 0; y < desc.Height; ++y) {
            // Pitch counts bytes and may be larger than the width times four, so the row start is
            // computed on a byte pointer. The cast to D3DCOLOR needs a format with 32 bits per
            // pixel.
            const auto* row = reinterpret_cast<const D3DCOLOR*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
            // Copies just the visible pixels and leaves out the padding at the end of a row.
            pixels.insert(pixels.end(), row, row + desc.Width);
        }
        texture->UnlockRect(0);
        return pixels;
    }
};

TEST_F(D3dTextureTest, MadeOnFirstUseWithTheSizeAndLevelsAskedFor)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    struct CASE {
        const char* what;
        std::wstring file;
        bool disableMipMapping;
        UINT width, height, levels;
    };
    // A full chain halves both sides, rounding down but not below 1, until both are 1. So 8x4,
    // 4x2, 2x1, 1x1 are four levels, and 5x3, 2x1, 1x1 are three.
    const CASE cases[] = {
        {"a full chain", L"wall.tga", false, 8, 4, 4},
        {"one level", L"wall.tga", true, 8, 4, 1},
        {"the file's own sides, not powers of two", L"odd.tga", false, 5, 3, 3},
        {"an absolute name from disk", (m_Data / "wall.tga").wstring(), true, 8, 4, 1},
    };
    int n = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        auto* texture = new res::D3dTexture(L"t" + std::to_wstring(++n), L"", c.file, c.disableMipMapping, 0, D3DFMT_UNKNOWN);
        // The constructor only keeps the settings. The file is not turned into a texture until the
        // load.
        EXPECT_EQ(texture->GetBaseTexture(), nullptr);
        texture->Load();
        ASSERT_NE(texture->GetTexture(), nullptr);
        EXPECT_EQ(texture->GetBaseTexture(), static_cast<IDirect3DBaseTexture9*>(texture->GetTexture()));
        // The size is that of the file. A 5x3 image must not be enlarged to 8x4, which loaders do
        // by default.
        EXPECT_EQ(texture->GetWidth(), c.width);
        EXPECT_EQ(texture->GetHeight(), c.height);
        EXPECT_EQ(texture->GetTexture()->GetLevelCount(), c.levels);
        D3DSURFACE_DESC desc{};
        texture->GetTexture()->GetLevelDesc(0, &desc);
        // The managed pool is what lets a texture stay alive through a device reset.
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    }
}

TEST_F(D3dTextureTest, TheFormatAndTheKeyColourAreApplied)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    // The same file is loaded twice, once with a key and a fixed format and once with neither, so
    // that differences in the pixels come from these settings.
    auto* keyed = new res::D3dTexture(L"keyed", L"", L"wall.tga", true, KEY, D3DFMT_A8R8G8B8);
    auto* plain = new res::D3dTexture(L"plain", L"", L"wall.tga", true, 0, D3DFMT_UNKNOWN);
    keyed->Load();
    plain->Load();
    D3DSURFACE_DESC desc{};
    keyed->GetTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);

    // Built again in memory as the expected result. Its first four diagonal pixels are the ones
    // that hold the key.
    const IMAGE picture = Picture(8, 4);
    const std::vector<D3DCOLOR> keyedPixels = ReadLevel0(keyed->GetTexture());
    const std::vector<D3DCOLOR> plainPixels = ReadLevel0(plain->GetTexture());
    // Needed before the loop, which would read past the end if a level could not be locked.
    ASSERT_EQ(keyedPixels.size(), picture.Pixels.size());
    ASSERT_EQ(plainPixels.size(), picture.Pixels.size());
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
        SCOPED_TRACE(i);
        // The whole pixel becomes 0, colour included, and not just its alpha. Otherwise filtering
        // could blend green into the edges.
        EXPECT_EQ(keyedPixels[i], picture.Pixels[i] == KEY ? 0u : picture.Pixels[i]) << "the key becomes transparent black";
        EXPECT_EQ(plainPixels[i], picture.Pixels[i]) << "key colour 0 keys out nothing";
    }
}

TEST_F(D3dTextureTest, AFileThatIsMissingOrNoImageLeavesTheTextureUnloaded)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    restest::LogRecorder log;
    auto* missing = new res::D3dTexture(L"missing", L"", L"missing.tga", false, 0, D3DFMT_UNKNOWN);
    auto* bad = new res::D3dTexture(L"bad", L"", L"bad.tga", false, 0, D3DFMT_UNKNOWN);
    auto* badCube = new res::D3dCubeTexture(L"badcube", L"", L"bad.tga");

    // The file cannot be read, so Direct3D is never asked and there is no DirectX line: two lines,
    // not the three of a damaged file.
    std::vector<std::wstring> lines = ErrorLines([&] { missing->Load(); });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"Cannot get size of file: missing.tga");
    EXPECT_EQ(lines[1], L"res::IResource::Load: Name=missing");

    lines = ErrorLines([&] { bad->Load(); });
    ASSERT_EQ(lines.size(), 3u) << "the DirectX result, the text, the load";
    EXPECT_EQ(lines[1], L"Cannot load texture from file: bad.tga");
    // Locks where the others load, to show that the last line names the method that was called.
    lines = ErrorLines([&] { badCube->Lock(); });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], L"Cannot load cube texture from file: bad.tga");
    EXPECT_EQ(lines[2], L"res::IResource::Lock: Name=badcube");

    // The element type is spelled out because pointers to two different classes are listed, from
    // which no common type would be deduced.
    for (res::D3dBaseTexture* t : std::initializer_list<res::D3dBaseTexture*>{missing, bad, badCube}) {
        EXPECT_EQ(t->GetState(), res::Unloaded);
        EXPECT_EQ(t->GetBaseTexture(), nullptr);
        EXPECT_FALSE(t->IsManagedCreated());
    }
    ASSERT_FALSE(log.Messages.empty());
    EXPECT_EQ(log.Messages[0].Level, common::LOG_RESMNGR);
    // The line is written before the file is opened, so even a load that fails leaves a trace of
    // what it tried.
    EXPECT_EQ(log.Messages[0].Text, L"D3dTexture: Loading \"missing\" from: missing.tga");
}

TEST_F(D3dTextureTest, ACubeTextureHasItsEdgeLength)
{
    REQUIRE_LAYER(restest::LayerHasCubeTextures(), "IDirect3DDevice9::CreateCubeTexture");
    auto* sky = new res::D3dCubeTexture(L"sky", L"", L"sky.dds");
    sky->Load();
    ASSERT_NE(sky->GetCubeTexture(), nullptr);
    EXPECT_EQ(sky->GetBaseTexture(), static_cast<IDirect3DBaseTexture9*>(sky->GetCubeTexture()));
    // Asks the Direct3D object itself, since the base pointer alone does not tell a cube from a
    // flat texture.
    EXPECT_EQ(sky->GetBaseTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(sky->GetEdgeLength(), 4u);
    IResource::Unload(sky);
    EXPECT_EQ(sky->GetCubeTexture(), nullptr);
    EXPECT_EQ(sky->GetBaseTexture(), nullptr);
}

TEST_F(D3dTextureTest, AnIdleTextureIsUnboundBeforeItIsReleased)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    REQUIRE_LAYER(restest::LayerHasTextureStages(), "IDirect3DDevice9::GetTexture and SetTexture");
    auto* overlay = new res::D3dTexture(L"overlay", L"", L"wall.tga", true, 0, D3DFMT_UNKNOWN);
    auto* other = new res::D3dTexture(L"other", L"", L"odd.tga", true, 0, D3DFMT_UNKNOWN);
    overlay->Load();
    // Bound to two stages that are not next to each other, so that clearing just the first one
    // found would not pass.
    ASSERT_EQ(frame::Dev->SetTexture(0, overlay->GetBaseTexture()), D3D_OK);
    ASSERT_EQ(frame::Dev->SetTexture(3, overlay->GetBaseTexture()), D3D_OK);
    restest::SetNow(100.0f);
    // A Locked texture counts as in use, so it serves as the one that must stay bound.
    other->Lock();
    ASSERT_EQ(frame::Dev->SetTexture(1, other->GetBaseTexture()), D3D_OK);

    restest::SetNow(200.0f);
    // The clock has moved on by 100 since it was last set. The frame call unloads the idle overlay
    // and must take it off the device first, since a stage would otherwise keep its own reference
    // to it.
    res::g_ResManager->OnFrame();
    ASSERT_EQ(overlay->GetState(), res::Unloaded);
    EXPECT_EQ(overlay->GetBaseTexture(), nullptr) << "users read null, not the released object";
    for (const DWORD stage : {0u, 3u}) {
        // Starts as a pointer that is not null and never used, so that a null afterwards can only
        // have been written by GetTexture.
        IDirect3DBaseTexture9* bound = reinterpret_cast<IDirect3DBaseTexture9*>(1);
        EXPECT_EQ(frame::Dev->GetTexture(stage, &bound), D3D_OK);
        EXPECT_EQ(bound, nullptr) << "stage " << stage;
    }
    IDirect3DBaseTexture9* bound = nullptr;
    EXPECT_EQ(frame::Dev->GetTexture(1, &bound), D3D_OK);
    EXPECT_EQ(bound, other->GetBaseTexture()) << "other textures stay bound";
    // GetTexture adds a reference to the texture it returns. Without this release the object would
    // stay alive after its owner lets it go.
    if (bound != nullptr)
        bound->Release();
    EXPECT_EQ(frame::Dev->SetTexture(0, overlay->GetBaseTexture()), D3D_OK) << "null draws without texture";
}

TEST_F(D3dTextureTest, TexturesOutliveADeviceReset)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    REQUIRE_LAYER(restest::LayerHasCubeTextures(), "IDirect3DDevice9::CreateCubeTexture");
    auto* wall = new res::D3dTexture(L"wall", L"", L"wall.tga", false, 0, D3DFMT_UNKNOWN);
    auto* sky = new res::D3dCubeTexture(L"sky", L"", L"sky.dds");
    // One texture is Locked and the other only Loaded, so both states are seen to come through the
    // reset.
    wall->Lock();
    sky->Load();
    IDirect3DBaseTexture9* const wallBefore = wall->GetBaseTexture();
    IDirect3DBaseTexture9* const skyBefore = sky->GetBaseTexture();
    ASSERT_EQ(LoseAndReset(), D3D_OK);
    EXPECT_EQ(wall->GetBaseTexture(), wallBefore) << "managed: not made again";
    EXPECT_EQ(sky->GetBaseTexture(), skyBefore);
    EXPECT_EQ(sky->GetState(), res::Loaded);
}

} // namespace
