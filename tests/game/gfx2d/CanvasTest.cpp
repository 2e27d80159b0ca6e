// The canvas read back headless and by its pending batch: filled rectangles
// and the alpha stack, sprite frames in every texture-coordinate flag, nine-part
// frames and their tiling, clipping and offsets, batching and its flushes, text
// placed by its format flags, and a device loss dropping what is pending.
#include <cmath>

#include "tests/game/gfx2d/CanvasFixture.hpp"

namespace {

using gfx2d::Canvas;
using gfx2d::FRAME_ALL;
using gfx2d::FRAME_COMPLEX;
using gfx2d::FRAME_NONE;
using gfx2d::Vertex;
using namespace gfx2dtest;

// Looks at a canvas from two sides: the vertices and indices still pending, which need no drawing,
// and the pixels of the back buffer once a batch has been sent.
class CanvasTest : public CanvasFixture {
protected:
    // Alpha is the top byte of the colour. Each quad has four vertices, so vertex 4 is the first
    // of the second quad; at() throws if the batch is shorter than that.
    std::uint32_t AlphaOf(std::size_t vertex) const { return m_Canvas->GetVertices().at(vertex).color >> 24; }

    // Ink is what differs from the black background.
    struct INK {
        int count = 0;
        double x = 0, y = 0;
        // Starts inside out, so the first ink pixel sets all four sides. The sides are inclusive,
        // and without ink they stay as they are here.
        RECT bounds{10000, 10000, -1, -1};
    };
    INK ReadInk(UINT width = BufferWidth, UINT height = BufferHeight) const
    {
        INK ink;
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x) {
                // The three channels are compared as one number in which red weighs most: white
                // text is ink, while dim edge pixels and even pure blue, 0x0000FF, count as
                // background.
                if ((Pixel(x, y) & 0xFFFFFF) < 0x404040)
                    continue;
                ++ink.count;
                ink.x += x;
                ink.y += y;
                ink.bounds = {std::min<LONG>(ink.bounds.left, x), std::min<LONG>(ink.bounds.top, y),
                              std::max<LONG>(ink.bounds.right, x), std::max<LONG>(ink.bounds.bottom, y)};
            }
        // Turns the sums into the centroid; with no ink they stay 0 and nothing is divided by
        // zero.
        if (ink.count > 0) {
            ink.x /= ink.count;
            ink.y /= ink.count;
        }
        return ink;
    }
};

TEST_F(CanvasTest, RectanglesTakeTheColourWithTheAlphaStacksByte)
{
    BeginDrawing();
    m_Canvas->SetColor(0x80FF0000);
    // No sprite is set, so the frame number plays no part: 12345 here and FRAME_NONE below both
    // fill their rectangle.
    m_Canvas->DrawRect({10, 10, 50, 50}, 12345);
    EXPECT_EQ(AlphaOf(0), 255u) << "the colour's own alpha has no effect";
    m_Canvas->PushAlpha(0.5f);
    m_Canvas->SetColor(0xFF00FF00);
    m_Canvas->DrawRect({60, 10, 100, 50}, FRAME_NONE);
    // 0.5 x 255 is 127.5, cut to 127 and not rounded up.
    EXPECT_EQ(AlphaOf(4), 127u);
    m_Canvas->PushAlpha(0.5f);
    EXPECT_FLOAT_EQ(m_Canvas->GetAlpha(), 0.25f) << "pushes multiply";
    m_Canvas->PopAlpha();
    m_Canvas->PopAlpha();
    EndDrawing();
    EXPECT_TRUE(Near(Pixel(30, 30), RED));
    EXPECT_TRUE(Near(Pixel(80, 30), 0xFF007F00));
    EXPECT_TRUE(Near(Pixel(30, 70), BLACK));
    // Neither the new colour nor the new alpha split the batch: two quads of two triangles each go
    // out in one call.
    EXPECT_EQ(frame::g_DrawCalls, 1u);
    EXPECT_EQ(frame::g_Triangles, 4u);

    struct CASE {
        float alpha;
        std::uint32_t byte;
    };
    // Values outside 0 to 1 are clamped and NAN becomes 0. 0.999 x 255 is 254.7, which is cut to
    // 254.
    const CASE cases[] = {{1.0f, 255}, {0.0f, 0}, {2.0f, 255}, {-1.0f, 0}, {NAN, 0}, {0.999f, 254}};
    for (const CASE& c : cases) {
        m_Canvas->PushAlpha(c.alpha);
        m_Canvas->DrawRect({0, 0, 1, 1}, 0);
        EXPECT_EQ(AlphaOf(m_Canvas->GetVertices().size() - 1), c.byte) << c.alpha;
        // Pushes multiply, so each case has to be popped for the next one to start from 1 again.
        m_Canvas->PopAlpha();
    }
    // These quads were queued outside a scene; this empties the batch without sending it.
    m_Canvas->OnLostDevice();
}

