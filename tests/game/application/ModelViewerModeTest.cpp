// The real application in the tool mode: the model viewer is the first and
// only screen, with the cursor shown, keys reach it through the application,
// and Esc ends the program.
#include <gtest/gtest.h>

#include "game/application/StartUp.hpp"
#include "game/gui/ModelViewerScreen.hpp"
#include "tests/game/application/ApplicationFixture.hpp"

namespace {

class ModelViewerModeTest : public apptest::ApplicationFixture {
protected:
    void SetUp() override
    {
        g_ModelViewerMode = true;
        g_ModelViewerMesh = L"Meshes\\Crab.qmsh";
        g_ModelViewerTexture = L"Textures\\Crab.png";
        ApplicationFixture::SetUp();
    }

    void TearDown() override
    {
        ApplicationFixture::TearDown();
        g_ModelViewerMode = false;
        g_ModelViewerMesh.clear();
        g_ModelViewerTexture.clear();
    }
};

TEST_F(ModelViewerModeTest, TheViewerIsTheOnlyScreenAndEscEndsTheProgram)
{
    ModelViewerScreen* viewer = m_App->GetModelViewerScreen();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(m_App->GetScreens(), (std::vector<BaseScreen*>{viewer}));
    EXPECT_EQ(m_App->GetIntroScreen(), nullptr);
    EXPECT_TRUE(g_CursorShown);
    EXPECT_EQ(viewer->GetInfoText(), L"Mesh=Meshes\\Crab.qmsh\r\nTexture=Textures\\Crab.png");

    // Frames change nothing; the keys go to the viewer.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(m_App->GetScreens(), (std::vector<BaseScreen*>{viewer}));
    Tap(SDL_SCANCODE_G, SDLK_g);
    EXPECT_FALSE(viewer->IsGridShown());
    Step();

    Escape();
    ASSERT_TRUE(StepUntil([&] { return frame::g_Wnd == nullptr; }));
    EXPECT_EQ(m_App->GetModelViewerScreen(), nullptr) << "closing deletes the screen";
}

} // namespace
