// The summary screen over the shipped data: the sum of a won and a lost level,
// the title and labels, the rows counting up stage by stage on the global
// clock, Enter, Space and Esc showing everything and then leaving, the OK
// button through real mouse events, and the artifact fading in.
#include <gtest/gtest.h>

#include "game/app/I18n.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/gui/SummaryScreen.hpp"
#include "tests/game/gui/LevelScreensFixture.hpp"

namespace {

// 1200 points, 300 additional points, 45 seconds and 2 lives left in level 5
// of titleset 2.
LEVEL_RESULT Result(bool artifact = false)
{
    // Titleset and Level count from zero, so 1 and 4 appear in the title as "2 / 5". The values
    // also halve to numbers that show the rounding: 45 seconds half counted is 22, not 22.5.
    LEVEL_RESULT result;
    result.Titleset = 1;
    result.Level = 4;
    result.Points = 1200;
    result.AdditionalPoints = 300;
    result.Artifact = artifact;
    result.SecondsLeft = 45;
    result.LivesLeft = 2;
    return result;
}

class SummaryScreenTest : public guitest::LevelScreensFixture {
protected:
    void DeleteScreens() override { m_Screen.reset(); }

    // Puts a fresh screen under test and hands it to the router, so that the key and mouse events
    // of the tests reach it. The router gets a raw pointer while m_Screen keeps ownership; the
    // returned reference is good only until the next Make or reset.
    SummaryScreen& Make(const LEVEL_RESULT& result, bool won)
    {
        m_Screen = std::make_unique<SummaryScreen>();
        m_Screen->Init(result, won);
        m_Router.SetScreen(m_Screen.get());
        return *m_Screen;
    }

    // One frame of the global clock, then the screen's update.
    ScreenCommand Advance(float seconds)
    {
        // Pauses are counted, so one Resume need not be enough to set the clock running.
        while (g_GlobalTimer.GetPauseCount() > 0)
            g_GlobalTimer.Resume();
        g_GlobalTimer.Step(seconds);
        // A first step may not give the asked delta; a second one is then made, and the check
        // below demands the exact value, because the tests add these steps up to know the stage.
        if (g_GlobalTimer.GetDelta() != seconds)
            g_GlobalTimer.Step(seconds);
        EXPECT_EQ(g_GlobalTimer.GetDelta(), seconds);
        return m_Screen->Update(true);
    }

    // All rows as shown at this moment, in row order; a row whose stage has not begun gives an
    // empty string.
    std::vector<std::wstring> Values() const
    {
        std::vector<std::wstring> values;
        for (std::uint32_t row = 0; row < SummaryScreen::ROW_COUNT; ++row)
            values.push_back(m_Screen->GetValue(row));
        return values;
    }

    std::unique_ptr<SummaryScreen> m_Screen;
};

TEST_F(SummaryScreenTest, TheSumOfAWonLevelAndNoneOfALostOne)
{
    Start();
    // The expected sum rests on this value: 1200 + 300 points, 45 for the seconds and 2 * 500 for
    // the lives make 2545. Another value in the data would fail here first, with a clearer message
    // than a wrong sum.
    ASSERT_EQ(PointsForLife, 500u);
    const struct {
        bool won;
        std::uint32_t sum;
    } cases[] = {{true, 2545}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.won);
        EXPECT_EQ(SummaryScreen::ComputeSum(Result(), c.won), c.sum);
        SummaryScreen& screen = Make(Result(), c.won);
        EXPECT_EQ(screen.GetSum(), c.sum);
        EXPECT_EQ(screen.GetTitle(), I18n::Instance().MustGet(L"Level") + L" 2 / 5");
        const wchar_t* const keys[] = {L"Summary_Points", L"Summary_AdditionalPoints", L"Summary_TimeLeft",
                                       L"Summary_LivesLeft", L"Summary_SumPoints"};
        for (std::uint32_t row = 0; row < SummaryScreen::ROW_COUNT; ++row)
            EXPECT_EQ(screen.GetLabel(row), I18n::Instance().MustGet(keys[row]));
        ASSERT_NE(screen.GetBackgroundSprite(), nullptr);
        EXPECT_EQ(screen.GetBackgroundSprite()->GetTexture()->GetName(), L"Bkg_1");
        EXPECT_EQ(screen.GetOkButton()->Rect, (common::RECTF{340, 460, 460, 500}));
        // Long enough for every row to finish counting, so the values are the final ones. A lost
        // level still shows its points, time and lives; only the sum is 0.
        Advance(6.0f);
        EXPECT_EQ(Values(), (std::vector<std::wstring>{L"1200", L"300", L"0:45", L"2", std::to_wstring(c.sum)}));
        // The router is detached before the screen is destroyed, so it is not left holding a
        // pointer to a deleted object.
        m_Router.SetScreen(nullptr);
        m_Screen.reset();
    }
}

