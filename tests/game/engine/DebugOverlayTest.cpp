// The debug overlay: what each addition collects, the lines and triangles on
// screen, the lists emptied by a render, and where labels land.
#include <gtest/gtest.h>

#include "game/engine/CameraRig.hpp"
#include "game/engine/DebugOverlay.hpp"
#include "game/frame/Framework.hpp"
#include "tests/game/engine/EngineFixture.hpp"

namespace {

class DebugOverlayTest : public enginetest::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        g_DebugOverlay = &m_Overlay;
        // From (0, 0, -5) along +Z.
        m_Rig.SetOrbit({0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 5.0f, 0.5f, 20.0f, 1.5707964f, 64.0f / 48.0f);
        m_Overlay.Clear(&m_Rig.GetCamera());
    }

    void TearDown() override
    {
        g_DebugOverlay = nullptr;
        EngineFixture::TearDown();
    }

    void Render()
    {
        ASSERT_EQ(frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
        ASSERT_EQ(frame::Dev->BeginScene(), D3D_OK);
        frame::g_DrawCalls = 0;
        frame::g_Triangles = 0;
        m_Overlay.Render();
        ASSERT_EQ(frame::Dev->EndScene(), D3D_OK);
    }

    DebugOverlay m_Overlay;
    CameraRig m_Rig;
};

TEST_F(DebugOverlayTest, AdditionsCollectLinesAndLabels)
{
    m_Overlay.AddLine({0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 6.0f}, 0xFFFF0000, L"");
    EXPECT_EQ(m_Overlay.GetLines().size(), 2u);
    EXPECT_TRUE(m_Overlay.GetLabels().empty());
    m_Overlay.AddLine({0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 6.0f}, 0xFFFF0000, L"axis");
    ASSERT_EQ(m_Overlay.GetLabels().size(), 1u);
    EXPECT_EQ(m_Overlay.GetLabels()[0].Position, (common::VEC3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(m_Overlay.GetLabels()[0].Text, L"axis");
    EXPECT_EQ(m_Overlay.GetLabels()[0].Color, 0xFFFF0000u);

    DebugOverlay::AddGlobalBox({{-1.0f, 0.0f, 2.0f}, {1.0f, 2.0f, 4.0f}}, 0xFF00FF00);
    ASSERT_EQ(m_Overlay.GetLines().size(), 4u + 24u);
    // Every edge runs along one axis between two corners of the box.
    for (std::size_t i = 4; i < m_Overlay.GetLines().size(); i += 2) {
        const DebugOverlay::Vertex& a = m_Overlay.GetLines()[i];
        const DebugOverlay::Vertex& b = m_Overlay.GetLines()[i + 1];
        const int differing = (a.x != b.x) + (a.y != b.y) + (a.z != b.z);
        EXPECT_EQ(differing, 1) << i;
        EXPECT_TRUE(a.x == -1.0f || a.x == 1.0f);
        EXPECT_TRUE(a.z == 2.0f || a.z == 4.0f);
        EXPECT_EQ(a.color, 0xFF00FF00u);
    }
    EXPECT_EQ(m_Overlay.GetLabels().size(), 1u);
    m_Overlay.AddBox({{-1.0f, 0.0f, 2.0f}, {1.0f, 2.0f, 4.0f}}, 0xFF00FF00, L"box");
    EXPECT_EQ(m_Overlay.GetLabels().back().Position, (common::VEC3{0.0f, 1.0f, 3.0f}));
    DebugOverlay::AddGlobalLine({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0xFF0000FF);
    EXPECT_EQ(m_Overlay.GetLines().size(), 4u + 48u + 2u);
}

TEST_F(DebugOverlayTest, RenderDrawsOverTheSceneAndForgets)
{
    Render();
    EXPECT_EQ(frame::g_DrawCalls, 0u);
    EXPECT_EQ(frame::g_Triangles, 0u);

    // A horizontal red line through the middle and a green triangle on the left.
    m_Overlay.AddLine({-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, 0xFFFF0000, L"");
    m_Overlay.AddTriangle({-4.0f, 1.0f, 0.0f}, {-2.0f, 3.0f, 0.0f}, {-2.0f, 1.0f, 0.0f}, 0xFF00FF00);
    Render();
    EXPECT_EQ(frame::g_DrawCalls, 2u);
    EXPECT_EQ(frame::g_Triangles, 2u);
    bool red = false;
    for (UINT y = 22; y <= 26; ++y)
        red = red || Pixel(32, y) == 0xFFFF0000u;
    EXPECT_TRUE(red);
    EXPECT_EQ(Pixel(19, 16), 0xFF00FF00u);
    EXPECT_EQ(Pixel(52, 14), 0xFF000000u);
    EXPECT_TRUE(m_Overlay.GetLines().empty());
    EXPECT_TRUE(m_Overlay.GetTriangles().empty());

    // Additions after a render wait for the next one.
    m_Overlay.AddLine({-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, 0xFFFF0000, L"later");
    EXPECT_EQ(m_Overlay.GetLines().size(), 2u);
    Render();
    EXPECT_EQ(frame::g_DrawCalls, 1u);
    EXPECT_TRUE(m_Overlay.GetLabels().empty());

    // Without a camera nothing is drawn, and the lists still empty.
    m_Overlay.Clear(nullptr);
    m_Overlay.AddLine({-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, 0xFFFF0000, L"");
    Render();
    EXPECT_EQ(frame::g_DrawCalls, 0u);
    EXPECT_TRUE(m_Overlay.GetLines().empty());
}

TEST_F(DebugOverlayTest, LabelsSitAtTheirProjectedPoints)
{
    Camera& camera = m_Rig.GetCamera();
    const float w = frame::Get2DWidth();
    const float h = frame::Get2DHeight();
    const struct {
        common::VEC3 Position;
        bool Shown;
        float X, Y;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, true, w * 0.5f + 4.0f, h * 0.5f + 4.0f},
        // A quarter turn of view across 5 units: the right edge and the top edge.
        {{5.0f * 64.0f / 48.0f, 0.0f, 0.0f}, true, w + 4.0f, h * 0.5f + 4.0f},
        {{0.0f, 5.0f, 0.0f}, true, w * 0.5f + 4.0f, 4.0f},
        {{0.0f, 0.0f, -10.0f}, false, 0.0f, 0.0f},  // behind the camera
        {{0.0f, 0.0f, -4.75f}, false, 0.0f, 0.0f},  // before the near plane
        {{0.0f, 0.0f, 16.0f}, false, 0.0f, 0.0f},   // beyond the far plane
    };
    for (const auto& c : cases) {
        float x = -1.0f, y = -1.0f;
        EXPECT_EQ(DebugOverlay::GetLabelPosition(camera, c.Position, x, y), c.Shown) << c.Position.z;
        if (c.Shown) {
            EXPECT_NEAR(x, c.X, 1e-3f * w);
            EXPECT_NEAR(y, c.Y, 1e-3f * h);
        }
    }
}

} // namespace
