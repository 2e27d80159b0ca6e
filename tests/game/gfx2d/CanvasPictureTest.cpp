// A canvas test card as a picture: a nine-part frame, a sprite in every
// texture-coordinate flag, sprites cut by a clip rectangle, text cut by its
// rectangle, and translucent fills under the alpha stack, compared with its
// reference.
#include <gtest/gtest.h>

#include "tests/game/PictureCompare.hpp"
#include "tests/game/gfx2d/CanvasFixture.hpp"

namespace {

using gfx2d::FRAME_COMPLEX;
using gfx2d::FRAME_NONE;
using namespace gfx2dtest;

constexpr UINT CardWidth = 400;
constexpr UINT CardHeight = 300;

// Frames of the card's sheet, in texels.
constexpr std::uint32_t GLYPH = 0, CORNER = 1, BORDER = 2, CENTRE = 3;

// 64 x 32 texels: a 32 x 32 glyph of four quadrants with a yellow dot at its
// top left, so every flip and turn shows; an 8 x 8 corner, an 8 x 8 border
// shaded from top to bottom, and a 16 x 16 checker for the centre.
restest::IMAGE CardSheet()
{
    restest::IMAGE image{64, 32, std::vector<D3DCOLOR>(64 * 32, 0xFF808080)};
    const auto put = [&](UINT x, UINT y, D3DCOLOR c) { image.Pixels[y * image.Width + x] = c; };
    for (UINT y = 0; y < 32; ++y)
        for (UINT x = 0; x < 32; ++x) {
            const D3DCOLOR quadrant[2][2] = {{RED, GREEN}, {BLUE, WHITE}};
            const bool dot = x >= 3 && x < 9 && y >= 3 && y < 9;
            put(x, y, dot ? 0xFFFFFF00 : quadrant[y / 16][x / 16]);
        }
    for (UINT y = 0; y < 8; ++y)
        for (UINT x = 0; x < 8; ++x) {
            const bool edge = x == 0 || y == 0;
            put(32 + x, y, edge ? 0xFFFFE0A0 : 0xFFE07010);
            const D3DCOLOR shade = 0xFF000000 | (0x20 * y) << 8 | (0xF0 - 0x18 * y);
            put(40 + x, y, shade);
        }
    for (UINT y = 0; y < 16; ++y)
        for (UINT x = 0; x < 16; ++x)
            put(48 + x, y, ((x / 4 + y / 4) % 2) ? 0xFF103060 : 0xFF208080);
    return image;
}

class CanvasPictureTest : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        if (HasFatalFailure())
            return;
        D3DPRESENT_PARAMETERS p = ::DeviceFixture::WindowedParams(CardWidth, CardHeight);
        ASSERT_EQ(frame::Dev->Reset(&p), D3D_OK);
        frame::g_CurrentDisplaySettings.BackBufferWidth = CardWidth;
        frame::g_CurrentDisplaySettings.BackBufferHeight = CardHeight;
        frame::Setup2DProjection();
        WriteFile("card.tga", restest::EncodeTga(CardSheet()));
        m_Card = new res::D3dTexture(L"card", L"", L"card.tga", true, 0, D3DFMT_UNKNOWN);
        m_Font = new res::D3dFont(L"font", L"", L"DejaVu Sans", 20, false, false);
    }

    gfx2d::Sprite* CardSprite()
    {
        gfx2d::Sprite* sprite = MakeSprite(m_Card);
        sprite->SetMatrixMode(false);
        sprite->SetRect(GLYPH, {0, 0, 32, 32});
        sprite->SetRect(CORNER, {32, 0, 40, 8});
        sprite->SetRect(BORDER, {40, 0, 48, 8});
        sprite->SetRect(CENTRE, {48, 0, 64, 16});

        // Corners and borders turned and flipped from one corner and one top border.
        gfx2d::ComplexFrame nine;
        nine.CenterFrame = CENTRE;
        nine.CenterSizeX = nine.CenterSizeY = 16;
        const std::uint32_t cornerFlags[4] = {0, gfx2d::FLAG_H, gfx2d::FLAG_V, gfx2d::FLAG_H | gfx2d::FLAG_V};
        const std::uint32_t borderFlags[4] = {gfx2d::FLAG_CCW, gfx2d::FLAG_CW, 0, gfx2d::FLAG_V};
        for (int i = 0; i < 4; ++i) {
            nine.CornerFrames[i] = CORNER;
            nine.CornerFlags[i] = cornerFlags[i];
            nine.BorderFrames[i] = BORDER;
            nine.BorderFlags[i] = borderFlags[i];
        }
        nine.BorderSizeX[gfx2d::BORDER_LEFT] = nine.BorderSizeX[gfx2d::BORDER_RIGHT] = 10;
        nine.BorderSizeY[gfx2d::BORDER_LEFT] = nine.BorderSizeY[gfx2d::BORDER_RIGHT] = 16;
        nine.BorderSizeX[gfx2d::BORDER_TOP] = nine.BorderSizeX[gfx2d::BORDER_BOTTOM] = 16;
        nine.BorderSizeY[gfx2d::BORDER_TOP] = nine.BorderSizeY[gfx2d::BORDER_BOTTOM] = 10;
        sprite->SetComplexFrame(0, nine);
        for (std::uint32_t i = 0; i < std::size(Flags); ++i)
            sprite->SetComplexFrame(1 + i, Centre(GLYPH, Flags[i], 0, 0));
        return sprite;
    }

    // A one-unit outline, drawn without a sprite.
    void Outline(const common::RECTF& r, std::uint32_t color)
    {
        m_Canvas->SetSprite(nullptr);
        m_Canvas->SetColor(color);
        m_Canvas->DrawRect({r.left - 1, r.top - 1, r.right + 1, r.top}, 0);
        m_Canvas->DrawRect({r.left - 1, r.bottom, r.right + 1, r.bottom + 1}, 0);
        m_Canvas->DrawRect({r.left - 1, r.top, r.left, r.bottom}, 0);
        m_Canvas->DrawRect({r.right, r.top, r.right + 1, r.bottom}, 0);
    }

    static constexpr std::uint32_t Flags[] = {
        0,
        gfx2d::FLAG_H,
        gfx2d::FLAG_V,
        gfx2d::FLAG_CW,
        gfx2d::FLAG_CCW,
        gfx2d::FLAG_UD,
        gfx2d::FLAG_H | gfx2d::FLAG_CW,
        gfx2d::FLAG_H | gfx2d::FLAG_CCW,
    };

    res::D3dTexture* m_Card = nullptr;
    res::D3dFont* m_Font = nullptr;
};

