// The painted textures: every one loads through the D3DX layer as the game
// loads it, at the size its users expect, and painting again gives the same
// bytes.
#include <map>
#include <utility>
#include <string>

#include <d3dx9.h>
#include <gtest/gtest.h>

#include "tests/game/vfs/VfsTestFiles.hpp"
#include "tests/platform/d3d9/DeviceFixture.hpp"
#include "tests/tools/GeneratorRun.hpp"

namespace {

namespace fs = std::filesystem;

// Reads the textures in the game data folder and checks them in two ways. The Texgen tests need
// the fixture's device: they hand each file's bytes to D3DX from memory, then look at the image
// header or lock the decoded pixels. The TexgenRuns tests need no device; they run the generator
// as a separate program into a scratch folder and check its exit code and the files it leaves.
const fs::path TEXTURES = fs::path(GAMEDATA_DIR) / "Textures";

class Texgen : public DeviceFixture {};

TEST_F(Texgen, EveryTextureLoadsThroughD3dx)
{
    const std::vector<std::string> files = tooltest::SplitList(TEXTURE_FILES);
    // Keeps the loop from passing on an empty or cut-off list.
    ASSERT_GT(files.size(), 90u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = vfstest::ReadBytes(TEXTURES / file);
        ASSERT_FALSE(bytes.empty());
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(bytes.data(), static_cast<UINT>(bytes.size()), &info), D3D_OK);
        // D3DX has separate loaders for cube and flat textures, so the header read above decides
        // which one to call.
        if (info.ResourceType == D3DRTYPE_CUBETEXTURE) {
            IDirect3DCubeTexture9* cube = nullptr;
            ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_Device, bytes.data(), static_cast<UINT>(bytes.size()), &cube),
                      D3D_OK);
            cube->Release();
        } else {
            IDirect3DTexture9* texture = nullptr;
            ASSERT_EQ(D3DXCreateTextureFromFileInMemory(m_Device, bytes.data(), static_cast<UINT>(bytes.size()), &texture),
                      D3D_OK);
            texture->Release();
        }
    }
}

TEST_F(Texgen, TexturesHaveTheSizesAndKindsTheirUsersTake)
{
    struct EXPECTED {
        UINT Width, Height;
        D3DRESOURCETYPE Type;
        D3DXIMAGE_FILEFORMAT Format;
    };
    // For the cube map, width and height are those of one face.
    const std::map<std::string, EXPECTED> cases = {
        {"Bkg_Menu.png", {1024, 768, D3DRTYPE_TEXTURE, D3DXIFF_PNG}},
        {"Bkg_Start_5.png", {1024, 768, D3DRTYPE_TEXTURE, D3DXIFF_PNG}},
        {"Intro_Play.png", {1024, 768, D3DRTYPE_TEXTURE, D3DXIFF_PNG}},
        {"HUD.png", {512, 512, D3DRTYPE_TEXTURE, D3DXIFF_PNG}},
        {"MenuButton.png", {256, 192, D3DRTYPE_TEXTURE, D3DXIFF_PNG}},
        {"Ramka.png", {128, 80, D3DRTYPE_TEXTURE, D3DXIFF_PNG}},
        {"ItemSprites.png", {320, 64, D3DRTYPE_TEXTURE, D3DXIFF_PNG}},
        {"Cursor.png", {32, 32, D3DRTYPE_TEXTURE, D3DXIFF_PNG}},
        {"Hero.png", {256, 256, D3DRTYPE_TEXTURE, D3DXIFF_PNG}},
        {"Particle_Glow.dds", {64, 64, D3DRTYPE_TEXTURE, D3DXIFF_DDS}},
        {"EnvCube.dds", {64, 64, D3DRTYPE_CUBETEXTURE, D3DXIFF_DDS}},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        const std::string bytes = vfstest::ReadBytes(TEXTURES / file);
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(bytes.data(), static_cast<UINT>(bytes.size()), &info), D3D_OK);
        EXPECT_EQ(info.Width, expected.Width);
        EXPECT_EQ(info.Height, expected.Height);
        EXPECT_EQ(info.ResourceType, expected.Type);
        EXPECT_EQ(info.ImageFileFormat, expected.Format);
    }
    // The plain DDS carries its whole mip chain.
    const std::string glow = vfstest::ReadBytes(TEXTURES / "Particle_Glow.dds");
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(glow.data(), static_cast<UINT>(glow.size()), &info), D3D_OK);
    // A full chain halves 64 down to 1: 64, 32, 16, 8, 4, 2, 1, which makes seven levels.
    EXPECT_EQ(info.MipLevels, 7u);
}

