// The high-score and profile screens over the shipped data as pictures at
// 1024 x 768 and at 800 x 600, compared with their references: a table with
// its new entry marked and the chosen titleset and level pressed; a list of
// more profiles than may be stored, scrolled to its selection inside its box,
// with the reason Create is refused.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/app/GameConstants.hpp"
#include "game/app/HighScores.hpp"
#include "game/app/Profile.hpp"
#include "game/gui/HighScoresScreen.hpp"
#include "game/gui/ProfileScreen.hpp"
#include "tests/game/app/AppTestSupport.hpp"
#include "tests/game/app/DataTestSupport.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace {

namespace fs = std::filesystem;

// One window size, the parameter each picture test runs with.
struct SIZE_CASE {
    int Width;
    int Height;
};
// Gives "800x600" for 800 by 600. It ends both the reference's name and the test's name, where
// googletest allows only letters, digits and underscores.
std::string SizeName(const SIZE_CASE& size)
{
    return std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

class PlayerScreensPictureTest : public guitest::MenuFixture, public ::testing::WithParamInterface<SIZE_CASE> {
protected:
    // The fixture is torn down before the files go. Removing a file or folder that is not there is
    // no error, so both tests can share this.
    void TearDown() override
    {
        MenuFixture::TearDown();
        fs::remove_all(datatest::SharedFolder() / "Profiles");
        fs::remove(datatest::SharedFolder() / "HighScores.Picture.dat");
    }

    void DeleteScreens() override { m_Screen.reset(); }

    // Adds the size to the name, as in gui_profiles_800x600. The last argument grows with the
    // picture: 480000 pixels give 960, and 1024 x 768 gives 1572.
    void Check(const std::string& name)
    {
        const gametest::PICTURE picture = Draw(*m_Screen);
        EXPECT_TRUE(gametest::MatchesReference(picture, name + "_" + SizeName(GetParam()), 8,
                                               picture.Pixels.size() / 500));
    }

    // Set while the fixture is built, before the test body runs, so that local times do not depend
    // on the machine.
    apptest::EnvironmentVariable m_Zone{"TZ", "UTC"};
    std::unique_ptr<BaseScreen> m_Screen;
};

TEST_P(PlayerScreensPictureTest, HighScoresWithTheNewEntryMarked)
{
    Start(GetParam().Width, GetParam().Height);
    // Makes the C library read the TZ set by m_Zone.
    tzset();
    // A file of the test's own, named before the table is filled and removed again in TearDown.
    HighScoresFileName = L"HighScores.Picture.dat";
    fs::remove(datatest::SharedFolder() / "HighScores.Picture.dat");
    HighScores& scores = HighScores::Instance();
    // The instance is shared by the whole process, so entries left by the run at the other size
    // are dropped here.
    scores = HighScores();
    const struct {
        std::uint32_t Score;
        const wchar_t* Name;
        std::uint64_t Seconds;
    } entries[] = {{48250, L"Marlin", 1700000000}, {41900, L"Coral_Queen", 1700300000},
                   {30075, L"Tidewick fan", 1701000000}, {22340, L"Nemo-2", 1702000000},
                   {9800, L"Bubbles", 1703000000}};
    // Every AddEntry overwrites it. Only the value from the last call, Newcomer's, is used; 35500
    // falls between 41900 and 30075 and so lands in the middle of the table.
    std::uint32_t place = 0;
    for (const auto& e : entries)
        ASSERT_TRUE(scores.AddEntry(1, 2, e.Score, e.Name, e.Seconds, place));
    ASSERT_TRUE(scores.AddEntry(1, 2, 35500, L"Newcomer", 1704000000, place));

    auto screen = std::make_unique<HighScoresScreen>(false);
    // Table and marked entry are set before Init and name the same table that was filled above.
    screen->SetShownTable(1, 2);
    screen->SetMarkedEntry(1, 2, place);
    screen->Init();
    m_Screen = std::move(screen);
    Check("gui_high_scores");
}

TEST_P(PlayerScreensPictureTest, ProfilesScrolledWithCreateRefused)
{
    Start(GetParam().Width, GetParam().Height);
    fs::remove_all(datatest::SharedFolder() / "Profiles");
    // Constructing a Profile stores it, so the temporaries are enough. The names run from Diver 10
    // to Diver 23; two digits throughout keep the sorted order equal to the numeric one. They must
    // exist before the screen that lists them is made.
    for (int i = 0; i < 14; ++i)
        Profile{L"Diver " + std::to_wstring(10 + i)};
    auto screen = std::make_unique<ProfileScreen>();
    ProfileScreen& profiles = *screen;
    m_Screen = std::move(screen);
    m_Router.SetScreen(m_Screen.get());
    // With profiles stored the list has the keyboard first. Tab moves to the edit box, Enter there
    // asks for the new profile and is refused, and the second Tab returns to the list, where
    // eleven Downs go from row 0 to row 11.
    Tap(SDL_SCANCODE_TAB, SDLK_TAB);
    PushText("Newcomer");
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Tap(SDL_SCANCODE_TAB, SDLK_TAB);
    for (int i = 0; i < 11; ++i)
        Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Pump();
    // These check the state first, so a wrong notice or scroll position is not mistaken for a
    // drawing fault.
    ASSERT_FALSE(profiles.GetNotice().empty());
    ASSERT_EQ(profiles.GetSelection(), 11u);
    ASSERT_GT(profiles.GetFirstVisibleRow(), 0u);
    Check("gui_profiles");
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayerScreensPictureTest, ::testing::Values(SIZE_CASE{1024, 768}, SIZE_CASE{800, 600}),
                         [](const ::testing::TestParamInfo<SIZE_CASE>& info) { return SizeName(info.param); });

} // namespace