// Each case names the texel colour expected at each corner. The unturned picture is red and green
// over blue and white, so a clockwise turn brings blue to the top left. With H and CW together the
// flip comes first: green, red over white, blue, then turned, gives white, green over blue, red.
TEST_F(CanvasTest, SpriteFramesFollowEveryTextureCoordinateFlag)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    gfx2d::Sprite* sprite = WholeTextureSprite(m_Four, 2, 2);
    struct CASE {
        const char* what;
        std::uint32_t flags;
        D3DCOLOR topLeft, topRight, bottomLeft, bottomRight;
    };
    const CASE cases[] = {
        {"none", 0, RED, GREEN, BLUE, WHITE},
        {"H", gfx2d::FLAG_H, GREEN, RED, WHITE, BLUE},
        {"V", gfx2d::FLAG_V, BLUE, WHITE, RED, GREEN},
        {"CW", gfx2d::FLAG_CW, BLUE, RED, WHITE, GREEN},
        {"CCW", gfx2d::FLAG_CCW, GREEN, WHITE, RED, BLUE},
        {"UD", gfx2d::FLAG_UD, WHITE, BLUE, GREEN, RED},
        {"H and CW", gfx2d::FLAG_H | gfx2d::FLAG_CW, WHITE, GREEN, BLUE, RED},
        {"CW before CCW", gfx2d::FLAG_CW | gfx2d::FLAG_CCW, BLUE, RED, WHITE, GREEN},
    };
    // The case's index is also the number of its complex frame, which FRAME_COMPLEX + i picks
    // below.
    for (std::uint32_t i = 0; i < std::size(cases); ++i)
        sprite->SetComplexFrame(i, Centre(0, cases[i].flags, 0, 0));
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        const CASE& c = cases[i];
        SCOPED_TRACE(c.what);
        BeginDrawing();
        m_Canvas->SetSprite(sprite);
        // Two texels over 80 pixels cover 40 each, so their centres lie at 20 and 60, where a
        // linear filter mixes in no neighbour.
        m_Canvas->DrawRect({0, 0, 80, 80}, FRAME_COMPLEX + i);
        EndDrawing();
        // Texel centres: a quarter of the way in from each corner.
        EXPECT_TRUE(Near(Pixel(20, 20), c.topLeft));
        EXPECT_TRUE(Near(Pixel(60, 20), c.topRight));
        EXPECT_TRUE(Near(Pixel(20, 60), c.bottomLeft));
        EXPECT_TRUE(Near(Pixel(60, 60), c.bottomRight));
    }

    BeginDrawing();
    // The sprite is still the one from the loop. The whole texture and frame 0 go side by side, so
    // x = 140 falls in the right half of the second picture, which is green at the top.
    m_Canvas->DrawRect({0, 0, 80, 80}, FRAME_ALL);
    m_Canvas->DrawRect({80, 0, 160, 80}, 0);
    m_Canvas->DrawRect({0, 80, 160, 120}, FRAME_NONE);
    EndDrawing();
    EXPECT_TRUE(Near(Pixel(20, 20), RED));
    EXPECT_TRUE(Near(Pixel(60, 60), WHITE));
    EXPECT_TRUE(Near(Pixel(140, 20), GREEN));
    EXPECT_TRUE(Near(Pixel(80, 100), BLACK)) << "FRAME_NONE draws nothing";
}