// The creatures' meshes map their eyes, pupils and fins into the strip below
// the body pattern; each skin keeps that strip so the faces read: bright eye
// whites, dark pupils with a catch light, and fins unlike the eyes.
TEST_F(Texgen, CreatureSkinsKeepTheFaceStripTheirMeshesAddress)
{
    for (const char* name : {"Hero", "Crab", "Eel", "Puffer", "Angler"}) {
        SCOPED_TRACE(name);
        const std::string bytes = vfstest::ReadBytes(TEXTURES / (std::string(name) + ".png"));
        IDirect3DTexture9* texture = nullptr;
        // Asking for A8R8G8B8 fixes the byte order that the brightness check relies on, whatever
        // the PNG stores. One level without filtering keeps the painted texels as they are, and
        // the managed pool lets the texture be locked.
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_Device, bytes.data(), static_cast<UINT>(bytes.size()),
                                                      D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                                                      D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr,
                                                      nullptr, &texture),
                  D3D_OK);
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Mean brightness 0 to 255 of the texel at (u, v).
        const auto brightness = [&](double u, double v) {
            // The products are cut down to whole texels, so u and v must stay below 1. In a 256 by
            // 256 skin, (0.62, 0.8) is texel (158, 204).
            const auto x = static_cast<UINT>(u * desc.Width), y = static_cast<UINT>(v * desc.Height);
            // Rows are Pitch bytes apart, which may be more than Width * 4. A8R8G8B8 lies in
            // memory as blue, green, red, alpha.
            const unsigned char* bgra = static_cast<const unsigned char*>(locked.pBits) + y * locked.Pitch + x * 4;
            return (bgra[0] + bgra[1] + bgra[2]) / 3;
        };
        // The four probes lie at v of 0.75 or more, in the bottom quarter of the skin.
        EXPECT_GT(brightness(0.62, 0.8), 200) << "eye white";
        EXPECT_LT(brightness(0.95, 0.95), 50) << "pupil";
        // The point is 22 percent across and 36 percent down a cell a quarter of the texture wide
        // that starts at (0.75, 0.75). That gives (0.805, 0.84), or texel (206, 215) at 256 by
        // 256, in the same cell as the pupil probe.
        EXPECT_GT(brightness(0.75 + 0.22 * 0.25, 0.75 + 0.36 * 0.25), 200) << "catch light";
        // The same limit of 200 that the eye white must exceed, so the two cannot pass with equal
        // brightness.
        EXPECT_LT(brightness(0.25, 0.8), 200) << "fin";
        // The locked pointer ends here, so all brightness calls come before it.
        texture->UnlockRect(0);
        texture->Release();
    }
}