TEST_F(CanvasPictureTest, TestCard)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    gfx2d::Sprite* sprite = CardSprite();
    BeginDrawing(0xFF202830);

    // Top left: the nine-part frame, its centre's last row cut.
    m_Canvas->SetSprite(sprite);
    m_Canvas->DrawRect({10, 10, 190, 140}, FRAME_COMPLEX);

    // Top right: the glyph in every flag, in two rows of four.
    for (std::uint32_t i = 0; i < std::size(Flags); ++i) {
        const float x = 210.0f + static_cast<float>(i % 4) * 46.0f, y = 10.0f + static_cast<float>(i / 4) * 46.0f;
        m_Canvas->DrawRect({x, y, x + 40, y + 40}, FRAME_COMPLEX + 1 + i);
    }

    // Under them: turned glyphs cut by a clip rectangle, placed by an offset.
    const common::RECTF clip{10, 10, 170, 36};
    m_Canvas->PushOffset(205, 100);
    Outline(clip, 0xFF808080);
    m_Canvas->SetSprite(sprite);
    m_Canvas->SetColor(WHITE);
    m_Canvas->PushClipRect(clip);
    m_Canvas->DrawRect({0, 0, 60, 60}, FRAME_COMPLEX + 7);
    m_Canvas->DrawRect({60, -10, 120, 50}, FRAME_COMPLEX + 6);
    m_Canvas->DrawRect({120, 20, 180, 80}, gfx2d::FRAME_ALL);
    m_Canvas->PopClipRect();
    m_Canvas->PopOffset();

    // Bottom left: text cut at its rectangle's right and bottom, and centred text at half alpha.
    const common::RECTF line{20, 160, 130, 190}, lines{20, 240, 190, 273};
    Outline(line, 0xFF606060);
    Outline(lines, 0xFF606060);
    m_Canvas->SetFont(m_Font);
    m_Canvas->SetColor(WHITE);
    m_Canvas->DrawText_(line, DT_LEFT | DT_TOP | DT_SINGLELINE, L"Tidewick test card", 18);
    m_Canvas->SetColor(0xFFFFFF00);
    m_Canvas->PushAlpha(0.5f);
    m_Canvas->DrawText_({10, 195, 190, 235}, DT_CENTER | DT_VCENTER | DT_SINGLELINE, L"Centred, half", 13);
    m_Canvas->PopAlpha();
    m_Canvas->SetColor(0xFF80FFC0);
    m_Canvas->DrawText_(lines, DT_LEFT | DT_TOP, L"Lanterns glow\nunder the tide\nand out of sight", 45);

    // Bottom right: fills under the alpha stack over black and white bars.
    m_Canvas->SetSprite(nullptr);
    for (int bar = 0; bar < 9; ++bar) {
        m_Canvas->SetColor(bar % 2 ? BLACK : WHITE);
        const float x = 210.0f + 20.0f * static_cast<float>(bar);
        m_Canvas->DrawRect({x, 160, x + 20, 290}, 0);
    }
    m_Canvas->PushAlpha(0.75f);
    m_Canvas->SetColor(RED);
    m_Canvas->DrawRect({220, 170, 320, 250}, 0);
    m_Canvas->PushAlpha(0.5f);
    m_Canvas->SetColor(GREEN);
    m_Canvas->DrawRect({260, 200, 380, 280}, 0);
    m_Canvas->PushAlpha(0.5f);
    m_Canvas->SetColor(BLUE);
    m_Canvas->DrawRect({240, 230, 300, 285}, 0);
    m_Canvas->PopAlpha();
    m_Canvas->PopAlpha();
    m_Canvas->PushAlpha(0.5f);
    m_Canvas->SetSprite(sprite);
    m_Canvas->SetColor(WHITE);
    m_Canvas->DrawRect({330, 165, 380, 215}, FRAME_COMPLEX + 1);
    m_Canvas->PopAlpha();
    m_Canvas->PopAlpha();
    EndDrawing();
    EXPECT_EQ(m_Canvas->GetAlpha(), 1.0f);
    EXPECT_EQ(m_Canvas->GetClipRect(), nullptr);

    const gametest::PICTURE picture = gametest::ReadBackBuffer(frame::Dev);
    ASSERT_EQ(picture.Width, CardWidth);
    ASSERT_EQ(picture.Height, CardHeight);
    EXPECT_TRUE(gametest::MatchesReference(picture, "gfx2d_canvas_card", 8, picture.Pixels.size() / 1000));
}

} // namespace
