// Fonts: the character height from the size and the vertical 2D scale, the
// weight and italics asked for, and a font released before every device reset
// and made again after it for the resolution then in use.
#include <cstdint>
#include <string>
#include <vector>

#include "game/res/D3dFont.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace {

using res::IResource;

class D3dFontTest : public restest::DeviceFixture {
protected:
    // Whether D3DX makes fonts on this layer yet.
    static bool FontsWork()
    {
        ID3DXFont* font = nullptr;
        // Asks for the face, charset and quality of an ordinary small font directly from D3DX. The
        // result and the pointer go to LayerMakes, and the tests that need a real font hand its
        // answer to REQUIRE_LAYER first.
        const HRESULT hr = D3DXCreateFontW(frame::Dev, -12, 0, FW_NORMAL, 1, FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS,
                                           ANTIALIASED_QUALITY, 0, L"DejaVu Sans", &font);
        return restest::LayerMakes(hr, font);
    }

    // The check is an EXPECT because ASSERT cannot be used in a function that returns a value. If
    // GetDescW fails, the caller gets a zeroed description. The font must be loaded, as GetFont is
    // null before that.
    static D3DXFONT_DESCW Desc(const res::D3dFont* font)
    {
        D3DXFONT_DESCW desc{};
        EXPECT_EQ(font->GetFont()->GetDescW(&desc), D3D_OK);
        return desc;
    }
};

TEST_F(D3dFontTest, TheHeightFollowsTheVerticalScale)
{
    struct CASE {
        float scale;
        std::int32_t size;
        // The limit 2147483520 is 2^31 - 128, the largest float below 2^31. INT32_MAX itself
        // becomes 2^31 as a float and would not fit back into 32 bits. The negative end stops at
        // the same distance, so 2.0 x -1500000000 = -3000000000 gives -2147483520.
        std::int32_t height;
    };
    // 12 x 1.28 = 15.36; 13 x 1.5 = 19.5 rounds up; the ends of the range saturate.
    const CASE cases[] = {{1.0f, 12, 12},
                          {1.28f, 12, 15},
                          {1.5f, 13, 20},
                          {1.0f, -8, -8},
                          {1.0f, 0, 0},
                          {1.28f, INT32_MAX, 2147483520},
                          {1.0f, INT32_MIN, -2147483520},
                          {2.0f, -1500000000, -2147483520}};
    for (const CASE& c : cases) {
        // The scale is a global that GetPixelHeight reads when called, so it is set anew for every
        // case. The function is static and needs no font or device object.
        frame::g_2DScaleY = c.scale;
        EXPECT_EQ(res::D3dFont::GetPixelHeight(c.size), c.height) << c.scale << " x " << c.size;
    }
}

TEST_F(D3dFontTest, MadeWithTheFaceWeightAndItalicsAskedFor)
{
    REQUIRE_LAYER(FontsWork(), "D3DXCreateFontW");
    restest::LogRecorder log;
    // Set before the loads, since the height is worked out when the font is made: 12 x 1.28 =
    // 15.36 gives 15, and 20 x 1.28 = 25.6 gives 26.
    frame::g_2DScaleY = 1.28f;
    auto* plain = new res::D3dFont(L"plain", L"", L"DejaVu Sans", 12, false, false);
    auto* styled = new res::D3dFont(L"styled", L"", L"DejaVu Serif", 20, true, true);
    EXPECT_EQ(plain->GetFont(), nullptr);
    plain->Load();
    styled->Load();
    ASSERT_NE(plain->GetFont(), nullptr);
    ASSERT_NE(styled->GetFont(), nullptr);

    const D3DXFONT_DESCW p = Desc(plain);
    EXPECT_EQ(p.Height, -15) << "a character height, not a cell height";
    // Not bold is FW_NORMAL, 400; bold is FW_BOLD, 700, as the second font shows.
    EXPECT_EQ(p.Weight, 400u);
    EXPECT_FALSE(p.Italic);
    EXPECT_EQ(p.CharSet, EASTEUROPE_CHARSET);
    EXPECT_EQ(std::wstring(p.FaceName), L"DejaVu Sans");
    const D3DXFONT_DESCW s = Desc(styled);
    EXPECT_EQ(s.Height, -26);
    EXPECT_EQ(s.Weight, 700u);
    EXPECT_TRUE(s.Italic);

    ASSERT_FALSE(log.Messages.empty());
    EXPECT_EQ(log.Messages[0].Level, common::LOG_RESMNGR);
    EXPECT_EQ(log.Messages[0].Text, L"D3dFont: Creating \"plain\"");

    IResource::Unload(plain);
    EXPECT_EQ(plain->GetFont(), nullptr);
}