// Tiles of 64 over a side of 100 need two columns and two rows. The second of each has 110 - 74 =
// 36 units left, so its texture coordinate ends at 36 / 64 = 0.5625 and the tile is cut, not
// squeezed.
TEST_F(CanvasTest, ACentreTiledOverARectangleCutsTheLastRowAndColumn)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    gfx2d::Sprite* sprite = WholeTextureSprite(m_Sheet, 128, 128);
    sprite->SetComplexFrame(0, Centre(0, 0, 64, 64));
    // Sizes for the check at the end: a width far below one pixel, and a negative height, taken as
    // a share of the rectangle.
    sprite->SetComplexFrame(1, Centre(0, 0, 0.01f, -0.5f));
    m_Canvas->SetSprite(sprite);
    m_Canvas->DrawRect({10, 10, 110, 110}, FRAME_COMPLEX);
    ASSERT_EQ(m_Canvas->GetQuadCount(), 4u);
    const std::vector<Vertex>& v = m_Canvas->GetVertices();
    struct CORNER {
        float x, y, u, v;
    };
    // Top-left and bottom-right of each tile, rows from the top.
    const CORNER expected[4][2] = {
        {{10, 10, 0, 0}, {74, 74, 1, 1}},
        {{74, 10, 0, 0}, {110, 74, 0.5625f, 1}},
        {{10, 74, 0, 0}, {74, 110, 1, 0.5625f}},
        {{74, 74, 0, 0}, {110, 110, 0.5625f, 0.5625f}},
    };
    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE(q);
        // Within a quad, vertex 0 is the top left corner and vertex 3 the bottom right; these two
        // are enough to fix its rectangle and texture part.
        const Vertex& tl = v[4 * q];
        const Vertex& br = v[4 * q + 3];
        EXPECT_FLOAT_EQ(tl.x, expected[q][0].x);
        EXPECT_FLOAT_EQ(tl.y, expected[q][0].y);
        EXPECT_NEAR(tl.u, expected[q][0].u, 1e-6);
        EXPECT_NEAR(tl.v, expected[q][0].v, 1e-6);
        EXPECT_FLOAT_EQ(br.x, expected[q][1].x);
        EXPECT_FLOAT_EQ(br.y, expected[q][1].y);
        EXPECT_NEAR(br.u, expected[q][1].u, 1e-6);
        EXPECT_NEAR(br.v, expected[q][1].v, 1e-6);
        EXPECT_EQ(tl.z, 1.0f);
    }
    EXPECT_EQ(m_Canvas->GetClipRect(), nullptr) << "the part's clip is popped";
    m_Canvas->OnLostDevice();

    // One unit is one pixel in this fixture, so the width of 4 takes 4 columns, and rows of 10 / 2
    // = 5 fit twice: 4 x 2 = 8 quads.
    m_Canvas->DrawRect({0, 0, 4, 10}, FRAME_COMPLEX + 1);
    EXPECT_EQ(m_Canvas->GetQuadCount(), 8u) << "a tile below one pixel is raised to one pixel; -0.5 is half the height";
    m_Canvas->OnLostDevice();
}