TEST_F(SummaryScreenTest, EachRowCountsUpInTheFirstPartOfItsStage)
{
    Start();
    // With one second to a stage the clock's seconds are the stage number itself, and with 0.5 a
    // row counts during the first half of its stage and stands still during the second.
    SummaryStageTime = 1.0f;
    SummaryCountingPercentTime = 0.5f;
    SummaryScreen& screen = Make(Result(), true);
    EXPECT_EQ(Values(), (std::vector<std::wstring>{L"0", L"", L"", L"", L""}));
    // The steps add up to the stages 0.25, 0.5, 0.75, 1.25, 2.25, 3.25, 4.25, 4.5 and 5.5. At a
    // quarter of a stage half the counting time has passed, so a row shows half its value, cut to
    // a whole number: 45 gives 0:22 and 2545 gives 1272.
    const struct {
        float step;
        std::vector<std::wstring> values;
    } frames[] = {
        {0.25f, {L"600", L"", L"", L"", L""}},
        {0.25f, {L"1200", L"", L"", L"", L""}},
        {0.25f, {L"1200", L"", L"", L"", L""}},
        {0.5f, {L"1200", L"150", L"", L"", L""}},
        {1.0f, {L"1200", L"300", L"0:22", L"", L""}},
        {1.0f, {L"1200", L"300", L"0:45", L"1", L""}},
        {1.0f, {L"1200", L"300", L"0:45", L"2", L"1272"}},
        {0.25f, {L"1200", L"300", L"0:45", L"2", L"2545"}},
        {1.0f, {L"1200", L"300", L"0:45", L"2", L"2545"}},
    };
    float stage = 0.0f;
    for (const auto& f : frames) {
        stage += f.step;
        SCOPED_TRACE(stage);
        EXPECT_EQ(Advance(f.step), SCREEN_CONTINUE);
        EXPECT_FLOAT_EQ(screen.GetStage(), stage);
        EXPECT_EQ(Values(), f.values);
    }

    // A stage ending exactly on a frame shows its row whole.
    SummaryScreen& exact = Make(Result(), true);
    Advance(1.0f);
    EXPECT_EQ(exact.GetValue(0), L"1200");
    EXPECT_EQ(exact.GetValue(1), L"") << "the next row only after the stage";
}

// The same key has two meanings, chosen by whether the rows are still counting: it first jumps to
// COMPLETE_STAGE without a sound, then clicks and asks to leave. Each key gets a new screen, since
// a finished one would leave at once.
TEST_F(SummaryScreenTest, TheFirstKeyShowsEverythingAndTheSecondLeaves)
{
    Start();
    const struct {
        SDL_Scancode scancode;
        SDL_Keycode sym;
    } keys[] = {
        {SDL_SCANCODE_RETURN, SDLK_RETURN},
        {SDL_SCANCODE_SPACE, SDLK_SPACE},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(static_cast<int>(k.sym));
        SummaryScreen& screen = Make(Result(), false);
        Advance(0.1f);
        Key(SDL_SCANCODE_A, SDLK_a);
        EXPECT_LT(screen.GetStage(), 1.0f) << "other keys do nothing";
        Key(k.scancode, k.sym);
        EXPECT_FLOAT_EQ(screen.GetStage(), SummaryScreen::COMPLETE_STAGE);
        EXPECT_EQ(Values(), (std::vector<std::wstring>{L"1200", L"300", L"0:45", L"2", L"0"}));
        EXPECT_FALSE(Played(L"Sound_Click"));
        // A step of no time shows that the first key left no command behind.
        EXPECT_EQ(Advance(0.0f), SCREEN_CONTINUE);
        Key(k.scancode, k.sym);
        EXPECT_TRUE(Played(L"Sound_Click"));
        EXPECT_EQ(Advance(0.1f), SCREEN_BACK);
        EXPECT_EQ(Advance(0.1f), SCREEN_BACK) << "the command stays";
        m_Router.SetScreen(nullptr);
        m_Screen.reset();
    }
    EXPECT_TRUE(Take("Key").empty()) << "the summary keeps every key";
}

