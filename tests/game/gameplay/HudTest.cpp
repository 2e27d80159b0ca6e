// The HUD over a 160 x 120 pixel 2D space at a quarter of the art's size: its
// resources, the layout from the panel art's offsets, the panels, life icons
// and texts read back from the picture, the rising indicators' quads and the
// pause text; and the time format.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameConstants.hpp"
#include "game/gameplay/FormatTime.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/HUD_DATA.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/gfx2d/CanvasFixture.hpp"

namespace {

using namespace gfx2dtest;

// Both red and green are full, unlike in the red, green and blue art, so a pixel high in both can
// only be text.
constexpr D3DCOLOR YELLOW = 0xFFFFFF00;

TEST(FormatTime, MinutesAndTwoDigitSeconds)
{
    // Minutes are unpadded and seconds padded to two digits: 65 is 1 x 60 + 5, so "1:05". There is
    // no hours field, so 6000 seconds stay 100 minutes.
    const std::pair<std::uint32_t, const wchar_t*> cases[] = {
        {0, L"0:00"}, {59, L"0:59"}, {65, L"1:05"}, {600, L"10:00"}, {6000, L"100:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatTime(seconds), text) << seconds;
}

// Paints each part of the HUD art in its own flat colour, so that a single pixel read back tells
// which part was drawn there. The tuning globals get round values in SetUp, which the expected
// numbers in the tests are worked out from.
class HudTest : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked before its canvas and sheet are used.
        if (HasFatalFailure())
            return;
        // At a quarter of its size a 264 x 176 panel covers 66 x 44 units, so with the margin of 2
        // the left one spans 2 to 68 across and 2 to 46 down.
        HUD_SCALING = 0.25f;
        HUD_MARGIN = 2.0f;
        HUD_TEXT_COLOR = YELLOW;
        TEXT_ENTITY_TIME = 2.0f;
        TEXT_ENTITY_VEL = 10.0f;
        TEXT_ENTITY_HALF_CX = 4.0f;
        TEXT_ENTITY_HALF_CY = 3.0f;
        // The HUD art: the left panel red, the right one green, the life icon blue.
        std::vector<D3DCOLOR> art(512 * 512, 0);
        // The three rectangles must match the sprite rectangles 0, 1 and 2 set below; art outside
        // them stays transparent.
        Fill(art, {0, 0, 264, 176}, RED);
        Fill(art, {0, 184, 264, 360}, GREEN);
        Fill(art, {272, 0, 292, 20}, BLUE);
        WriteFile("hud.tga", restest::EncodeTga({512, 512, art}));
        m_HudTexture = new res::D3dTexture(L"Tex_HUD", L"", L"hud.tga", true, 0, D3DFMT_UNKNOWN);
        m_Font = new res::D3dFont(L"MainFont", L"", L"DejaVu Sans", 10, false, false);
        gfx2d::g_SpriteRepository = new gfx2d::SpriteRepository;
        auto* hud = new gfx2d::Sprite(L"Tex_HUD");
        hud->SetMatrixMode(false);
        hud->SetRect(0, {0, 0, 264, 176});
        hud->SetRect(1, {0, 184, 264, 360});
        hud->SetRect(2, {272, 0, 292, 20});
        gfx2d::g_SpriteRepository->AddSprite(L"HUD", hud);
        m_Items = new gfx2d::Sprite(m_Sheet);
        // Four frames lie across the sheet, which is why the indicator test finds frame 1 at u =
        // 0.25 and frame 3 at u = 0.75.
        m_Items->SetMatrix(4, 32, 32, 0, 0, 0, 0);
        gfx2d::g_SpriteRepository->AddSprite(L"ItemSprites", m_Items);
    }

    void TearDown() override
    {
        // The HUD gives up its locks while the sprites it points to still exist. Tests that have
        // released it already are fine, as a second Release changes nothing.
        m_Hud.Release();
        delete gfx2d::g_SpriteRepository;
        gfx2d::g_SpriteRepository = nullptr;
        CanvasFixture::TearDown();
    }

    // Right and bottom are exclusive. The row length of 512 is fixed here, so the art must be that
    // wide and the rectangle must lie inside it.
    static void Fill(std::vector<D3DCOLOR>& art, const RECT& r, D3DCOLOR color)
    {
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                art[static_cast<std::size_t>(y * 512 + x)] = color;
    }

    // Yellow text over the red, green or black panels, inside the region.
    struct INK {
        int count = 0;
        double y = 0;
        // Start values that the first matching pixel replaces. With no ink they remain and fail
        // the range checks on the edges.
        int left = 10000, right = -1;
    };
    INK YellowInk(int left, int top, int right, int bottom) const
    {
        INK ink;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const D3DCOLOR c = Pixel(static_cast<UINT>(x), static_cast<UINT>(y));
                // Blended edge pixels count once they are mostly text: over red, green reaches
                // 0xA0 at about 63% coverage. Fainter edges are dropped, so the measured bounds
                // can lie slightly inside the glyphs.
                if (((c >> 16) & 0xFF) < 0xA0 || ((c >> 8) & 0xFF) < 0xA0 || (c & 0xFF) > 0x60)
                    continue;
                ++ink.count;
                // Holds the sum of the rows until the loop ends, then becomes their mean; the
                // division is skipped when nothing was found.
                ink.y += y;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        if (ink.count > 0)
            ink.y /= ink.count;
        return ink;
    }

    res::D3dTexture* m_HudTexture = nullptr;
    res::D3dFont* m_Font = nullptr;
    gfx2d::Sprite* m_Items = nullptr;
    HUD_DATA m_Hud;
};

TEST_F(HudTest, InitLocksItsResourcesAndAMissingOneLeavesNothingLocked)
{
    m_Hud.Init();
    EXPECT_EQ(m_Hud.Texture, m_HudTexture);
    EXPECT_EQ(m_Hud.Font, m_Font);
    EXPECT_EQ(m_Hud.Sprite, gfx2d::g_SpriteRepository->GetSprite(L"HUD"));
    EXPECT_EQ(m_Hud.ItemSprite, m_Items);
    EXPECT_EQ(m_HudTexture->GetLockCount(), 1);
    EXPECT_EQ(m_Font->GetLockCount(), 1);
    m_Hud.Release();
    // The second call must not unlock again, or the counts would fall below zero.
    m_Hud.Release();
    EXPECT_EQ(m_HudTexture->GetLockCount(), 0);
    EXPECT_EQ(m_Font->GetLockCount(), 0);

    // With one sprite gone Init has to fail as a whole: whatever it had locked by then must be
    // unlocked again, which the zero counts below check.
    gfx2d::g_SpriteRepository->RemoveSprite(m_Items);
    const auto messages = gametest::ErrorMessages([&] { m_Hud.Init(); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), L"gfx2d::SpriteRepository::MustGetSprite: Cannot find sprite named: ItemSprites");
    EXPECT_EQ(m_HudTexture->GetLockCount(), 0);
    EXPECT_EQ(m_Font->GetLockCount(), 0);
}

TEST_F(HudTest, LayoutFollowsThePanelArtAndTheRightEdge)
{
    m_Hud.Init();
    // The second width moves only the right panel and its two anchors. At 160 its left edge is 160
    // - 2 - 66 = 92, at 200 it is 132.
    for (const float width : {160.0f, 200.0f}) {
        SCOPED_TRACE(width);
        m_Hud.Layout(width);
        // Panels of 264 x 176 art pixels and icons of 20 x 20 at scale 0.25, 2 units in.
        const float right = width - 2 - 66;
        EXPECT_EQ(m_Hud.LeftPanel, (common::RECTF{2, 2, 68, 46}));
        EXPECT_EQ(m_Hud.RightPanel, (common::RECTF{right, 2, width - 2, 46}));
        // The offsets are art pixels times 0.25, here 113 and 91, and the icon step of 5.75 is 23
        // pixels, a 20 pixel icon and a gap of 3. Multiples of a quarter are exact in a float, so
        // plain equality works.
        EXPECT_EQ(m_Hud.LivesOrigin, (common::VEC2{2 + 28.25f, 2 + 22.75f}));
        EXPECT_EQ(m_Hud.LifeIconSize, (common::VEC2{5, 5}));
        EXPECT_EQ(m_Hud.LifeIconStep, 5.75f);
        EXPECT_EQ(m_Hud.LabelAnchor, (common::VEC2{2 + 47, 2 + 13.75f}));
        EXPECT_EQ(m_Hud.PointsAnchor, (common::VEC2{right + 21.5f, 2 + 13.75f}));
        EXPECT_EQ(m_Hud.TimeAnchor, (common::VEC2{right + 20, 2 + 35.5f}));
    }
}

TEST_F(HudTest, PanelsLifeIconsAndTextsInThePicture)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    m_Hud.Init();
    m_Hud.Layout(160);
    // None and five are the two ends of the range that SetLives allows.
    for (const std::uint32_t lives : {0u, 5u}) {
        SCOPED_TRACE(lives);
        BeginDrawing();
        m_Hud.DrawTexts(*m_Canvas, lives, L"2 / 7", L"3 / 30", L"1:05");
        EndDrawing();
        // The three sample points avoid the life icons and the texts: row 40 is below the icons,
        // and x = 80 lies between the panels' edges at 68 and 92.
        EXPECT_TRUE(Near(Pixel(10, 40), RED)) << "the left panel";
        EXPECT_TRUE(Near(Pixel(150, 40), GREEN)) << "the right panel";
        EXPECT_TRUE(Near(Pixel(80, 60), BLACK)) << "between and below the panels";
        // Icon i spans 30.25 + 5.75 i to 35.25 + 5.75 i, rows 24.75 to 29.75.
        for (std::uint32_t i = 0; i < 6; ++i) {
            // The middle of icon i, 2.5 units in from its left edge. The sixth place, at x = 61,
            // must show the bare panel even with five lives.
            const auto x = static_cast<UINT>(32.75f + 5.75f * static_cast<float>(i));
            EXPECT_TRUE(Near(Pixel(x, 27), i < lives ? BLUE : RED, 24)) << "icon " << i;
        }
        // The picture is split at x = 92, the right panel's left edge, so the label and the points
        // are measured apart though they share a row.
        const INK label = YellowInk(0, 0, 92, 24);
        EXPECT_GT(label.count, 10);
        EXPECT_GE(label.left, 48) << "starts at the label anchor";
        EXPECT_LE(label.left, 52);
        EXPECT_NEAR(label.y, 15.75, 3);
        // The points are right-aligned, ending at 92 + 21.5 = 113.5, while the time below starts
        // at 92 + 20 = 112. Row 28 divides the two texts.
        const INK points = YellowInk(92, 0, 160, 28);
        EXPECT_GT(points.count, 10);
        EXPECT_LE(points.right, 114) << "ends at the points anchor";
        EXPECT_GE(points.right, 109);
        EXPECT_NEAR(points.y, 15.75, 3);
        const INK time = YellowInk(92, 28, 160, 60);
        EXPECT_GT(time.count, 10);
        EXPECT_GE(time.left, 112) << "starts at the time anchor";
        EXPECT_LE(time.left, 116);
        EXPECT_NEAR(time.y, 37.5, 3);
    }
}

