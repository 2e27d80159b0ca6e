// The device core: its OpenGL context, clearing and presenting, read-back in
// Direct3D's byte order, viewports, references and the shut-down order.
#include <cstring>
#include <string>
#include <vector>

#include "DeviceFixture.hpp"

#include <GL/gl.h>

namespace {

using DeviceTest = DeviceFixture;

// Reads OpenGL state of the device's context, which the device leaves current.
template <class F>
F Gl(const char* name)
{
    // SDL looks the function up by name and F is trusted to match its signature, since the cast
    // hides a mismatch from the compiler. The lookup needs a current context, which the fixture's
    // device provides.
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// Checks that the context is at least OpenGL 2.1 and, where profiles exist, that it is a
// compatibility one.
TEST_F(DeviceTest, RunsOnACompatibilityContext)
{
    auto getString = Gl<const GLubyte* (*)(GLenum)>("glGetString");
    auto getIntegerv = Gl<void (*)(GLenum, GLint*)>("glGetIntegerv");
    ASSERT_NE(getString, nullptr);
    GLint major = 0;
    GLint minor = 0;
    getIntegerv(0x821B /* GL_MAJOR_VERSION */, &major);
    getIntegerv(0x821C /* GL_MINOR_VERSION */, &minor);
    const char* version = reinterpret_cast<const char*>(getString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // Folds the version into one number, so 2.1 becomes 21 and 4.5 becomes 45. This works because
    // minor versions stay below ten.
    EXPECT_GE(major * 10 + minor, 21) << version;
    // Profiles came with OpenGL 3.2. An older context does not know the profile query, so it is
    // not asked.
    if (major * 10 + minor >= 32) {
        GLint profile = 0;
        getIntegerv(0x9126 /* GL_CONTEXT_PROFILE_MASK */, &profile);
        EXPECT_TRUE(profile & 0x2 /* GL_CONTEXT_COMPATIBILITY_PROFILE_BIT */) << version;
    }
}

// Clears everything to one colour and a corner to another, then reads the result in two ways:
// pixel by pixel through the fixture, and as raw bytes through a system-memory copy.
TEST_F(DeviceTest, ClearedColourReadsBackInDirect3DByteOrder)
{
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                              D3DCOLOR_XRGB(0x33, 0x66, 0x99), 1.0f, 0),
              D3D_OK);
    // A rectangle at the top left stays at the top left.
    const D3DRECT topLeft{0, 0, 8, 4};
    // The right and bottom edges of a D3DRECT are exclusive. This one covers columns 0 to 7 and
    // rows 0 to 3, so (7, 3) is red while (8, 3) and (0, 4) keep the first colour. A picture
    // flipped vertically would fail here.
    ASSERT_EQ(m_Device->Clear(1, &topLeft, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0xFF, 0x00, 0x00), 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_Device->EndScene(), D3D_OK);
    ASSERT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(7, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(8, 3), 0xFF336699u);
    EXPECT_EQ(Pixel(0, 4), 0xFF336699u);
    // D3DCOLOR_XRGB fills alpha with 0xFF, which is why the expected values start with FF.
    EXPECT_EQ(Pixel(Width - 1, Height - 1), 0xFF336699u);

    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData needs a system-memory surface of the same size and format as the render
    // target.
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(Width, Height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    ASSERT_EQ(m_Device->GetRenderTargetData(back, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const BYTE* row0 = static_cast<const BYTE*>(locked.pBits);
    // Rows are Pitch bytes apart, which may be more than Width * 4. Row 10 lies below the red
    // rectangle and so shows the background.
    const BYTE* row10 = row0 + 10 * locked.Pitch;
    EXPECT_EQ(row0[0], 0x00);
    EXPECT_EQ(row0[2], 0xFF) << "red is the third byte";
    // The pixel 0xFF336699 is stored with its lowest byte first: 99, 66, 33, FF.
    EXPECT_EQ(row10[0], 0x99) << "blue first";
    EXPECT_EQ(row10[1], 0x66);
    EXPECT_EQ(row10[2], 0x33);
    ASSERT_EQ(copy->UnlockRect(), D3D_OK);
    copy->Release();
    back->Release();
}

// Sets up colour masks and a scissor that would stop ordinary drawing, clears through them, and
// then checks that OpenGL has the masks and scissor back afterwards.
TEST_F(DeviceTest, ClearIgnoresWriteMasksAndScissorButKeepsToTheViewport)
{
    // Paints the whole target black while the viewport still covers it, so that untouched pixels
    // can be recognised later.
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_Device->SetRenderState(D3DRS_COLORWRITEENABLE, 0), D3D_OK);
    ASSERT_EQ(m_Device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE), D3D_OK);
    const RECT scissor{0, 0, 1, 1};
    ASSERT_EQ(m_Device->SetScissorRect(&scissor), D3D_OK);
    // A 64 by 48 target gives a viewport of 32 by 24 at the top left.
    const D3DVIEWPORT9 half{0, 0, Width / 2, Height / 2, 0.0f, 1.0f};
    ASSERT_EQ(m_Device->SetViewport(&half), D3D_OK);
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    // Spans columns 30 to 63, but the viewport ends at column 32. Only columns 30 and 31 may turn
    // blue, so (31, 0) is blue and (32, 0) stays black.
    const D3DRECT beyond{Width / 2 - 2, 0, Width, 2};
    ASSERT_EQ(m_Device->Clear(1, &beyond, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);

    EXPECT_EQ(Pixel(Width / 2 - 1, Height / 2 - 1), 0xFF00FF00u) << "the whole viewport, masks and scissor aside";
    EXPECT_EQ(Pixel(Width / 2, Height / 2), 0xFF000000u) << "nothing outside the viewport";
    EXPECT_EQ(Pixel(Width / 2 - 1, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(Width / 2, 0), 0xFF000000u) << "a rectangle is cut to the viewport";

    auto getBooleanv = Gl<void (*)(GLenum, GLboolean*)>("glGetBooleanv");
    auto isEnabled = Gl<GLboolean (*)(GLenum)>("glIsEnabled");
    // Starts as all ones, so the check passes only if OpenGL really reports four disabled masks.
    GLboolean mask[4] = {1, 1, 1, 1};
    getBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_FALSE(mask[0] || mask[1] || mask[2] || mask[3]) << "the program's masks are back";
    EXPECT_TRUE(isEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    Gl<void (*)(GLenum, GLint*)>("glGetIntegerv")(GL_SCISSOR_BOX, box);
    // OpenGL counts rows from the bottom. A scissor of height 1 at the top of 48 rows starts at 48
    // - 1 = 47.
    EXPECT_EQ(box[1], static_cast<GLint>(Height) - 1) << "the scissor rectangle, bottom-up for OpenGL";
}

TEST_F(DeviceTest, ClearChecksItsArguments)
{
    // One rectangle is announced but no array is given. The next call names no buffer to clear.
    EXPECT_EQ(m_Device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->Clear(0, nullptr, 0, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    D3DPRESENT_PARAMETERS p = WindowedParams(Width, Height);
    // After this Reset there is no depth buffer, which makes a depth clear invalid and changes the
    // default of D3DRS_ZENABLE.
    p.EnableAutoDepthStencil = FALSE;
    ASSERT_EQ(m_Device->Reset(&p), D3D_OK);
    EXPECT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    DWORD zenable = 1;
    ASSERT_EQ(m_Device->GetRenderState(D3DRS_ZENABLE, &zenable), D3D_OK);
    EXPECT_EQ(zenable, static_cast<DWORD>(D3DZB_FALSE)) << "no depth buffer, no depth test by default";
    // A pointer that is not null, so the check below proves that the failing call wrote null to
    // it. The value is never dereferenced.
    IDirect3DSurface9* depth = reinterpret_cast<IDirect3DSurface9*>(1);
    EXPECT_EQ(m_Device->GetDepthStencilSurface(&depth), D3DERR_NOTFOUND);
    EXPECT_EQ(depth, nullptr);
}

TEST_F(DeviceTest, ViewportMustLieInTheRenderTarget)
{
    D3DVIEWPORT9 viewport{};
    ASSERT_EQ(m_Device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, Width);
    EXPECT_EQ(viewport.Height, Height);
    // Starting at column 1 with the full width of 64 reaches column 65, one past the target's
    // edge.
    const D3DVIEWPORT9 tooWide{1, 0, Width, Height, 0.0f, 1.0f};
    EXPECT_EQ(m_Device->SetViewport(&tooWide), D3DERR_INVALIDCALL);
    const D3DVIEWPORT9 inside{4, 4, 8, 8, 0.25f, 0.75f};
    ASSERT_EQ(m_Device->SetViewport(&inside), D3D_OK);
    ASSERT_EQ(m_Device->GetViewport(&viewport), D3D_OK);
    // A byte comparison works because the structure holds only four-byte members and has no
    // padding.
    EXPECT_EQ(std::memcmp(&viewport, &inside, sizeof viewport), 0);
}

// MultiplyTransform puts the given matrix first: a scale then the translation
// already set, so the translation row stays as it was.
TEST_F(DeviceTest, MultiplyTransformPutsTheGivenMatrixFirst)
{
    // Direct3D multiplies row vectors, so the translation sits in the fourth row.
    D3DMATRIX translation{};
    translation._11 = translation._22 = translation._33 = translation._44 = 1.0f;
    translation._41 = 5.0f;
    translation._42 = 6.0f;
    translation._43 = 7.0f;
    ASSERT_EQ(m_Device->SetTransform(D3DTS_WORLD, &translation), D3D_OK);
    D3DMATRIX scale{};
    scale._11 = 2.0f;
    scale._22 = 3.0f;
    scale._33 = 4.0f;
    scale._44 = 1.0f;
    ASSERT_EQ(m_Device->MultiplyTransform(D3DTS_WORLD, &scale), D3D_OK);

    D3DMATRIX world{};
    ASSERT_EQ(m_Device->GetTransform(D3DTS_WORLD, &world), D3D_OK);
    // Scale times translation leaves 5, 6, 7 in the last row, because the scale's own last row is
    // 0, 0, 0, 1. The opposite order would give 10, 18, 28. All values are small whole numbers, so
    // they compare exactly.
    D3DMATRIX expected = scale;
    expected._41 = 5.0f;
    expected._42 = 6.0f;
    expected._43 = 7.0f;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(world.m[r][c], expected.m[r][c]) << r << ", " << c;
    EXPECT_EQ(m_Device->MultiplyTransform(D3DTS_WORLD, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, ScenesDoNotNest)
{
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    EXPECT_EQ(m_Device->BeginScene(), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_Device->EndScene(), D3D_OK);
    EXPECT_EQ(m_Device->EndScene(), D3DERR_INVALIDCALL);
}

// Every object handed out holds one reference on the device, and the device lives until the last
// of them is released.
TEST_F(DeviceTest, ObjectsHoldTheDeviceAndOutliveItsRelease)
{
    const ULONG start = RefCount(m_Device);
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &surface, nullptr), D3D_OK);
    // RefCount is read after each step: one more for the surface, another for the back buffer, and
    // one fewer when the back buffer is let go.
    EXPECT_EQ(RefCount(m_Device), start + 1);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    EXPECT_EQ(RefCount(m_Device), start + 2);
    EXPECT_EQ(back->Release(), 0u);
    EXPECT_EQ(RefCount(m_Device), start + 1);

    // The game's shut-down order: the device first, then the window, then the rest.
    EXPECT_EQ(m_Device->Release(), 1u);
    // TearDown would otherwise release the device a second time. The one reference still open
    // belongs to the surface.
    m_Device = nullptr;
    ASSERT_TRUE(DestroyWindow(m_Wnd));
    IDirect3DDevice9* owner = nullptr;
    ASSERT_EQ(surface->GetDevice(&owner), D3D_OK);
    // Gives back the reference from GetDevice. The pointer stays usable in the next line because
    // the surface still holds the device.
    owner->Release();
    ASSERT_EQ(owner->ColorFill(surface, nullptr, 0xFF123456), D3D_OK) << "the context is still there";
    D3DLOCKED_RECT locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*static_cast<const DWORD*>(locked.pBits), 0xFF123456u);
    surface->UnlockRect();
    // Ends the surface and with it the last hold on the device, so owner must not be used after
    // this.
    EXPECT_EQ(surface->Release(), 0u);
}

// Makes a second device on the fixture's window for each kind, while the first device still
// exists.
TEST_F(DeviceTest, BothVertexProcessingKindsMakeADevice)
{
    for (DWORD flags : {DWORD(D3DCREATE_SOFTWARE_VERTEXPROCESSING), DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING)}) {
        // Built anew on each pass because CreateDevice writes the chosen size back into it, and
        // the second pass must start from zero again.
        D3DPRESENT_PARAMETERS p = WindowedParams(0, 0);
        IDirect3DDevice9* device = nullptr;
        ASSERT_EQ(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd, flags, &p, &device), D3D_OK);
        EXPECT_EQ(p.BackBufferWidth, 320u) << "a zero size takes the client area";
        EXPECT_EQ(p.BackBufferHeight, 240u);
        EXPECT_EQ(device->Release(), 0u);
    }
    D3DPRESENT_PARAMETERS p = WindowedParams(Width, Height);
    IDirect3DDevice9* device = nullptr;
    // Flags of 0 name no kind of vertex processing, so creation is refused.
    EXPECT_EQ(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd, 0, &p, &device), D3DERR_INVALIDCALL);
    EXPECT_EQ(device, nullptr);
}

// A context too old for the calls the device makes gives no device, and SDL's
// log says which version it had and which it needed.
TEST_F(DeviceTest, AContextBelowTheNeededOpenGlVersionMakesNoDevice)
{
    std::vector<std::string> logged;
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    // Keeps SDL's current log function and its data so that both can be put back.
    SDL_LogGetOutputFunction(&previous, &previousData);
    SDL_LogSetOutputFunction(
        [](void* data, int, SDL_LogPriority, const char* message) {
            // SDL takes a plain function pointer, so the lambda captures nothing and gets the
            // vector through the data argument.
            static_cast<std::vector<std::string>*>(data)->push_back(message);
        },
        &logged);
    // Asks for a version that no context reaches, so the next CreateDevice has to fail on the
    // version check.
    D3D9Layer_NeedOpenGLVersion(99, 0);
    D3DPRESENT_PARAMETERS p = WindowedParams(Width, Height);
    IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(1);
    // The result is stored and checked only later. An ASSERT here could leave the test before the
    // needed version and the log function are restored, and SDL would then keep a pointer to a
    // vector that is gone.
    const HRESULT hr = m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                           &p, &device);
    D3D9Layer_NeedOpenGLVersion(4, 5);
    SDL_LogSetOutputFunction(previous, previousData);

    EXPECT_EQ(hr, D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("the device needs OpenGL 99.0"), std::string::npos) << logged[0];
    // Only the major version is matched, so any 4.x context passes.
    EXPECT_NE(logged[0].find("the OpenGL context is version 4."), std::string::npos) << logged[0];

    // The device made before is untouched, and with the usual need devices are made again.
    EXPECT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    p = WindowedParams(Width, Height);
    ASSERT_EQ(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                  &device),
              D3D_OK);
    EXPECT_EQ(device->Release(), 0u);
}

// Compares the interval asked for with the one SDL reports: 0 from the fixture's parameters, then
// 1 after a Reset.
TEST_F(DeviceTest, PresentationIntervalSetsTheSwapInterval)
{
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0) << "D3DPRESENT_INTERVAL_IMMEDIATE";
    D3DPRESENT_PARAMETERS p = WindowedParams(Width, Height);
    p.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    ASSERT_EQ(m_Device->Reset(&p), D3D_OK);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
    p.PresentationInterval = D3DPRESENT_INTERVAL_TWO;
    EXPECT_EQ(m_Device->Reset(&p), D3DERR_INVALIDCALL) << "not among the device's presentation intervals";
}

TEST_F(DeviceTest, AvailableTextureMemoryIsInWholeMegabytes)
{
    const UINT bytes = m_Device->GetAvailableTextureMem();
    // Shifting right by 20 turns bytes into megabytes, so at least 3 MB must be reported.
    EXPECT_GT(bytes >> 20, 2u);
    // 1 << 20 is the number of bytes in a megabyte, and no remainder may be left.
    EXPECT_EQ(bytes % (1u << 20), 0u);
}

} // namespace