// Checks only where the parts land, from the pending vertices. Nothing is drawn, so the rectangle
// may be wider than the back buffer.
TEST_F(CanvasTest, NinePartFramesPlaceBordersCornersAndTheCentre)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    gfx2d::Sprite* sprite = WholeTextureSprite(m_Sheet, 128, 128);
    // Frames 1 to 9 all show the whole sheet; their numbers only let the complex frame name a part
    // for each place.
    for (std::uint32_t i = 1; i <= 9; ++i)
        sprite->SetRect(i, {0, 0, 128, 128});
    gfx2d::ComplexFrame full = Centre(9, 0, 0, 0);
    const std::uint32_t borders[4] = {1, 2, 3, 4}, corners[4] = {5, 6, 7, 8};
    for (int i = 0; i < 4; ++i) {
        full.BorderFrames[i] = borders[i];
        full.CornerFrames[i] = corners[i];
    }
    // Negative, so a share of the rectangle's width: 0.1 x 200 = 20 units. The other three borders
    // have fixed sizes.
    full.BorderSizeX[gfx2d::BORDER_LEFT] = -0.1f;
    full.BorderSizeX[gfx2d::BORDER_RIGHT] = 10;
    full.BorderSizeY[gfx2d::BORDER_TOP] = 5;
    full.BorderSizeY[gfx2d::BORDER_BOTTOM] = 15;
    gfx2d::ComplexFrame noLeft = full;
    noLeft.BorderFrames[gfx2d::BORDER_LEFT] = FRAME_NONE;
    gfx2d::ComplexFrame noTop = full;
    // A second way to leave a border out: the frame is still named, but its size is 0. As with
    // FRAME_NONE, both corners that touch it go too and the remaining parts grow into the space.
    noTop.BorderSizeY[gfx2d::BORDER_TOP] = 0;
    sprite->SetComplexFrame(0, full);
    sprite->SetComplexFrame(1, noLeft);
    sprite->SetComplexFrame(2, noTop);
    struct CASE {
        const char* what;
        std::uint32_t frame;
        // In the order the canvas queues them: the left, right, top and bottom borders, the
        // corners top left, top right, bottom left and bottom right, and the centre last. A part
        // that is left out moves the later ones up.
        std::vector<common::RECTF> quads;
    };
    // Over (0, 0, 200, 100): left 20 (a tenth), right 10, top 5, bottom 15.
    const CASE cases[] = {
        {"all nine parts",
         0,
         {{0, 5, 20, 85}, {190, 5, 200, 85}, {20, 0, 190, 5}, {20, 85, 190, 100}, {0, 0, 20, 5}, {190, 0, 200, 5},
          {0, 85, 20, 100}, {190, 85, 200, 100}, {20, 5, 190, 85}}},
        {"no left border, so no left corners",
         FRAME_COMPLEX + 1,
         {{190, 5, 200, 85}, {0, 0, 190, 5}, {0, 85, 190, 100}, {190, 0, 200, 5}, {190, 85, 200, 100}, {0, 5, 190, 85}}},
        {"a top border of size 0, so no top corners",
         FRAME_COMPLEX + 2,
         {{0, 0, 20, 85}, {190, 0, 200, 85}, {20, 85, 190, 100}, {0, 85, 20, 100}, {190, 85, 200, 100}, {20, 0, 190, 85}}},
    };
    m_Canvas->SetSprite(sprite);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case holds 0 in place of FRAME_COMPLEX; the other two already carry the full
        // frame number.
        m_Canvas->DrawRect({0, 0, 200, 100}, c.frame == 0 ? FRAME_COMPLEX : c.frame);
        const std::vector<Vertex>& v = m_Canvas->GetVertices();
        ASSERT_EQ(v.size(), 4 * c.quads.size());
        for (std::size_t q = 0; q < c.quads.size(); ++q) {
            const common::RECTF got{v[4 * q].x, v[4 * q].y, v[4 * q + 3].x, v[4 * q + 3].y};
            EXPECT_EQ(got, c.quads[q]) << "quad " << q;
        }
        // Empties the batch, so the next case's quads start at vertex 0 again.
        m_Canvas->OnLostDevice();
    }
}