TEST_F(HudTest, IndicatorsRiseAndFadeQuadratically)
{
    m_Hud.Init();
    const std::vector<FLOATING_INDICATOR> indicators = {{1, 50, 60, 0.0f}, {3, 100, 80, 1.0f}};
    struct CASE {
        float outer;
        std::uint32_t alpha0, alpha1;
    };
    // Age 1 of 2 s leaves 1 - 0.5^2 = 0.75; a factor in force multiplies.
    for (const CASE& c : {CASE{1.0f, 255, 191}, CASE{0.5f, 127, 95}}) {
        SCOPED_TRACE(c.outer);
        BeginDrawing();
        m_Canvas->PushAlpha(c.outer);
        m_Hud.DrawFloatingIndicators(*m_Canvas, indicators);
        EXPECT_EQ(m_Canvas->GetAlpha(), c.outer) << "each factor is removed again";
        // Fatal, because the loops below index eight vertices, four for each quad.
        ASSERT_EQ(m_Canvas->GetQuadCount(), 2u);
        const std::vector<gfx2d::Vertex>& v = m_Canvas->GetVertices();
        // Centres plus and minus the half sizes 4 and 3. The first has age 0 and stays at y = 60;
        // the second has risen 10 units in its one second, from 80 to 70.
        const common::RECTF expected[2] = {{46, 57, 54, 63}, {96, 67, 104, 73}};
        const float u[2] = {0.25f, 0.75f};
        for (std::size_t q = 0; q < 2; ++q) {
            SCOPED_TRACE(q);
            // Taking the extremes of the four corners leaves the test independent of the vertex
            // order.
            float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f, uL = 1e9f;
            for (std::size_t k = q * 4; k < q * 4 + 4; ++k) {
                l = std::min(l, v[k].x);
                r = std::max(r, v[k].x);
                t = std::min(t, v[k].y);
                b = std::max(b, v[k].y);
                uL = std::min(uL, v[k].u);
                EXPECT_EQ(v[k].color >> 24, q == 0 ? c.alpha0 : c.alpha1);
                EXPECT_EQ(v[k].color & 0xFFFFFF, 0xFFFFFFu);
            }
            EXPECT_EQ((common::RECTF{l, t, r, b}), expected[q]);
            EXPECT_FLOAT_EQ(uL, u[q]) << "the record's frame";
        }
        m_Canvas->PopAlpha();
        EndDrawing();
    }
}

