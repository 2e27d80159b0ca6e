// The resource manager with a device: the free texture memory it reads, and a
// device loss with its reset passing through every Direct3D resource kind at
// once, which the device refuses to reset while a default-pool object lives.
#include "game/res/D3dCubeTexture.hpp"
#include "game/res/D3dCursor.hpp"
#include "game/res/D3dEffect.hpp"
#include "game/res/D3dFont.hpp"
#include "game/res/D3dIndexBuffer.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/D3dTextureSurface.hpp"
#include "game/res/D3dVertexBuffer.hpp"
#include "game/res/ResManager_pimpl.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

#include <algorithm>

namespace {

using res::IResource;

using ResManagerDeviceTest = restest::DeviceFixture;

TEST_F(ResManagerDeviceTest, TheFreeTextureMemoryComesFromTheDevice)
{
    // Under a software driver the device reports free system memory, which other
    // processes move between two readings: the stats must fall between readings
    // taken around them, give or take what a busy machine does meanwhile.
    const res::ResManager_pimpl pimpl;
    const UINT before = frame::Dev->GetAvailableTextureMem() >> 20;
    const UINT stats = pimpl.GetMemoryStats().FreeTextureMemory;
    const UINT after = frame::Dev->GetAvailableTextureMem() >> 20;
    constexpr UINT SlackMb = 512;
    EXPECT_GE(stats + SlackMb, std::min(before, after));
    EXPECT_LE(stats, std::max(before, after) + SlackMb);
}

TEST_F(ResManagerDeviceTest, EveryKindLetsTheDeviceResetAndComesBack)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    REQUIRE_LAYER(restest::LayerHasCubeTextures(), "IDirect3DDevice9::CreateCubeTexture");
    REQUIRE_LAYER(restest::LayerHasRenderTargets(), "IDirect3DDevice9::CreateRenderTarget");
    REQUIRE_LAYER(restest::LayerHasDepthStencils(), "IDirect3DDevice9::CreateDepthStencilSurface");
    REQUIRE_LAYER(restest::LayerHasVertexBuffers(), "IDirect3DDevice9::CreateVertexBuffer");
    REQUIRE_LAYER(restest::LayerHasIndexBuffers(), "IDirect3DDevice9::CreateIndexBuffer");
    REQUIRE_LAYER(restest::LayerHasCursor(), "IDirect3DDevice9::SetCursorProperties");
    restest::IMAGE image{4, 4, std::vector<D3DCOLOR>(16, 0xFF808080)};
    WriteFile("grey.tga", restest::EncodeTga(image));
    const D3DCOLOR faces[6] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    WriteFile("sky.dds", restest::EncodeCubeDds(4, faces));
    WriteFile("fog.fx", std::string("float Density;"));

    auto* texture = new res::D3dTexture(L"texture", L"", L"grey.tga", false, 0, D3DFMT_UNKNOWN);
    auto* cube = new res::D3dCubeTexture(L"cube", L"", L"sky.dds");
    auto* font = new res::D3dFont(L"font", L"", L"DejaVu Sans", 12, false, false);
    auto* effect = new res::D3dEffect(L"effect", L"", L"fog.fx", {L"Density"});
    auto* target = new res::D3dTextureSurface(L"target", L"", true, 16, 16, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET,
                                              D3DFMT_A8R8G8B8);
    auto* depth = new res::D3dTextureSurface(L"depth", L"", false, 16, 16, D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL,
                                             D3DFMT_D24S8);
    auto* plain = new res::D3dTextureSurface(L"plain", L"", false, 16, 16, D3DPOOL_DEFAULT, 0, D3DFMT_A8R8G8B8);
    auto* vertices = new res::D3dVertexBuffer(L"vertices", L"", 64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                              D3DFVF_XYZ, D3DPOOL_DEFAULT);
    auto* indices = new res::D3dIndexBuffer(L"indices", L"", 64, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, 2);
    auto* cursor = new res::D3dCursor(L"cursor", L"", L"grey.tga", 4, 4, 0, 0, D3DFMT_A8R8G8B8, 0);

    for (IResource* r : std::initializer_list<IResource*>{texture, cube, font, effect, target, depth, vertices})
        r->Lock();
    plain->Load();
    indices->Load();
    res::D3dCursor::SetActiveCursor(cursor);

    // Twice: the second loss finds what the first reset made.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(LoseAndReset(), D3D_OK) << "a default-pool object outlived the device-lost event";
        EXPECT_NE(texture->GetBaseTexture(), nullptr);
        EXPECT_NE(cube->GetBaseTexture(), nullptr);
        EXPECT_NE(font->GetFont(), nullptr);
        EXPECT_NE(effect->GetParamHandle(0), nullptr);
        EXPECT_NE(target->GetSurface(), nullptr);
        EXPECT_NE(depth->GetSurface(), nullptr);
        EXPECT_NE(vertices->GetBuffer(), nullptr);
        EXPECT_NE(cursor->GetSurface(), nullptr);
        EXPECT_EQ(plain->GetState(), res::Unloaded);
        EXPECT_EQ(indices->GetState(), res::Unloaded);
        plain->Load();
        indices->Load();
    }
    res::D3dCursor::ClearActiveCursor();
}

} // namespace