TEST_F(CanvasTest, ClippingDropsCutsAndKeepsQuads)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    gfx2d::Sprite* sprite = WholeTextureSprite(m_Four, 2, 2);
    sprite->SetComplexFrame(0, Centre(0, gfx2d::FLAG_H, 0, 0));
    m_Canvas->SetSprite(sprite);
    // This clip stays on the stack until the end of the test; the later ones are pushed on top of
    // it.
    m_Canvas->PushClipRect({20, 20, 100, 100});
    m_Canvas->DrawRect({110, 0, 150, 40}, 0);
    EXPECT_EQ(m_Canvas->GetQuadCount(), 0u) << "wholly outside";
    m_Canvas->DrawRect({30, 30, 60, 60}, 0);
    ASSERT_EQ(m_Canvas->GetQuadCount(), 1u);
    EXPECT_EQ(m_Canvas->GetVertices()[3].u, 1.0f) << "wholly inside, unchanged";
    m_Canvas->OnLostDevice();

    // The frame flipped: u runs from 1 at x = 0 down to 0 at x = 160.
    m_Canvas->DrawRect({0, 0, 160, 40}, FRAME_COMPLEX);
    ASSERT_EQ(m_Canvas->GetQuadCount(), 1u);
    const std::vector<Vertex>& v = m_Canvas->GetVertices();
    EXPECT_EQ((common::RECTF{v[0].x, v[0].y, v[3].x, v[3].y}), (common::RECTF{20, 20, 100, 40}));
    // The cut moves the texture coordinates with the edges: 1 - 20 / 160 = 0.875 on the left and 1
    // - 100 / 160 = 0.375 on the right. Downwards, the cut at 20 of 40 units starts v at 0.5.
    EXPECT_NEAR(v[0].u, 0.875f, 1e-6);
    EXPECT_NEAR(v[1].u, 0.375f, 1e-6);
    EXPECT_NEAR(v[0].v, 0.5f, 1e-6);
    EXPECT_NEAR(v[3].v, 1.0f, 1e-6);
    m_Canvas->OnLostDevice();

    m_Canvas->PushClipRect({50, 0, 200, 30});
    EXPECT_EQ(*m_Canvas->GetClipRect(), (common::RECTF{50, 20, 100, 30})) << "nested clips intersect";
    m_Canvas->PushClipRect({0, 0, 10, 10});
    // The result is an empty rectangle and not a null pointer, since null means that no clip is
    // set and everything would be drawn.
    EXPECT_EQ(*m_Canvas->GetClipRect(), (common::RECTF{0, 0, 0, 0})) << "disjoint clips leave nothing";
    m_Canvas->DrawRect({0, 0, 160, 120}, 0);
    EXPECT_EQ(m_Canvas->GetQuadCount(), 0u);
    m_Canvas->PopClipRect();
    m_Canvas->PopClipRect();

    m_Canvas->SetSprite(nullptr);
    // Only the first clip is left, and starting a frame does not clear it, so the white fill must
    // stop at 20 and 100 on both axes.
    BeginDrawing();
    m_Canvas->SetColor(WHITE);
    m_Canvas->DrawRect({0, 0, 160, 120}, 0);
    EndDrawing();
    m_Canvas->PopClipRect();
    // One point inside the clip, then one each to its left, below it, and beyond its top right
    // corner.
    EXPECT_TRUE(Near(Pixel(60, 60), WHITE));
    EXPECT_TRUE(Near(Pixel(10, 60), BLACK));
    EXPECT_TRUE(Near(Pixel(60, 110), BLACK));
    EXPECT_TRUE(Near(Pixel(110, 10), BLACK));
}

// An offset is added when a rectangle or clip is handed over, so the clip is already stored in
// moved coordinates: 0 + 10 and 0 + 5 for its top left.
TEST_F(CanvasTest, OffsetsMoveRectanglesAndClips)
{
    m_Canvas->PushOffset(10, 5);
    m_Canvas->PushClipRect({0, 0, 50, 50});
    EXPECT_EQ(*m_Canvas->GetClipRect(), (common::RECTF{10, 5, 60, 55}));
    m_Canvas->DrawRect({0, 0, 20, 20}, 0);
    const std::vector<Vertex>& v = m_Canvas->GetVertices();
    EXPECT_EQ((common::RECTF{v[0].x, v[0].y, v[3].x, v[3].y}), (common::RECTF{10, 5, 30, 25}));
    m_Canvas->PopClipRect();
    m_Canvas->PopOffset();
    m_Canvas->DrawRect({0, 0, 20, 20}, 0);
    // v refers to the canvas's own list, so it shows the new quad too. Vertex 7 is that quad's
    // bottom right, and 20 instead of 30 shows the offset is gone.
    EXPECT_EQ(v[7].x, 20.0f);
    m_Canvas->OnLostDevice();
}

TEST_F(CanvasTest, PopsOfEmptyStacksDoNothingAndAreLoggedOnce)
{
    restest::LogRecorder log;
    m_Canvas->PushAlpha(0.5f);
    m_Canvas->PushClipRect({0, 0, 10, 10});
    // The first turn takes off the one alpha and the one clip, while the offset stack is empty
    // from the start. That makes seven pops of an empty stack, 2 + 2 + 3, but only one message for
    // each stack.
    for (int i = 0; i < 3; ++i) {
        m_Canvas->PopAlpha();
        m_Canvas->PopClipRect();
        m_Canvas->PopOffset();
    }
    EXPECT_EQ(m_Canvas->GetAlpha(), 1.0f);
    EXPECT_EQ(m_Canvas->GetClipRect(), nullptr);
    ASSERT_EQ(log.Messages.size(), 3u) << log.All();
    for (const wchar_t* stack : {L"alpha", L"clip", L"offset"})
        EXPECT_TRUE(log.Has(common::LOG_ERROR, std::wstring(L"empty ") + stack + L" stack")) << log.All();
}

