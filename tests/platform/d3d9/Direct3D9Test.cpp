// The Direct3D 9 object: adapters, modes and format checks.
#include <cstdlib>
#include <cstring>
#include <tuple>

#include <malloc.h>

#include "DeviceFixture.hpp"

namespace {

// Gives each test a Direct3D object without a window or device, because adapter modes, format
// checks and capabilities are all asked of that object directly. TearDown also runs after a failed
// SetUp, which is why the pointer is checked before it is released.
class Direct3D9Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_D3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(m_D3d, nullptr);
    }
    void TearDown() override
    {
        if (m_D3d)
            m_D3d->Release();
    }
    IDirect3D9* m_D3d = nullptr;
};

// Text files may name any 32-bit value by number: the enumerations hold each.
TEST(Direct3D9Types, EnumerationsHoldEveryDwordValue)
{
    // The size alone does not settle it, since a compiler may assume that an enumeration holds
    // only the range its members need. The loop therefore also sends values through each type and
    // back.
    static_assert(sizeof(D3DFORMAT) == 4 && sizeof(D3DPOOL) == 4 && sizeof(D3DDEVTYPE) == 4 &&
                  sizeof(D3DSWAPEFFECT) == 4 && sizeof(D3DMULTISAMPLE_TYPE) == 4);
    // The ends of the signed and unsigned 32-bit ranges, where a lost top bit or a narrower type
    // would show.
    for (const DWORD value : {0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(static_cast<DWORD>(static_cast<D3DFORMAT>(value)), value);
        EXPECT_EQ(static_cast<DWORD>(static_cast<D3DPOOL>(value)), value);
        EXPECT_EQ(static_cast<DWORD>(static_cast<D3DDEVTYPE>(value)), value);
        EXPECT_EQ(static_cast<DWORD>(static_cast<D3DSWAPEFFECT>(value)), value);
        EXPECT_EQ(static_cast<DWORD>(static_cast<D3DMULTISAMPLE_TYPE>(value)), value);
    }
}

// The rasterizer's per-frame stores come from the heap and stay there once
// freed, rather than being mapped and handed back to the system each time.
TEST_F(Direct3D9Test, FreedHeapMemoryStaysInTheHeap)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The address sanitizer keeps a heap of its own.";
#else
    // Far above glibc's usual threshold for giving a block its own mapping, so with default
    // settings this allocation would not come from the heap.
    constexpr std::size_t Size = 16 * 1024 * 1024;
    // In mallinfo2, hblkhd counts the bytes in separately mapped blocks and arena the bytes the
    // heap has taken from the system. Snapshots before, during and after the allocation show where
    // the block came from and whether it was given back.
    const struct mallinfo2 before = mallinfo2();
    void* block = std::malloc(Size);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, Size);
    const struct mallinfo2 held = mallinfo2();
    std::free(block);
    const struct mallinfo2 after = mallinfo2();
    // No new mapping was made for the block.
    EXPECT_EQ(held.hblkhd, before.hblkhd);
    // The heap itself grew by at least the 16 MB asked for.
    EXPECT_GE(held.arena, before.arena + Size);
    // The heap did not shrink after the free, so the next large block can reuse the space.
    EXPECT_GE(after.arena, held.arena);
#endif
}

// SetUp has already shown that D3D_SDK_VERSION is accepted. This checks that the version just
// below it gives no object.
TEST_F(Direct3D9Test, WantsSdkVersion32)
{
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
}

TEST_F(Direct3D9Test, ModesComeFromTheDisplayInDirect3DOrder)
{
    ASSERT_GE(m_D3d->GetAdapterCount(), 1u);
    D3DDISPLAYMODE desktop;
    ASSERT_EQ(m_D3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
    SDL_DisplayMode sdl;
    // SDL's own answer for the first display is the reference for what the default adapter
    // reports.
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &sdl), 0);
    EXPECT_EQ(desktop.Width, static_cast<UINT>(sdl.w));
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);

    // Both display formats must list modes, and each list must contain the desktop's size.
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        const UINT count = m_D3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, format);
        ASSERT_GE(count, 1u);
        bool hasDesktop = false;
        // Zeroed, so the first mode passes the width comparison. Equal widths are allowed, because
        // modes may differ only in height or refresh rate.
        D3DDISPLAYMODE previous{};
        for (UINT i = 0; i < count; ++i) {
            D3DDISPLAYMODE mode;
            ASSERT_EQ(m_D3d->EnumAdapterModes(D3DADAPTER_DEFAULT, format, i, &mode), D3D_OK);
            EXPECT_EQ(mode.Format, format);
            EXPECT_GT(mode.RefreshRate, 0u);
            EXPECT_GE(mode.Width, previous.Width);
            hasDesktop = hasDesktop || (mode.Width == desktop.Width && mode.Height == desktop.Height);
            previous = mode;
        }
        EXPECT_TRUE(hasDesktop);
        D3DDISPLAYMODE mode;
        // Valid indexes run from 0 to count - 1, so count itself is the first one refused.
        EXPECT_EQ(m_D3d->EnumAdapterModes(D3DADAPTER_DEFAULT, format, count, &mode), D3DERR_INVALIDCALL);
    }
    EXPECT_EQ(m_D3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_A8R8G8B8), 0u) << "not a display format";
}

