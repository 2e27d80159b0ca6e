// The intro over the shipped data: its three stages on the global clock, the
// picture fading in from white, drifting and growing, the ways to end it
// early through real keys and mouse buttons, and what it holds while it lives.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/frame/FrameTimer.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/gui/IntroScreen.hpp"
#include "game/res/ResManager.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/gui/MenuFixture.hpp"

namespace {

// Opaque white. The comparisons below set the top byte of a pixel to 0xFF first, so its alpha does
// not matter.
constexpr std::uint32_t WHITE = 0xFFFFFFFF;

class IntroScreenTest : public guitest::MenuFixture {
protected:
    void DeleteScreens() override { m_Intro.reset(); }

    // Start has to come first, since the intro takes its picture when it is constructed and cannot
    // be made without it.
    IntroScreen& Make(int width = 800, int height = 600)
    {
        Start(width, height);
        m_Intro = std::make_unique<IntroScreen>();
        m_Router.SetScreen(m_Intro.get());
        // A clock of its own, running: the framework's stands still until the
        // window is first activated.
        g_GlobalTimer = FrameTimer();
        g_GlobalTimer.Resume();
        g_GlobalTimer.Step(0.0f);
        return *m_Intro;
    }

    // A fresh intro in place of the one there.
    void Renew()
    {
        m_Router.SetScreen(nullptr);
        // The old intro is destroyed before the new one is built. Assigning the new one directly
        // would construct it while the old one still held the picture and its sprite name.
        m_Intro.reset();
        m_Intro = std::make_unique<IntroScreen>();
        m_Router.SetScreen(m_Intro.get());
    }

    // One frame of dt seconds of the global clock.
    ScreenCommand Frame(float dt)
    {
        // The clock is stepped first, so that Update sees this frame's dt and not the one before.
        g_GlobalTimer.Step(dt);
        return m_Intro->Update(true);
    }

    // The bounding box of the pixels that are not white.
    static common::RECTF PictureBounds(const gametest::PICTURE& picture)
    {
        // The box starts inside out, so the first pixel found sets all four sides. If the picture
        // is white throughout, it stays that way and fails any comparison of bounds.
        common::RECTF box{1e9f, 1e9f, -1e9f, -1e9f};
        for (std::uint32_t y = 0; y < picture.Height; ++y)
            for (std::uint32_t x = 0; x < picture.Width; ++x) {
                if ((PixelAt(picture, x, y) | 0xFF000000) == WHITE)
                    continue;
                box.left = std::min(box.left, static_cast<float>(x));
                box.top = std::min(box.top, static_cast<float>(y));
                // Right and bottom are exclusive edges: a last dark pixel at x = 599 gives 600,
                // which matches the coordinates of the drawn quad.
                box.right = std::max(box.right, static_cast<float>(x + 1));
                box.bottom = std::max(box.bottom, static_cast<float>(y + 1));
            }
        return box;
    }

    // How far from white the pixels of the box are, on average over the channels.
    static double Darkness(const gametest::PICTURE& picture, std::uint32_t l, std::uint32_t t, std::uint32_t r,
                           std::uint32_t b)
    {
        // White counts 0 and black 255. A pixel with one channel at 0 and two at 255 gives 255 / 3
        // = 85. The box must not be empty, because the sum is divided by its area.
        double sum = 0.0;
        for (std::uint32_t y = t; y < b; ++y)
            for (std::uint32_t x = l; x < r; ++x) {
                const std::uint32_t p = PixelAt(picture, x, y);
                for (int shift : {0, 8, 16})
                    sum += 255 - ((p >> shift) & 0xFF);
            }
        return sum / (3.0 * (r - l) * (b - t));
    }