// Follows the count of draw calls through each event that may end a batch. The count rises only
// when a batch is really sent, so an unchanged number means the quads are still pending.
TEST_F(CanvasTest, BatchesFlushOnSpriteChangesTextAndTheIndexLimit)
{
    REQUIRE_LAYER(restest::LayerHasTextures(), "IDirect3DDevice9::CreateTexture");
    gfx2d::Sprite* four = WholeTextureSprite(m_Four, 2, 2);
    gfx2d::Sprite* sheet = WholeTextureSprite(m_Sheet, 128, 128);
    BeginDrawing();
    m_Canvas->SetSprite(four);
    m_Canvas->DrawRect({0, 0, 10, 10}, 0);
    m_Canvas->DrawRect({10, 0, 20, 10}, 0);
    m_Canvas->SetSprite(four);
    EXPECT_EQ(frame::g_DrawCalls, 0u) << "the same sprite again keeps the batch";
    m_Canvas->SetSprite(sheet);
    EXPECT_EQ(frame::g_DrawCalls, 1u);
    EXPECT_EQ(frame::g_Triangles, 4u);
    // Sending the old sprite's quads ends the action; the next DrawRect starts a new one.
    EXPECT_EQ(m_Canvas->GetAction(), Canvas::ACTION_NONE);
    m_Canvas->DrawRect({0, 0, 10, 10}, 0);
    EXPECT_EQ(m_Canvas->GetAction(), Canvas::ACTION_QUADS);

    m_Canvas->SetFont(nullptr);
    m_Canvas->DrawText_({0, 0, 10, 10}, 0, L"x", 1);
    EXPECT_EQ(frame::g_DrawCalls, 1u) << "no font: text is not drawn and changes nothing";

    // Starts at 1 because the quad drawn before the text call is still pending, so the loop fills
    // the batch to exactly its limit.
    for (std::uint32_t i = 1; i < Canvas::MAX_BATCH_QUADS; ++i)
        m_Canvas->DrawRect({0, 0, 1, 1}, 0);
    EXPECT_EQ(m_Canvas->GetQuadCount(), Canvas::MAX_BATCH_QUADS);
    // The highest number a 16-bit index can hold. At four vertices a quad, 65536 vertices make
    // 16384 quads, and one more would need an index that does not fit.
    EXPECT_EQ(m_Canvas->GetIndices().back(), 65535u);
    EXPECT_EQ(frame::g_DrawCalls, 1u);
    m_Canvas->DrawRect({0, 0, 1, 1}, 0);
    EXPECT_EQ(frame::g_DrawCalls, 2u) << "a full batch is sent before the next quad";
    EXPECT_EQ(m_Canvas->GetQuadCount(), 1u);
    // Indices count from the start of their own batch, so they begin at 0 again after a flush.
    EXPECT_EQ(m_Canvas->GetIndices()[0], 0u);
    EndDrawing();
    EXPECT_EQ(frame::g_DrawCalls, 3u);
    // Two triangles a quad: 4 for the first two quads, then the full batch, then 2 for the quad
    // that came after it.
    EXPECT_EQ(frame::g_Triangles, 4u + 2 * Canvas::MAX_BATCH_QUADS + 2);
    EXPECT_EQ(m_Canvas->GetAction(), Canvas::ACTION_QUADS) << "EndAction leaves the action";
}

TEST_F(CanvasTest, NothingPendingIsDrawnAfterADeviceLoss)
{
    BeginDrawing();
    m_Canvas->DrawRect({0, 0, 160, 120}, 0);
    // Comes while the quad is still pending, so the EndAction within EndDrawing finds nothing to
    // send.
    m_Canvas->OnLostDevice();
    EndDrawing();
    EXPECT_EQ(frame::g_DrawCalls, 0u);
    EXPECT_TRUE(Near(Pixel(80, 60), BLACK));
    m_Canvas->DrawRect({0, 0, 160, 120}, 0);
    // Destroying the device drops the batch in the same way; the quad queued just before must
    // leave neither vertices nor indices.
    m_Canvas->OnDestroy();
    EXPECT_EQ(m_Canvas->GetQuadCount(), 0u);
    EXPECT_TRUE(m_Canvas->GetVertices().empty());
    EXPECT_TRUE(m_Canvas->GetIndices().empty());
}

