// The settings screen over the shipped data as pictures at 1024 x 768 and at
// 800 x 600, compared with their references: the rows as the settings in force
// give them, with the music volume row focused and the OK button hovered.
#include <string>

#include <gtest/gtest.h>

#include "game/sound/SoundGroups.hpp"
#include "tests/game/gui/SettingsFixture.hpp"

namespace {

struct SIZE_CASE {
    int Width;
    int Height;
};
std::string SizeName(const SIZE_CASE& size)
{
    return std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

class SettingsPictureTest : public guitest::SettingsFixture, public ::testing::WithParamInterface<SIZE_CASE> {};

TEST_P(SettingsPictureTest, RowsWithTheMusicVolumeFocusedAndOkHovered)
{
    StartWith(CommonModes(), GetParam().Width, GetParam().Height);
    frame::g_CurrentDisplaySettings.RefreshRate = 60;
    frame::g_CurrentDisplaySettings.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    g_EngineBuffers->AnimQuality = 1;
    g_CameraRotating = true;
    sound::SetMainVolume(1.0f);
    sound::SetGroupVolume(sound::SOUND_GROUP_EFFECTS, 0.8f);
    sound::SetGroupVolume(sound::SOUND_GROUP_MUSIC, 0.3f);
    SettingsScreen& screen = Show();
    for (int i = 0; i < 7; ++i)
        Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Pump();
    ASSERT_EQ(screen.GetFocus(), SettingsScreen::ROW_MUSIC_VOLUME);
    // The 2D space is 800 x 600 at 4:3 whatever the window's size.
    const float scale = static_cast<float>(GetParam().Width) / 800.0f;
    const common::RECTF& ok = screen.GetOkRect();
    PushMotion(static_cast<int>((ok.left + 10.0f) * scale), static_cast<int>((ok.top + 10.0f) * scale));
    Pump();

    const gametest::PICTURE picture = Draw(screen);
    EXPECT_TRUE(gametest::MatchesReference(picture, "gui_settings_" + SizeName(GetParam()), 8,
                                           picture.Pixels.size() / 500));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingsPictureTest, ::testing::Values(SIZE_CASE{1024, 768}, SIZE_CASE{800, 600}),
                         [](const ::testing::TestParamInfo<SIZE_CASE>& info) { return SizeName(info.param); });

} // namespace