TEST_F(HudTest, TheLevelDrawsNoHudWithTheFreeCameraOn)
{
    GameplayScreen_pimpl level(0, 0);
    level.Hud.Init();
    level.LayoutHud();
    EXPECT_EQ(level.Hud.RightPanel.right, 158.0f) << "laid out for the 2D width";
    level.FloatingIndicators.push_back({1, 50, 60, 0.0f});
    level.SetLives(2);
    // DrawHud takes no canvas, so the test's own one is lent through the global and withdrawn
    // before the fixture goes.
    gfx2d::g_Canvas = m_Canvas.get();
    for (const bool freeCamera : {true, false}) {
        SCOPED_TRACE(freeCamera);
        level.FreeCamera = freeCamera;
        BeginDrawing();
        level.DrawHud();
        EndDrawing();
        // Comparing with !freeCamera checks both ways: nothing drawn with the free camera on, the
        // panel back with it off.
        EXPECT_EQ(Near(Pixel(10, 40), RED), !freeCamera) << "the left panel";
        EXPECT_EQ(Near(Pixel(37, 27), BLUE, 24), !freeCamera) << "the second life";
    }
    gfx2d::g_Canvas = nullptr;
}

TEST_F(HudTest, PauseTextIsCentredInThe2DArea)
{
    m_Hud.Init();
    BeginDrawing();
    m_Hud.DrawPause(*m_Canvas, L"Pause");
    EndDrawing();
    double x = 0, y = 0;
    int count = 0;
    for (UINT py = 0; py < BufferHeight; ++py)
        for (UINT px = 0; px < BufferWidth; ++px)
            if (Near(Pixel(px, py), WHITE, 64)) {
                x += px;
                y += py;
                ++count;
            }
    ASSERT_GT(count, 10);
    EXPECT_NEAR(x / count, 80, 4);
    EXPECT_NEAR(y / count, 60, 4);
}

} // namespace