// The same missing file shows up at two different steps, depending on when the texture is first
// needed. The last error line must name the canvas method that was running.
TEST_F(CanvasTest, ATextureThatFailsToLoadNamesTheDrawingStep)
{
    auto* missing = new res::D3dTexture(L"missing", L"", L"missing.tga", true, 0, D3DFMT_UNKNOWN);
    gfx2d::Sprite* sprite = MakeSprite(missing);
    // A matrix frame needs the texture's size to work out its coordinates, so DrawRect already has
    // to load the file.
    sprite->SetMatrix(1, 4, 4, 0, 0, 0, 0);
    m_Canvas->SetSprite(sprite);
    const std::vector<std::wstring> drawn = restest::ErrorLines([&] { m_Canvas->DrawRect({0, 0, 8, 8}, 0); });
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), L"gfx2d::Canvas::DrawRect");
    // This quad is queued without touching the file, so the failure waits until EndAction sends
    // the batch.
    m_Canvas->DrawRect({0, 0, 8, 8}, FRAME_ALL);
    EXPECT_EQ(m_Canvas->GetQuadCount(), 1u) << "the whole texture needs no size";
    const std::vector<std::wstring> sent = restest::ErrorLines([&] { m_Canvas->EndAction(); });
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), L"gfx2d::Canvas::EndAction");
    EXPECT_EQ(m_Canvas->GetQuadCount(), 0u) << "a failed batch is not sent again";
    // Draw calls are not counted for a batch that failed before it was drawn.
    EXPECT_EQ(frame::g_DrawCalls, 0u);
}

class CanvasTextTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Font = new res::D3dFont(L"font", L"", L"DejaVu Sans", 20, false, false);
    }

    res::D3dFont* m_Font = nullptr;
};