TEST_F(D3dFontTest, SizeZeroHasTheDefaultHeightAndSizesBeyondAnyFontFail)
{
    REQUIRE_LAYER(FontsWork(), "D3DXCreateFontW");
    frame::g_2DScaleY = 1.0f;
    auto* standard = new res::D3dFont(L"standard", L"", L"DejaVu Sans", 0, false, false);
    standard->Load();
    ASSERT_NE(standard->GetFont(), nullptr);
    // Zero stays zero when scaled, and as a font height it means that a default is chosen. The
    // real height therefore has to be read from the text metrics below.
    EXPECT_EQ(Desc(standard).Height, 0);
    TEXTMETRICW tm{};
    ASSERT_TRUE(standard->GetFont()->GetTextMetricsW(&tm));
    EXPECT_GT(tm.tmHeight, 0);

    // Both ends saturate to heights of about two thousand million pixels, which D3DX cannot make.
    // The failure has to come back as error lines and a null font.
    for (std::int32_t size : {INT32_MIN, INT32_MAX}) {
        auto* huge = new res::D3dFont(L"huge" + std::to_wstring(size), L"", L"DejaVu Sans", size, false, false);
        const std::vector<std::wstring> lines = restest::ErrorLines([&] { huge->Load(); });
        ASSERT_EQ(lines.size(), 3u) << "the DirectX result, the text, the load";
        // The message gives the size asked for, not the saturated pixel height.
        EXPECT_EQ(lines[1], L"Cannot create font. Name=DejaVu Sans, Size=" + std::to_wstring(size));
        EXPECT_EQ(huge->GetFont(), nullptr);
    }
}

TEST_F(D3dFontTest, ADeviceResetMakesTheFontAgainForTheNewScale)
{
    REQUIRE_LAYER(FontsWork(), "D3DXCreateFontW");
    auto* font = new res::D3dFont(L"hud", L"", L"DejaVu Sans", 12, false, false);
    auto* idle = new res::D3dFont(L"idle", L"", L"DejaVu Sans", 12, false, false);
    // Lock loads this font and keeps it in use, while idle is never loaded. That difference
    // decides which of them the reset makes.
    font->Lock();
    EXPECT_EQ(Desc(font).Height, -12);

    // The loss is played step by step here, because the scale must change after the release and
    // before the font is made again.
    D3D9Layer_LoseDevice(frame::Dev);
    frame::g_DeviceLost = true;
    // Device objects that a font holds would make Reset fail, so the event that releases them has
    // to come before the Reset call.
    res::g_ResManager->Event(res::EVENT_DEVICE_LOST);
    EXPECT_EQ(font->GetFont(), nullptr) << "released before the reset";
    // The new scale must be in place before the reset event, during which the locked font works
    // out its height again.
    frame::g_2DScaleY = 1.28f;
    D3DPRESENT_PARAMETERS p = WindowedParams();
    ASSERT_EQ(frame::Dev->Reset(&p), D3D_OK);
    // Cleared before the event, so that the font is made while the device is marked as usable.
    frame::g_DeviceLost = false;
    res::g_ResManager->Event(res::EVENT_DEVICE_RESET);
    ASSERT_NE(font->GetFont(), nullptr);
    EXPECT_EQ(Desc(font).Height, -15);
    EXPECT_EQ(idle->GetFont(), nullptr) << "an Unloaded font is made on its next load";
}

} // namespace
