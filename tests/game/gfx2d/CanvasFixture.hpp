// A 160 x 120 back buffer whose 2D space is its pixels, a canvas, and sprites
// over small textures written into the game data: a 2 x 2 picture of four
// colours and a 128 x 128 sheet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/frame/Framework.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/Sprite.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace gfx2dtest {

inline constexpr D3DCOLOR RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF,
                          BLACK = 0xFF000000;

class CanvasFixture : public restest::DeviceFixture {
protected:
    static constexpr UINT BufferWidth = 160;
    static constexpr UINT BufferHeight = 120;

    void SetUp() override
    {
        DeviceFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the lines below would use a device that may not exist.
        if (HasFatalFailure())
            return;
        // The leading :: picks the global DeviceFixture; the bare name in this class means the
        // base, restest::DeviceFixture.
        D3DPRESENT_PARAMETERS p = ::DeviceFixture::WindowedParams(BufferWidth, BufferHeight);
        ASSERT_EQ(frame::Dev->Reset(&p), D3D_OK);
        // These globals outlive the test, so TearDown puts them back.
        m_Mode = frame::g_2DMode;
        m_VirtualWidth = frame::g_VirtualWidth;
        m_VirtualHeight = frame::g_VirtualHeight;
        frame::g_CurrentDisplaySettings.BackBufferWidth = BufferWidth;
        frame::g_CurrentDisplaySettings.BackBufferHeight = BufferHeight;
        frame::g_2DMode = frame::MODE_2D_PIXELS;
        // Comes after the buffer size and the mode are set, as the projection is to match both.
        frame::Setup2DProjection();
        // Counting from 0 lets a test expect exact numbers of draw calls and triangles.
        frame::g_DrawCalls = frame::g_Triangles = 0;
        WriteFile("four.tga", restest::EncodeTga({2, 2, {RED, GREEN, BLUE, WHITE}}));
        WriteFile("sheet.tga", restest::EncodeTga({128, 128, std::vector<D3DCOLOR>(128 * 128, WHITE)}));
        m_Four = new res::D3dTexture(L"four", L"", L"four.tga", true, 0, D3DFMT_UNKNOWN);
        m_Sheet = new res::D3dTexture(L"sheet", L"", L"sheet.tga", true, 0, D3DFMT_UNKNOWN);
        m_Canvas = std::make_unique<gfx2d::Canvas>();
    }

    void TearDown() override
    {
        // The canvas goes before the sprites it was given, and both go before the base class takes
        // the device down.
        m_Canvas.reset();
        m_Sprites.clear();
        frame::g_2DMode = m_Mode;
        frame::g_VirtualWidth = m_VirtualWidth;
        frame::g_VirtualHeight = m_VirtualHeight;
        frame::g_CurrentDisplaySettings = DisplaySettings();
        frame::Setup2DProjection();
        DeviceFixture::TearDown();
    }

    gfx2d::Sprite* MakeSprite(res::D3dTexture* texture)
    {
        // The vector holds pointers, so a returned sprite keeps its address when more are added;
        // it lives until TearDown.
        m_Sprites.push_back(std::make_unique<gfx2d::Sprite>(texture));
        return m_Sprites.back().get();
    }

    // A sprite in rectangle mode whose frame 0 is the whole texture.
    gfx2d::Sprite* WholeTextureSprite(res::D3dTexture* texture, std::int32_t width, std::int32_t height)
    {
        gfx2d::Sprite* sprite = MakeSprite(texture);
        sprite->SetMatrixMode(false);
        sprite->SetRect(0, {0, 0, width, height});
        return sprite;
    }

    // A complex frame of only a centre.
    static gfx2d::ComplexFrame Centre(std::uint32_t frame, std::uint32_t flags, float tileWidth, float tileHeight)
    {
        gfx2d::ComplexFrame f;
        f.CenterFrame = frame;
        f.CenterFlags = flags;
        // A size of 0 stretches one quad over the area, a positive size is a tile's size in units,
        // and a negative one is a share of the area: -0.5 is half.
        f.CenterSizeX = tileWidth;
        f.CenterSizeY = tileHeight;
        for (int i = 0; i < 4; ++i)
            f.CornerFrames[i] = f.BorderFrames[i] = gfx2d::FRAME_NONE;
        return f;
    }

    void BeginDrawing(D3DCOLOR background = BLACK)
    {
        ASSERT_EQ(frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0), D3D_OK);
        ASSERT_EQ(frame::Dev->BeginScene(), D3D_OK);
        m_Canvas->BeginFrame();
    }

    void EndDrawing()
    {
        // Sends the pending batch, so it has to run before EndScene.
        m_Canvas->EndAction();
        ASSERT_EQ(frame::Dev->EndScene(), D3D_OK);
    }

    std::unique_ptr<gfx2d::Canvas> m_Canvas;
    res::D3dTexture* m_Four = nullptr;
    res::D3dTexture* m_Sheet = nullptr;
    std::vector<std::unique_ptr<gfx2d::Sprite>> m_Sprites;
    // If SetUp stops before it saves the globals, TearDown still runs and writes these starting
    // values to them.
    frame::Mode2D m_Mode = frame::MODE_2D_FIXED_HEIGHT;
    float m_VirtualWidth = 0.0f;
    float m_VirtualHeight = 0.0f;
};

// Whether every channel differs by at most the tolerance.
inline ::testing::AssertionResult Near(D3DCOLOR actual, D3DCOLOR expected, int tolerance = 4)
{
    // Shifts 0, 8 and 16 take blue, green and red; alpha is not compared. With a tolerance of 4,
    // green 123 passes for 127 and 122 does not.
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << actual << " instead of " << expected;
    }
    return ::testing::AssertionSuccess();
}

} // namespace gfx2dtest