TEST_F(CanvasTextTest, TextIsPlacedByItsFormatFlags)
{
    struct CASE {
        const char* what;
        unsigned long format;
        double x, y;
    };
    // Centroids of "Tide" in (20, 10, 140, 110), within a few pixels.
    const CASE cases[] = {
        {"centred", DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, 80, 60},
        {"left top", DT_LEFT | DT_TOP, 40, 20},
        {"right bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 120, 100},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        BeginDrawing();
        m_Canvas->SetFont(m_Font);
        m_Canvas->DrawText_({20, 10, 140, 110}, c.format, L"Tide", 4);
        EndDrawing();
        const INK ink = ReadInk();
        // The centroid says something only if enough of the text was drawn, so the case stops here
        // otherwise.
        ASSERT_GT(ink.count, 20);
        EXPECT_GE(ink.bounds.left, 20);
        EXPECT_GE(ink.bounds.top, 10);
        // The bounds name the last ink pixel, so it must lie before the rectangle's right edge of
        // 140.
        EXPECT_LT(ink.bounds.right, 140);
        EXPECT_LT(ink.bounds.bottom, 110);
        // DT_LEFT and DT_TOP are 0 and cannot be tested as bits, so they are what remains in the
        // else branches. Centred text is held to 4 pixels either way; the others get a one-sided
        // limit, such as x below 40 + 25 = 65 for left and above 120 - 25 = 95 for right.
        if (c.format & DT_CENTER)
            EXPECT_NEAR(ink.x, c.x, 4);
        else if (c.format & DT_RIGHT)
            EXPECT_GT(ink.x, c.x - 25);
        else
            EXPECT_LT(ink.x, c.x + 25);
        if (c.format & DT_VCENTER)
            EXPECT_NEAR(ink.y, c.y, 4);
        else if (c.format & DT_BOTTOM)
            EXPECT_GT(ink.y, c.y - 12);
        else
            EXPECT_LT(ink.y, c.y + 12);
    }
}

TEST_F(CanvasTextTest, TextLiesOverEarlierQuadsAndTakesTheAlphaStack)
{
    BeginDrawing();
    m_Canvas->SetColor(0xFF0000FF);
    m_Canvas->DrawRect({0, 0, 160, 120}, 0);
    m_Canvas->SetFont(m_Font);
    m_Canvas->SetColor(0x00FFFFFF);
    m_Canvas->PushAlpha(1.0f);
    // A length of 0xFFFFFFFF is -1 as a signed count, which stands for text up to its terminating
    // zero.
    m_Canvas->DrawText_({0, 0, 160, 120}, DT_CENTER | DT_VCENTER | DT_SINGLELINE, L"MMMM", 0xFFFFFFFF);
    // Text does not go through the quad batch, so the pending quads have to be sent first or they
    // would cover it.
    EXPECT_EQ(frame::g_DrawCalls, 1u) << "the quads went first";
    EXPECT_EQ(m_Canvas->GetAction(), Canvas::ACTION_TEXT);
    m_Canvas->PopAlpha();
    m_Canvas->SetFont(m_Font);
    EXPECT_EQ(m_Canvas->GetAction(), Canvas::ACTION_TEXT) << "the same font keeps the action";
    m_Canvas->SetFont(nullptr);
    EXPECT_EQ(m_Canvas->GetAction(), Canvas::ACTION_NONE) << "another font ends the text action";
    EndDrawing();
    int white = 0;
    // Row 60 is the middle of the 120 rows and so runs through the centred letters.
    for (UINT x = 0; x < BufferWidth; ++x)
        white += Near(Pixel(x, 60), WHITE, 8) ? 1 : 0;
    EXPECT_GT(white, 4) << "a colour's own alpha of 0 is replaced by the stack's";
    // A corner the centred text does not reach still shows the fill.
    EXPECT_TRUE(Near(Pixel(2, 2), BLUE));
}

TEST_F(CanvasTextTest, EmptyTextAndCollapsedRectanglesAreNoFailure)
{
    BeginDrawing();
    m_Canvas->SetFont(m_Font);
    // Three ways to have no text: an empty string, a length of 0, and a null pointer with a
    // length.
    EXPECT_NO_THROW(m_Canvas->DrawText_({0, 0, 160, 120}, 0, L"", 0xFFFFFFFF));
    EXPECT_NO_THROW(m_Canvas->DrawText_({0, 0, 160, 120}, 0, L"Tide", 0));
    EXPECT_NO_THROW(m_Canvas->DrawText_({0, 0, 160, 120}, 0, nullptr, 3));
    // Right and bottom at or before left and top: a rectangle of one pixel, drawn unclipped.
    EXPECT_NO_THROW(m_Canvas->DrawText_({40, 40, 40.2f, 30}, DT_NOCLIP, L"Tide", 4));
    EndDrawing();
    const INK ink = ReadInk();
    // Without DT_NOCLIP the one-pixel rectangle would cut nearly all of the text away.
    EXPECT_GT(ink.count, 20);
    // The ink starts by the rectangle's corner at 40, with one pixel to spare. Anything drawn by
    // the three calls above would start near 0 and fail here.
    EXPECT_GE(ink.bounds.left, 39);
    EXPECT_GE(ink.bounds.top, 39);
}

TEST_F(CanvasTextTest, TheRectangleIsScaledToBackBufferPixels)
{
    // A virtual space of 320 x 240 over 160 x 120 pixels halves every coordinate. The fixture's
    // TearDown restores the mode and both sizes.
    frame::g_2DMode = frame::MODE_2D_STRETCH;
    frame::g_VirtualWidth = 320;
    frame::g_VirtualHeight = 240;
    frame::Setup2DProjection();
    BeginDrawing();
    m_Canvas->SetFont(m_Font);
    m_Canvas->PushOffset(20, 0);
    m_Canvas->DrawText_({140, 0, 300, 240}, DT_LEFT | DT_TOP, L"T", 1);
    m_Canvas->PopOffset();
    EndDrawing();
    const INK ink = ReadInk();
    ASSERT_GT(ink.count, 5);
    EXPECT_GE(ink.bounds.left, 80) << "(140 + 20) x 0.5";
    // Leaves room for the blank space at a glyph's left. Unscaled, the text would start at 160,
    // just outside the buffer, and leave no ink.
    EXPECT_LT(ink.bounds.left, 95);
}

} // namespace
