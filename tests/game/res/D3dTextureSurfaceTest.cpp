// Texture surfaces: the object each kind and usage makes, default-pool objects
// kept in the default pool, the log line and the error lines of a failed
// creation, and a device loss after which a Loaded surface is made again on
// its next load and a Locked one right after the reset.
#include "game/res/D3dTextureSurface.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace {

using res::IResource;
using restest::ErrorLines;

class D3dTextureSurfaceTest : public restest::DeviceFixture {
protected:
    static D3DSURFACE_DESC Desc(IDirect3DSurface9* surface)
    {
        D3DSURFACE_DESC desc{};
        // EXPECT and not ASSERT, since the function returns a value. After a failure the caller
        // compares against a zeroed description.
        EXPECT_EQ(surface->GetDesc(&desc), D3D_OK);
        return desc;
    }
};

TEST_F(D3dTextureSurfaceTest, EachKindMakesItsObject)
{
    REQUIRE_LAYER(restest::LayerHasRenderTargets(), "IDirect3DDevice9::CreateRenderTarget");
    REQUIRE_LAYER(restest::LayerHasDepthStencils(), "IDirect3DDevice9::CreateDepthStencilSurface");
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    struct CASE {
        // Used for the trace only, so that a failure inside the loop tells which kind it belongs
        // to.
        const char* what;
        bool isTexture;
        D3DPOOL pool;
        DWORD usage;
        D3DFORMAT format;
        // What the surface turns out to be.
        DWORD madeUsage;
        D3DPOOL madePool;
    };
    // Without the texture flag the usage picks the call: render target first, then depth-stencil,
    // otherwise an off-screen surface. With the flag a texture is made, and its pool is the
    // default one even when managed was asked for.
    const CASE cases[] = {
        {"an off-screen surface", false, D3DPOOL_DEFAULT, 0, D3DFMT_A8R8G8B8, 0, D3DPOOL_DEFAULT},
        {"an off-screen surface in system memory", false, D3DPOOL_SYSTEMMEM, 0, D3DFMT_X8R8G8B8, 0, D3DPOOL_SYSTEMMEM},
        {"a render target", false, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
         D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT},
        {"render target before depth-stencil", false, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL,
         D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT},
        {"a depth-stencil surface", false, D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24S8,
         D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT},
        {"a render-target texture", true, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
         D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT},
        {"a texture asked for in the managed pool", true, D3DPOOL_MANAGED, 0, D3DFMT_A8R8G8B8,
         0, D3DPOOL_DEFAULT},
    };
    int n = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives every surface its own name: s1, s2 and so on.
        auto* surface =
            new res::D3dTextureSurface(L"s" + std::to_wstring(++n), L"", c.isTexture, 32, 16, c.pool, c.usage, c.format);
        // The pool is already settled by the constructor, so it can be asked for before anything
        // is created.
        EXPECT_EQ(surface->GetPool(), c.madePool);
        surface->Load();
        ASSERT_NE(surface->GetSurface(), nullptr);
        const D3DSURFACE_DESC desc = Desc(surface->GetSurface());
        EXPECT_EQ(desc.Width, 32u);
        EXPECT_EQ(desc.Height, 16u);
        EXPECT_EQ(desc.Format, c.format);
        // Only the two usage bits that tell the kinds apart are compared. The description may
        // carry other bits that do not matter here.
        EXPECT_EQ(desc.Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL), c.madeUsage);
        EXPECT_EQ(desc.Pool, c.madePool);
        if (c.isTexture) {
            ASSERT_NE(surface->GetTexture(), nullptr);
            // One level only: the surface is the whole texture and no smaller levels exist that
            // would have to be kept up to date.
            EXPECT_EQ(surface->GetTexture()->GetLevelCount(), 1u);
            IDirect3DSurface9* level0 = nullptr;
            // GetSurfaceLevel adds a reference to what it returns, hence the Release below.
            // Without it the surface would outlive Unload and block a later device reset.
            ASSERT_EQ(surface->GetTexture()->GetSurfaceLevel(0, &level0), D3D_OK);
            EXPECT_EQ(level0, surface->GetSurface());
            level0->Release();
        } else {
            EXPECT_EQ(surface->GetTexture(), nullptr);
        }
        // Unload must clear both pointers, because for a texture kind they refer to the same
        // memory and would dangle together.
        IResource::Unload(surface);
        EXPECT_EQ(surface->GetSurface(), nullptr);
        EXPECT_EQ(surface->GetTexture(), nullptr);
    }
}

