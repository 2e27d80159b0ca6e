// Frame rectangles and sizes of sprites over a 128 x 128 sheet: matrix cells with their
// spacing and offset, listed rectangles, the whole texture, and frames a
// sprite does not have, which draw nothing and are logged once each.
#include "tests/game/gfx2d/CanvasFixture.hpp"

namespace {

using gfx2d::Sprite;

// Adds nothing to CanvasFixture, which supplies the sheet, the canvas and the sprite helpers; the
// class only gives these tests their own suite name.
class SpriteTest : public gfx2dtest::CanvasFixture {};

TEST_F(SpriteTest, PlainFramesGiveTheirTexelRectangles)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    Sprite* cells = MakeSprite(m_Sheet);
    cells->SetMatrix(4, 32, 32, 0, 0, 0, 0);
    Sprite* spaced = MakeSprite(m_Sheet);
    // Cells are 32 x 16 with a spacing of 2 and an offset of 8 both ways. Frame 6 of 4 columns is
    // column 2, row 1, so left is 8 + 2 * (32 + 2) = 76 and top is 8 + 1 * (16 + 2) = 26.
    spaced->SetMatrix(4, 32, 16, 2, 2, 8, 8);
    Sprite* listed = MakeSprite(m_Sheet);
    // A new sprite is in matrix mode, so the list counts only after this. Setting index 3 makes a
    // list of four, with 0 to 2 zero and 4 already past the end.
    listed->SetMatrixMode(false);
    listed->SetRect(3, {10, 20, 15, 26});
    struct CASE {
        const char* what;
        Sprite* sprite;
        std::uint32_t frame;
        float left, top, right, bottom;
    };
    const CASE cases[] = {
        {"matrix cell of column 1, row 1", cells, 5, 32, 32, 64, 64},
        {"matrix cell 0", cells, 0, 0, 0, 32, 32},
        {"spaced and offset cell 1", spaced, 1, 42, 8, 74, 24},
        {"spaced and offset cell 6", spaced, 6, 76, 26, 108, 42},
        {"listed rectangle 3", listed, 3, 10, 20, 15, 26},
        {"listed rectangle skipped by the numbering", listed, 1, 0, 0, 0, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // The -1 values show up any output the call leaves unwritten. The call returns both
        // horizontal edges before the vertical ones, unlike the order in CASE, and multiplying by
        // 128 turns its fractions back into texels.
        float uL = -1, uR = -1, vT = -1, vB = -1;
        ASSERT_TRUE(c.sprite->GetFrameUV(c.frame, uL, uR, vT, vB));
        EXPECT_FLOAT_EQ(uL * 128, c.left);
        EXPECT_FLOAT_EQ(vT * 128, c.top);
        EXPECT_FLOAT_EQ(uR * 128, c.right);
        EXPECT_FLOAT_EQ(vB * 128, c.bottom);
        float width = -1, height = -1;
        ASSERT_TRUE(c.sprite->GetFrameSize(c.frame, width, height));
        EXPECT_EQ(width, c.right - c.left);
        EXPECT_EQ(height, c.bottom - c.top);
    }
    float width = -1, height = -1;
    // The whole texture ignores the matrix, so the width is 128 and not the cell's 32. The same
    // variable then goes into the failing call, which must overwrite it with 0.
    EXPECT_TRUE(cells->GetFrameSize(gfx2d::FRAME_ALL, width, height));
    EXPECT_EQ(width, 128.0f);
    EXPECT_FALSE(listed->GetFrameSize(4, width, height)) << "past the list";
    EXPECT_EQ(width, 0.0f);
    EXPECT_FALSE(MakeSprite(m_Sheet)->GetFrameSize(0, width, height)) << "a matrix of no columns";
}

// The whole texture is 0 to 1 in both directions whatever its size, so asking for it must leave
// the sheet unloaded.
TEST_F(SpriteTest, TheWholeTextureNeedsNoLoad)
{
    Sprite* sprite = MakeSprite(m_Sheet);
    float uL = -1, uR = -1, vT = -1, vB = -1;
    ASSERT_TRUE(sprite->GetFrameUV(gfx2d::FRAME_ALL, uL, uR, vT, vB));
    EXPECT_EQ(std::vector<float>({uL, vT, uR, vB}), std::vector<float>({0, 0, 1, 1}));
    EXPECT_EQ(m_Sheet->GetState(), res::Unloaded);
}

TEST_F(SpriteTest, FramesTheSpriteLacksDrawNothingAndAreLoggedOnceEach)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    restest::LogRecorder log;
    Sprite* bare = MakeSprite(m_Sheet);
    Sprite* noColumns = MakeSprite(m_Sheet);
    noColumns->SetMatrix(0, 32, 32, 0, 0, 0, 0);
    Sprite* listed = WholeTextureSprite(m_Sheet, 128, 128);
    // Gives the sprite one complex frame, so FRAME_COMPLEX + 0 exists and FRAME_COMPLEX + 1 is the
    // first one past the list.
    listed->SetComplexFrame(0, Centre(0, 0, 0, 0));
    struct CASE {
        const char* what;
        Sprite* sprite;
        std::uint32_t frame;
    };
    const CASE cases[] = {
        {"a matrix frame of a sprite without a matrix", bare, 0},
        {"a matrix of no columns", noColumns, 3},
        {"a rectangle past the list", listed, 1},
        {"a complex frame past the list", listed, gfx2d::FRAME_COMPLEX + 1},
    };
    BeginDrawing();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        m_Canvas->SetSprite(c.sprite);
        // The recorder keeps the messages of earlier cases, so each case is measured from its own
        // starting count. Three identical draws may add just one message.
        const std::size_t before = log.Messages.size();
        for (int i = 0; i < 3; ++i)
            m_Canvas->DrawRect({0, 0, 50, 50}, c.frame);
        EXPECT_EQ(m_Canvas->GetQuadCount(), 0u);
        ASSERT_EQ(log.Messages.size(), before + 1) << log.All();
        EXPECT_EQ(log.Messages.back().Level, common::LOG_ERROR);
        EXPECT_NE(log.Messages.back().Text.find(std::to_wstring(c.frame)), std::wstring::npos);
        EXPECT_NE(log.Messages.back().Text.find(L"\"sheet\""), std::wstring::npos);
    }
    // Logging once is tied to the pair of sprite and frame. The four cases left four messages;
    // frame 1 of "bare" makes the fifth, and frame 0 of "noColumns" the sixth, although "bare" has
    // already logged its own frame 0.
    m_Canvas->SetSprite(bare);
    m_Canvas->DrawRect({0, 0, 50, 50}, 1);
    EXPECT_EQ(log.Messages.size(), 5u) << "another frame of the same sprite is logged on its own";
    m_Canvas->SetSprite(noColumns);
    m_Canvas->DrawRect({0, 0, 50, 50}, 0);
    EXPECT_EQ(log.Messages.size(), 6u) << "the same frame of another sprite is logged on its own";
    m_Canvas->SetSprite(listed);
    // This frame has a center and no borders or corners, so it comes to one quad. It also shows
    // that earlier failures do not block the sprite's valid frames.
    m_Canvas->DrawRect({0, 0, 50, 50}, gfx2d::FRAME_COMPLEX);
    EXPECT_EQ(m_Canvas->GetQuadCount(), 1u) << "the frames it has still draw";
    EndDrawing();
}

} // namespace
