// The model viewer as a picture at 1024 x 768: the hero on dark blue with the
// grid, the axes, the bounding box and the texts, compared with its reference;
// and the grid's colours gone once G hides it.
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "game/frame/Device.hpp"
#include "tests/game/gui/ModelViewerFixture.hpp"

namespace {

class ModelViewerPictureTest : public guitest::ModelViewerFixture {
protected:
    // As the application draws a screen: its clear colour, the 3D part, then
    // the 2D part in a canvas frame.
    gametest::PICTURE DrawFrame()
    {
        ModelViewerScreen& viewer = Viewer();
        EXPECT_EQ(frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, viewer.GetClearColor(), 1.0f, 0),
                  D3D_OK);
        EXPECT_EQ(frame::Dev->BeginScene(), D3D_OK);
        viewer.Draw3D();
        m_Canvas->BeginFrame();
        viewer.Draw2D();
        m_Canvas->EndAction();
        EXPECT_EQ(frame::Dev->EndScene(), D3D_OK);
        return gametest::ReadBackBuffer(frame::Dev);
    }

    static std::size_t Count(const gametest::PICTURE& picture, std::uint32_t color)
    {
        std::size_t count = 0;
        for (std::uint32_t pixel : picture.Pixels)
            count += (pixel | 0xFF000000) == color ? 1 : 0;
        return count;
    }
};

TEST_F(ModelViewerPictureTest, TheHeroWithItsGridAt1024x768)
{
    ASSERT_NO_FATAL_FAILURE(Show(guitest::HERO_MESH, guitest::HERO_TEXTURE, 1024, 768));
    ASSERT_EQ(Viewer().Update(true), SCREEN_CONTINUE);
    const gametest::PICTURE picture = DrawFrame();
    EXPECT_TRUE(gametest::MatchesReference(picture, "gui_model_viewer_1024x768", 8, picture.Pixels.size() / 500));
}

TEST_F(ModelViewerPictureTest, GHidesTheGridTheAxesAndTheBox)
{
    ASSERT_NO_FATAL_FAILURE(Show(guitest::HERO_MESH, guitest::HERO_TEXTURE, 1024, 768));
    const gametest::PICTURE shown = DrawFrame();
    EXPECT_GT(Count(shown, 0xFFFF0000), 50u) << "the X axis";
    EXPECT_GT(Count(shown, 0xFF0000FF), 50u) << "the Z axis";
    EXPECT_GT(Count(shown, 0xFF808080), 200u) << "the grid and the box";
    Tap(SDL_SCANCODE_G, SDLK_g);
    Pump();
    ASSERT_FALSE(Viewer().IsGridShown());
    const gametest::PICTURE hidden = DrawFrame();
    EXPECT_EQ(Count(hidden, 0xFFFF0000), 0u);
    EXPECT_EQ(Count(hidden, 0xFF0000FF), 0u);
    EXPECT_EQ(Count(hidden, 0xFF808080), 0u);
    EXPECT_GT(Count(hidden, 0xFF000040), hidden.Pixels.size() / 2) << "the dark blue background";
}

} // namespace