TEST_F(D3dTextureSurfaceTest, ACreationIsLoggedAndItsFailureDescribed)
{
    restest::LogRecorder log;
    // The width of zero makes the creation fail. The two usage flags are there to show how a
    // combination is spelled in the text.
    auto* zero = new res::D3dTextureSurface(L"zero", L"", false, 0, 16, D3DPOOL_SYSTEMMEM,
                                            D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFMT_A8R8G8B8);
    const std::vector<std::wstring> lines = ErrorLines([&] { zero->Load(); });
    // The same list of values ends both the log line and the error line, so it is written once.
    const std::wstring values =
        L"Name=zero, IsTexture=false, Width=0, Height=16, Pool=SYSTEMMEM, Usage=DYNAMIC | WRITEONLY, Format=A8R8G8B8";
    // The log line is written although the creation fails, and the error lines do not reach this
    // recorder, so exactly one message is expected.
    ASSERT_EQ(log.Messages.size(), 1u);
    EXPECT_EQ(log.Messages[0].Level, common::LOG_RESMNGR);
    EXPECT_EQ(log.Messages[0].Text, L"D3dTextureSurface.CreateSurface: " + values);
    // The lines run from the failing call outwards: the Direct3D method, the resource with its
    // values, then the load. The first line is not compared.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], L"IDirect3DDevice9::CreateOffscreenPlainSurface");
    EXPECT_EQ(lines[2], L"Cannot create resource of type D3dTextureSurface. " + values);
    EXPECT_EQ(lines[3], L"res::IResource::Load: Name=zero");
    EXPECT_EQ(zero->GetState(), res::Unloaded);
}

TEST_F(D3dTextureSurfaceTest, AfterADeviceLossLoadedSurfacesWaitForTheirNextLoad)
{
    // The three surfaces have the same size and format and differ only in pool and state, so the
    // different outcomes below come from those two.
    auto* loaded = new res::D3dTextureSurface(L"loaded", L"", false, 16, 16, D3DPOOL_DEFAULT, 0, D3DFMT_A8R8G8B8);
    auto* locked = new res::D3dTextureSurface(L"locked", L"", false, 16, 16, D3DPOOL_DEFAULT, 0, D3DFMT_A8R8G8B8);
    auto* memory = new res::D3dTextureSurface(L"memory", L"", false, 16, 16, D3DPOOL_SYSTEMMEM, 0, D3DFMT_A8R8G8B8);
    loaded->Load();
    locked->Lock();
    memory->Load();
    // Kept for comparison only, with no reference added. An equal pointer afterwards means the
    // surface was never released.
    IDirect3DSurface9* const memoryBefore = memory->GetSurface();

    // Direct3D refuses to reset a device while a default-pool resource is alive, so D3D_OK is
    // itself the proof that both were let go.
    ASSERT_EQ(LoseAndReset(), D3D_OK) << "every default-pool surface was released";
    EXPECT_EQ(loaded->GetState(), res::Unloaded);
    EXPECT_EQ(loaded->GetSurface(), nullptr) << "not made at the reset";
    // The state stays Locked through the loss, and that is what tells the reset to make the
    // surface again.
    EXPECT_EQ(locked->GetState(), res::Locked);
    EXPECT_NE(locked->GetSurface(), nullptr) << "made again right after the reset";
    EXPECT_EQ(memory->GetState(), res::Loaded);
    EXPECT_EQ(memory->GetSurface(), memoryBefore) << "system memory survives a reset";

    // An ordinary load is enough to bring the surface back; it needs no new object or settings.
    loaded->Load();
    EXPECT_NE(loaded->GetSurface(), nullptr);
    EXPECT_EQ(loaded->GetState(), res::Loaded);
}

TEST_F(D3dTextureSurfaceTest, ATextureKindSurfaceGoesBeforeAResetWhateverItsPool)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    // Managed resources normally survive a reset. This one is placed in the default pool despite
    // the request, so it must be released by its real pool and not by the one asked for.
    auto* target = new res::D3dTextureSurface(L"shadow", L"", true, 32, 32, D3DPOOL_MANAGED, D3DUSAGE_RENDERTARGET,
                                              D3DFMT_A8R8G8B8);
    target->Lock();
    ASSERT_EQ(LoseAndReset(), D3D_OK);
    ASSERT_NE(target->GetTexture(), nullptr);
    // The surface made after the reset is in the default pool again, so the next loss will release
    // it as well.
    EXPECT_EQ(Desc(target->GetSurface()).Pool, D3DPOOL_DEFAULT);
}

} // namespace