// Replaces the display's modes with a given list, then with an empty one, and finally returns to
// the real ones.
TEST_F(Direct3D9Test, TestModesStandInForTheDisplaysAndGoBack)
{
    // Remembered so that the last check can tell that the real modes are back.
    const UINT displayCount = m_D3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
    // Unsorted on purpose, with 640 by 480 at 60 Hz given twice and no format set.
    const D3DDISPLAYMODE given[] = {{1024, 768, 75, D3DFMT_UNKNOWN},
                                    {640, 480, 60, D3DFMT_UNKNOWN},
                                    {1024, 768, 60, D3DFMT_UNKNOWN},
                                    {640, 480, 60, D3DFMT_UNKNOWN}};
    D3D9Layer_SetTestAdapterModes(TRUE, given, 4);
    // The four given modes become three. The duplicate is dropped, the rest are ordered by width,
    // height and refresh rate, and each carries the format that was asked for.
    const D3DDISPLAYMODE expected[] = {{640, 480, 60, D3DFMT_R5G6B5},
                                       {1024, 768, 60, D3DFMT_R5G6B5},
                                       {1024, 768, 75, D3DFMT_R5G6B5}};
    // Fatal, since the loop below relies on exactly three modes.
    ASSERT_EQ(m_D3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_R5G6B5), 3u);
    for (UINT i = 0; i < 3; ++i) {
        D3DDISPLAYMODE mode{};
        ASSERT_EQ(m_D3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_R5G6B5, i, &mode), D3D_OK);
        EXPECT_EQ(std::tuple(mode.Width, mode.Height, mode.RefreshRate, mode.Format),
                  std::tuple(expected[i].Width, expected[i].Height, expected[i].RefreshRate, expected[i].Format))
            << "mode " << i;
    }
    EXPECT_EQ(m_D3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_A8R8G8B8), 0u) << "not a display format";

    // An empty list is still a replacement and stands for an adapter without modes. Enumeration
    // then answers NOTAVAILABLE, unlike the INVALIDCALL for an index past the end of a filled
    // list.
    D3D9Layer_SetTestAdapterModes(TRUE, nullptr, 0);
    D3DDISPLAYMODE mode;
    EXPECT_EQ(m_D3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8), 0u);
    EXPECT_EQ(m_D3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 0, &mode), D3DERR_NOTAVAILABLE);

    // The replacement is not tied to this test's Direct3D object, so it has to be switched off
    // here and not left to TearDown.
    D3D9Layer_SetTestAdapterModes(FALSE, nullptr, 0);
    EXPECT_EQ(m_D3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8), displayCount);
}

TEST_F(Direct3D9Test, DeviceTypeAndFormatChecks)
{
    struct TYPE_CASE {
        D3DFORMAT adapter;
        D3DFORMAT back;
        BOOL windowed;
        HRESULT result;
    };
    // In full screen the back buffer must match the display format, though it may add alpha. In a
    // window a different colour format is allowed, and D3DFMT_UNKNOWN takes the display's. An
    // A8R8G8B8 display and a depth format as back buffer are refused either way.
    const TYPE_CASE types[] = {
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE, D3D_OK},
        {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE, D3D_OK},
        {D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE, D3D_OK},
        {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, FALSE, D3DERR_NOTAVAILABLE},
        {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, TRUE, D3D_OK},
        {D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, TRUE, D3D_OK},
        {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, FALSE, D3DERR_NOTAVAILABLE},
        {D3DFMT_X8R8G8B8, D3DFMT_D16, TRUE, D3DERR_NOTAVAILABLE},
    };
    for (const TYPE_CASE& c : types)
        EXPECT_EQ(m_D3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, c.adapter, c.back, c.windowed), c.result)
            << c.adapter << " " << c.back << " " << c.windowed;

    struct FORMAT_CASE {
        DWORD usage;
        D3DRESOURCETYPE type;
        D3DFORMAT format;
        HRESULT result;
    };
    // The answer depends on the usage as well as the format: A8R8G8B8 works as a render target but
    // not as a depth buffer, and L8 is refused as a render target.
    const FORMAT_CASE formats[] = {
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D15S1, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_A8, D3D_OK},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_L8, D3DERR_NOTAVAILABLE},
    };
    for (const FORMAT_CASE& c : formats)
        EXPECT_EQ(m_D3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.usage, c.type,
                                           c.format),
                  c.result)
            << c.format;
    EXPECT_EQ(m_D3d->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8,
                                            D3DFMT_D24S8),
              D3D_OK);
    // The colour and depth formats of the call above, swapped, so each stands in a place where it
    // is not valid.
    EXPECT_EQ(m_D3d->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_D24S8,
                                            D3DFMT_A8R8G8B8),
              D3DERR_NOTAVAILABLE);
    D3DCAPS9 caps;
    ASSERT_EQ(m_D3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_TRUE(caps.PresentationIntervals & D3DPRESENT_INTERVAL_IMMEDIATE);
    // Adapter numbers start at 0, and 7 is expected to lie beyond the last one.
    EXPECT_EQ(m_D3d->GetDeviceCaps(7, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
}

} // namespace