// The cursor is loaded into a plain surface with its own size, as the game
// makes its cursor; the arrow's tip at the hot spot is opaque and its far
// corner clear.
TEST_F(Texgen, CursorLoadsIntoAPlainSurface)
{
    const std::string bytes = vfstest::ReadBytes(TEXTURES / "Cursor.png");
    IDirect3DSurface9* surface = nullptr;
    // The surface has the cursor's own 32 by 32 size, so the unfiltered load below copies texel
    // for texel. Another size would crop or pad the image instead of scaling it.
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(32, 32, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &surface, nullptr), D3D_OK);
    ASSERT_EQ(D3DXLoadSurfaceFromFileInMemory(surface, nullptr, nullptr, bytes.data(), static_cast<UINT>(bytes.size()), nullptr,
                                              D3DX_FILTER_NONE, 0, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* rows = static_cast<const unsigned char*>(locked.pBits);
    // Alpha is the fourth byte of each texel, hence the + 3.
    const auto alpha = [&](int x, int y) { return rows[y * locked.Pitch + x * 4 + 3]; };
    EXPECT_GT(alpha(2, 3), 200);
    // Clear has to mean exactly 0 here, as even a faint alpha would show as a smudge beside the
    // arrow.
    EXPECT_EQ(alpha(30, 2), 0);
    surface->UnlockRect();
    surface->Release();
}

// The blob shadow is drawn with its own colour and alpha: dark, densest in
// the middle, falling off smoothly to nothing before the edge.
TEST_F(Texgen, ShadowIsADarkSoftDisc)
{
    const std::string bytes = vfstest::ReadBytes(TEXTURES / "Shadow.png");
    IDirect3DSurface9* surface = nullptr;
    // As with the cursor, the surface size must match the image because nothing is scaled.
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(128, 128, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &surface, nullptr), D3D_OK);
    ASSERT_EQ(D3DXLoadSurfaceFromFileInMemory(surface, nullptr, nullptr, bytes.data(), static_cast<UINT>(bytes.size()), nullptr,
                                              D3DX_FILTER_NONE, 0, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* rows = static_cast<const unsigned char*>(locked.pBits);
    const auto texel = [&](int x, int y, int channel) { return rows[y * locked.Pitch + x * 4 + channel]; };
    EXPECT_GT(texel(64, 64, 3), 120);
    // One above the highest alpha, so the centre texel passes the first comparison whatever its
    // value.
    int previous = 256;
    // Walks the middle row from the centre to the right edge. Equal neighbours are allowed, so a
    // flat core or a clear rim passes, but a rise in alpha fails.
    for (int x = 64; x < 128; ++x) {
        SCOPED_TRACE(x);
        EXPECT_LE(texel(x, 64, 3), previous);
        previous = texel(x, 64, 3);
        // The colour must stay dark even where alpha has reached 0, so that blending between
        // texels brings in no light fringe.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_LT(texel(x, 64, channel), 40);
    }
    // The four corners and the middle of each side must be fully clear; any alpha left there would
    // show the square outline of the texture.
    for (const auto& [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {64, 0}, {0, 64}, {127, 64}, {64, 127}})
        EXPECT_EQ(texel(x, y, 3), 0) << x << "," << y;
    surface->UnlockRect();
    surface->Release();
}

// One of each family of painter, so every code path is run twice more.
TEST(TexgenRuns, PaintingAgainGivesTheSameBytes)
{
    const std::vector<std::string> files = {"Hero.png",      "Shield.png",        "WreckMast.png", "Rock1.png",
                                            "Ground4.png",   "Caustics.png",
                                            "HUD.png",       "Icon_Controls_Esc.png", "Intro_Play.png", "Bkg_Start_2.png",
                                            "EnvCube.dds",   "Particle_Glow.dds"};
    const fs::path root = vfstest::MakeTestFolder();
    // Each run gets a folder of its own, so the second cannot overwrite or reuse the files of the
    // first.
    for (const char* run : {"a", "b"}) {
        std::vector<std::string> arguments{(root / run).string()};
        arguments.insert(arguments.end(), files.begin(), files.end());
        ASSERT_EQ(tooltest::RunTool(TEXGEN_PATH, arguments), 0);
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string first = vfstest::ReadBytes(root / "a" / file);
        // Without this, two empty results would count as equal.
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == vfstest::ReadBytes(root / "b" / file));
        // The stored texture must match too, so a change to a painter fails here until the game
        // data is painted again.
        EXPECT_TRUE(first == vfstest::ReadBytes(TEXTURES / file));
    }
}

TEST(TexgenRuns, RefusesUnknownNamesAndMissingArguments)
{
    const fs::path root = vfstest::MakeTestFolder();
    // Here both a missing list of names and an unknown name give exit code 2.
    EXPECT_EQ(tooltest::RunTool(TEXGEN_PATH, {root.string()}), 2);
    EXPECT_EQ(tooltest::RunTool(TEXGEN_PATH, {root.string(), "Nothing.png"}), 2);
    // A refused name must not leave a file behind.
    EXPECT_FALSE(fs::exists(root / "Nothing.png"));
}

} // namespace