    std::unique_ptr<IntroScreen> m_Intro;
};

TEST_F(IntroScreenTest, WithoutInputItFadesInHoldsAndFadesOutInFiveSeconds)
{
    IntroScreen& intro = Make();
    EXPECT_EQ(intro.GetClearColor(), WHITE);
    // A power of two, so adding it up is exact in a float and 64 steps make exactly one second.
    constexpr float STEP = 1.0f / 64;
    float clock = 0.0f;
    float holdAt = -1.0f, fadeOutAt = -1.0f, doneAt = -1.0f;
    IntroScreen::Stage stage = intro.GetStage();
    ASSERT_EQ(stage, IntroScreen::STAGE_FADE_IN);
    // The limit of ten seconds ends the loop if the intro never finishes; doneAt then stays at -1
    // and the check below fails.
    while (clock < 10.0f && doneAt < 0.0f) {
        const ScreenCommand command = Frame(STEP);
        clock += STEP;
        if (command == SCREEN_DONE) {
            doneAt = clock;
            break;
        }
        ASSERT_EQ(command, SCREEN_CONTINUE);
        EXPECT_FLOAT_EQ(intro.GetTotalTime(), clock);
        EXPECT_GE(intro.GetStageTime(), 0.0f);
        // The hold lasts three seconds, yet its stage time stays below 1 as well. It is therefore
        // a share of the stage and not a number of seconds.
        EXPECT_LT(intro.GetStageTime(), 1.0f);
        if (intro.GetStage() != stage) {
            stage = intro.GetStage();
            EXPECT_EQ(intro.GetStageTime(), 0.0f) << "a stage starts from 0";
            (stage == IntroScreen::STAGE_HOLD ? holdAt : fadeOutAt) = clock;
        }
    }
    // Each stage starts from 0 without carrying over what the last frame overshot, so the error
    // can grow by a step per stage. The tolerances follow that: one, two and three steps.
    EXPECT_NEAR(holdAt, 1.0f, STEP);
    EXPECT_NEAR(fadeOutAt, 4.0f, 2 * STEP);
    EXPECT_NEAR(doneAt, 5.0f, 3 * STEP);
    EXPECT_TRUE(intro.IsFinished());
    // Finishing puts the time and the stage back to their starting values, so the end can be told
    // by IsFinished and the command, not by the stage.
    EXPECT_EQ(intro.GetTotalTime(), 0.0f);
    EXPECT_EQ(intro.GetStage(), IntroScreen::STAGE_FADE_IN);
    EXPECT_EQ(Frame(STEP), SCREEN_DONE) << "it stays over";
    EXPECT_EQ(intro.GetTotalTime(), 0.0f);

    // Over, it draws nothing on its white.
    const gametest::PICTURE picture = Draw(intro, WHITE);
    EXPECT_TRUE(std::all_of(picture.Pixels.begin(), picture.Pixels.end(),
                            [](std::uint32_t p) { return (p | 0xFF000000) == WHITE; }));
}

TEST_F(IntroScreenTest, APausedGlobalClockHoldsTheIntro)
{
    IntroScreen& intro = Make();
    EXPECT_EQ(Frame(0.5f), SCREEN_CONTINUE);
    g_GlobalTimer.Pause();
    // Ten seconds are offered while paused, twice the length of the whole intro. If any of it
    // counted, the intro would be over.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Frame(1.0f), SCREEN_CONTINUE);
    EXPECT_EQ(intro.GetTotalTime(), 0.5f);
    EXPECT_EQ(intro.GetStage(), IntroScreen::STAGE_FADE_IN);
}

TEST_F(IntroScreenTest, ThePictureFadesFromWhiteAndDriftsAndGrows)
{
    IntroScreen& intro = Make();
    // At 800 x 600 a 2D unit is a pixel; the centre drifts 5 and 2.5 units a
    // second from (400, 300), the half size grows 10 a second from 200.
    const auto expectBounds = [&](float t) {
        SCOPED_TRACE(t);
        const common::RECTF box = PictureBounds(Draw(intro, WHITE));
        // At t = 1 the centre is 405,302.5 and the half size 210, so the box is 195 to 615 across
        // and 92.5 to 512.5 down. Edges can fall between pixels, hence the tolerance of 1.
        const float cx = 400 + 5 * t, cy = 300 + 2.5f * t, h = 200 + 10 * t;
        EXPECT_NEAR(box.left, cx - h, 1.0f);
        EXPECT_NEAR(box.top, cy - h, 1.0f);
        EXPECT_NEAR(box.right, cx + h, 1.0f);
        EXPECT_NEAR(box.bottom, cy + h, 1.0f);
    };
    // The measured area lies inside the picture for the whole intro: it covers 200 to 600 by 100
    // to 500 at the start and only grows beyond that. No white border gets into the average.
    const auto darkness = [&] { return Darkness(Draw(intro, WHITE), 300, 200, 500, 400); };

    EXPECT_LT(darkness(), 1.0) << "at the start the picture is not yet there";
    Frame(0.5f);
    ASSERT_EQ(intro.GetStage(), IntroScreen::STAGE_FADE_IN);
    const double half = darkness();
    Frame(0.5f);
    ASSERT_EQ(intro.GetStage(), IntroScreen::STAGE_HOLD);
    const double full = darkness();
    // The later checks divide by this value, so it has to be clearly above 0 for the ratios to
    // mean anything.
    ASSERT_GT(full, 40.0) << "the picture is not white";
    // Half a second into the one-second fade gives half the strength. The tolerance leaves room
    // for rounding and for the picture moving under the measured area.
    EXPECT_NEAR(half / full, 0.5, 0.06);
    expectBounds(1.0f);

    Frame(2.0f);
    expectBounds(3.0f);
    EXPECT_NEAR(darkness() / full, 1.0, 0.06) << "full strength while it holds";
    Frame(1.0f);
    ASSERT_EQ(intro.GetStage(), IntroScreen::STAGE_FADE_OUT);
    Frame(0.75f);
    // Three quarters of the last second have passed, so a quarter of the strength remains.
    EXPECT_NEAR(darkness() / full, 0.25, 0.06);
    // The last frame drawn: half size near 250, drifted near (25, 12.5).
    Frame(0.25f - 1.0f / 64);
    ASSERT_EQ(intro.GetStage(), IntroScreen::STAGE_FADE_OUT);
    expectBounds(5.0f - 1.0f / 64);
}

TEST_F(IntroScreenTest, AKeyOrAMousePressEndsItAtTheNextUpdateButAReleaseDoesNot)
{
    struct CASE {
        const char* Name;
        std::function<void()> Input;
        bool Ends;
    };
    const CASE cases[] = {
        {"space", [this] { Tap(SDL_SCANCODE_SPACE, SDLK_SPACE); }, true},
        {"a letter, down only", [this] { PushKey(SDL_SCANCODE_X, SDLK_x, true); }, true},
        {"left press", [this] { Press(100, 100); }, true},
        {"right press", [this] { PushButton(SDL_BUTTON_RIGHT, true, 700, 500); }, true},
        {"left release alone", [this] { Release(100, 100); }, false},
        {"a key released alone", [this] { PushKey(SDL_SCANCODE_Y, SDLK_y, false); }, false},
        {"a move", [this] { PushMotion(300, 300); }, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first case brings up the whole environment; the later ones replace just the intro
        // and keep the running clock.
        if (m_Intro == nullptr) {
            Make();
        } else {
            Renew();
        }
        // This is well short of the five seconds, so if the next frame reports the end, the input
        // caused it.
        EXPECT_EQ(Frame(2.5f), SCREEN_CONTINUE);
        c.Input();
        Pump();
        // The input handler itself marks the intro as finished; the command follows with the next
        // update.
        EXPECT_EQ(m_Intro->IsFinished(), c.Ends);
        EXPECT_EQ(Frame(1.0f / 60), c.Ends ? SCREEN_DONE : SCREEN_CONTINUE);
        if (c.Ends) {
            EXPECT_EQ(m_Intro->GetTotalTime(), 0.0f);
        }
        // One case leaves its key down, which must not carry over into the next.
        ReleaseKeys();
    }

    // A double click counts as a press.
    Renew();
    // The handler is called directly here, without the event queue, and its true result means that
    // it took the press.
    EXPECT_TRUE(m_Intro->OnMouseButton({10, 10}, frame::MouseButton::Middle, frame::MouseAction::DoubleClick));
    EXPECT_EQ(m_Intro->Update(true), SCREEN_DONE);
}

TEST_F(IntroScreenTest, ThePictureIsLockedAndNamedWhileTheIntroLives)
{
    Make();
    res::IResource* texture = res::g_ResManager->MustGetResource(L"Intro_Play");
    EXPECT_EQ(texture->GetLockCount(), 1);
    gfx2d::Sprite* sprite = gfx2d::g_SpriteRepository->GetSprite(L"Intro_Play");
    ASSERT_NE(sprite, nullptr);
    // The router has to drop its pointer before the intro is destroyed.
    m_Router.SetScreen(nullptr);
    m_Intro.reset();
    // The intro does more than unlock the texture when it goes: the resource is unloaded and the
    // sprite name removed at the same time.
    EXPECT_EQ(texture->GetLockCount(), 0);
    EXPECT_EQ(texture->GetState(), res::Unloaded) << "given back at once";
    EXPECT_EQ(gfx2d::g_SpriteRepository->GetSprite(L"Intro_Play"), nullptr);

    // A second intro after the first finds its name free again.
    Renew();
    EXPECT_EQ(texture->GetLockCount(), 1);
}

TEST_F(IntroScreenTest, WithoutItsPictureTheIntroCannotBeMade)
{
    // The third argument leaves the picture out of the data, so the constructor meets a missing
    // resource.
    Start(800, 600, {L"Intro_Play"});
    const std::vector<std::wstring> messages = gametest::ErrorMessages([] { IntroScreen intro; });
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.front().find(L"Intro_Play"), std::wstring::npos) << messages.front();
    // The failed attempt must not leave a sprite registered under the name.
    EXPECT_EQ(gfx2d::g_SpriteRepository->GetSprite(L"Intro_Play"), nullptr);
}

} // namespace