TEST_F(SummaryScreenTest, OkLeavesAtAnyStage)
{
    Start();
    SummaryScreen& screen = Make(Result(), true);
    Advance(0.1f);
    // Pressed on OK and released off it: no click.
    PushMotion(400, 480);
    // The point (400, 480) is the middle of the OK button's rectangle, and (600, 300) lies well
    // outside it.
    Press(400, 480);
    PushMotion(600, 300);
    Release(600, 300);
    Pump();
    EXPECT_TRUE(Played(L"Sound_MouseOn"));
    EXPECT_EQ(Advance(0.1f), SCREEN_CONTINUE);
    ClickOn(*screen.GetOkButton());
    EXPECT_TRUE(Played(L"Sound_Click"));
    // Unlike the keys, the button leaves without completing the rows first: the stage is still in
    // the first row.
    EXPECT_LT(screen.GetStage(), 1.0f);
    EXPECT_EQ(Advance(0.1f), SCREEN_BACK);
    EXPECT_TRUE(Take("Move").empty() && Take("Button").empty()) << "the summary keeps the mouse";
}

TEST_F(SummaryScreenTest, TheArtifactFadesInDuringTheFifthStage)
{
    Start();
    SummaryStageTime = 1.0f;
    const common::RECTF& r = GUI_Summary_ArtifactRect;
    // How far the artifact's box differs from the same screen without it.
    const auto difference = [&](float stage) {
        // Adds up the differences of the three low colour bytes over the box; the top byte of a
        // pixel is left out. Both screens are drawn at the same stage, so whatever they share
        // cancels out.
        std::uint64_t total = 0;
        gametest::PICTURE pictures[2];
        for (bool artifact : {false, true}) {
            SummaryScreen& screen = Make(Result(artifact), true);
            Advance(stage);
            pictures[artifact ? 1 : 0] = Draw(screen);
            m_Router.SetScreen(nullptr);
            m_Screen.reset();
        }
        for (auto y = static_cast<std::uint32_t>(r.top); y < static_cast<std::uint32_t>(r.bottom); ++y)
            for (auto x = static_cast<std::uint32_t>(r.left); x < static_cast<std::uint32_t>(r.right); ++x)
                for (int shift : {0, 8, 16}) {
                    const auto a = static_cast<int>((PixelAt(pictures[0], x, y) >> shift) & 0xFF);
                    const auto b = static_cast<int>((PixelAt(pictures[1], x, y) >> shift) & 0xFF);
                    total += static_cast<std::uint64_t>(std::abs(a - b));
                }
        return total;
    };
    EXPECT_EQ(difference(3.9f), 0u) << "not before the fifth stage";
    // A quarter into the fifth stage the artifact is about a quarter opaque, so the whole should
    // differ about four times as much. The bounds of 3 and 5 leave room for the rounding of 8-bit
    // colours.
    const std::uint64_t quarter = difference(4.25f);
    const std::uint64_t whole = difference(5.5f);
    EXPECT_GT(quarter, 0u);
    EXPECT_GT(whole, 3 * quarter);
    EXPECT_LT(whole, 5 * quarter);
    EXPECT_EQ(difference(9.0f), whole);
}

} // namespace
