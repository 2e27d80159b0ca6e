// The model viewer through real keys, mouse buttons, moves and the wheel over
// the shipped meshes: its texts word for word, the speed steps, the
// animation keys with and without animations, the material forms of T and B,
// the turntable in relative-mouse mode, and a file that does not load.
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Smooth.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/GameCursor.hpp"
#include "game/res/D3dFont.hpp"
#include "game/res/QMesh.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/gui/ModelViewerFixture.hpp"

namespace {

using guitest::KEY;

// Each key carries a printable name so that the trace of a failing row in the speed table can say
// which key was pressed.
const KEY UP{"Up", SDL_SCANCODE_UP, SDLK_UP};
const KEY DOWN{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN};

// Builds the whole animation text that the viewer is expected to show. The entries are appended as
// they are, so each one brings its own leading line break and, if it is the chosen one, its " <=="
// mark. A first entry of just " <==" has no line break and therefore lands on the "[0] (No
// animation) " line, which is how the tests express that nothing is playing.
std::wstring AnimationText(const wchar_t* direction, const wchar_t* repeat, const wchar_t* speed,
                           const std::vector<std::wstring>& entries)
{
    std::wstring text = std::wstring(L"[D] Direction: ") + direction + L"\r\n[R] Repeat: " + repeat +
                        L"\r\n[DOWN] [UP] Speed: " + speed + L"\r\n\r\n[0] (No animation) ";
    for (const std::wstring& entry : entries)
        text += entry;
    return text;
}

// Builds the expected material text. The switches come in as the words shown on screen, so the
// table rows can be used both for this text and, compared with "true", for the material's flags.
std::wstring MaterialText(const wchar_t* lighting, const wchar_t* twoSided, int threshold, const wchar_t* blend)
{
    return std::wstring(L"[L] Lighting = ") + lighting + L"\r\n[C] TwoSided = " + twoSided +
           L"\r\n[T] Alpha-Testing (Threshold) = " + std::to_wstring(threshold) + L"\r\n[B] Alpha-Blending (Mode) = " +
           blend;
}

class ModelViewerScreenTest : public guitest::ModelViewerFixture {
protected:
    // Taps a key and pumps the events at once, so a test can read the viewer's state on the next
    // line.
    void Key(SDL_Scancode scancode, SDL_Keycode sym)
    {
        Tap(scancode, sym);
        Pump();
    }
    // Takes an upper-case letter from A to Z. SDL numbers the letter scancodes in alphabetical
    // order, while its keycodes for letters are the lower-case ASCII characters: 'D' becomes 'd',
    // with the scancode three after SDL_SCANCODE_A.
    void Letter(char letter)
    {
        const char lower = static_cast<char>(letter - 'A' + 'a');
        Key(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (lower - 'a')), lower);
    }
    void Digit(int digit)
    {
        // SDL places the scancode of 0 after that of 9, not before that of 1, so zero needs its
        // own case; the formula would give it the scancode of Z. The keycodes are plain ASCII
        // digits and need no such case.
        Key(digit == 0 ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + digit - 1), '0' + digit);
    }

    // Asks the viewer for its entity on every call. A reference kept across a key press could
    // dangle, because a material change may put a new entity in place of the old one.
    const ANIMATION_SLOT& Playing() { return Viewer().GetEntity().GetCurrentAnimation(); }
};

TEST_F(ModelViewerScreenTest, StartsWithTheTextsTheCameraAndTheFirstAnimation)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    ModelViewerScreen& viewer = Viewer();
    EXPECT_EQ(viewer.GetInfoText(), L"Mesh=Meshes\\Hero.qmsh\r\nTexture=Textures\\Hero.png");
    EXPECT_EQ(viewer.GetGridText(), L"[G] Grid = true");
    EXPECT_EQ(viewer.GetMaterialText(), MaterialText(L"true", L"false", 0, L"None"));
    EXPECT_EQ(viewer.GetAnimationText(),
              AnimationText(L"Normal", L"true", L"1", {L"\r\n[1] Swim <==", L"\r\n[2] Idle"}));
    EXPECT_EQ(viewer.GetClearColor(), 0xFF000040u);

    // The resources are the screen's, under its names, with the info text as context.
    res::IResource* texture = res::g_ResManager->FindResource(L"ModelViewerTexture");
    res::IResource* mesh = res::g_ResManager->FindResource(L"ModelViewerMesh");
    // These stop the test before the pointers are used below; an EXPECT would go on and
    // dereference null.
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(texture->GetState(), res::Locked);
    EXPECT_EQ(mesh->GetContext(), viewer.GetInfoText());
    EXPECT_EQ(viewer.GetMaterial().Texture, texture);

    const CameraRig& rig = viewer.GetScene().Rig;
    EXPECT_EQ(rig.Free, 0);
    // The extra parentheses keep the commas of the braced value from being read as separate macro
    // arguments.
    EXPECT_EQ(rig.Target, (common::VEC3{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(rig.Pitch, 0.2f);
    EXPECT_FLOAT_EQ(rig.Yaw, 0.2f);
    EXPECT_FLOAT_EQ(rig.Distance, 4.0f);
    EXPECT_FLOAT_EQ(rig.Near, 0.5f);
    EXPECT_FLOAT_EQ(rig.Far, 100.0f);
    // This is 55 degrees in radians.
    EXPECT_FLOAT_EQ(rig.FovY, 0.9599311f);
    EXPECT_FLOAT_EQ(rig.Aspect, 800.0f / 600.0f);

    EXPECT_EQ(viewer.GetAnimationIndex(), 0u);
    EXPECT_EQ(Playing().Index, 0u);
    // Looped and nothing else corresponds to the "Normal" direction with Repeat "true" in the text
    // above.
    EXPECT_EQ(Playing().Flags, ANIM_LOOPED);
    EXPECT_FLOAT_EQ(Playing().Speed, 1.0f);
    // Comparing the whole list also shows that the entity is listed once and has no company. It
    // belongs among the opaque ones because the material starts without blending.
    EXPECT_EQ(viewer.GetScene().GetOpaqueEntities(), (std::vector<Entity*>{&viewer.GetEntity()}));
    EXPECT_EQ(viewer.Update(true), SCREEN_CONTINUE);
}

TEST_F(ModelViewerScreenTest, LeavingReleasesWhatItHeld)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // The font belongs to the resource manager, so this pointer can still be read after the viewer
    // is gone. The viewer's lock is the one counted here, and it has to be given back.
    auto* font = res::g_ResManager->MustGetResourceEx<res::D3dFont>(L"MainFont");
    EXPECT_EQ(font->GetLockCount(), 1);
    // The router holds a plain pointer to the viewer, so it must let go before the viewer is
    // destroyed.
    m_Router.SetScreen(nullptr);
    m_Viewer.reset();
    EXPECT_EQ(font->GetLockCount(), 0);
    EXPECT_EQ(res::g_ResManager->FindResource(L"ModelViewerTexture"), nullptr);
    EXPECT_EQ(res::g_ResManager->FindResource(L"ModelViewerMesh"), nullptr);
    // The names are free again for the next viewer.
    ASSERT_NO_THROW(m_Viewer = std::make_unique<ModelViewerScreen>(guitest::POINT_MESH, guitest::POINT_TEXTURE));
}

// The step is the power of ten at or below the present speed when going up: 1 goes to 2, 10 to 20,
// 100 to 200. Going down from an exact power the next smaller step applies: 100 goes to 90, 10 to
// 9, 1 to 0.9. The steps shrink no further than 0.01, which is what carries the speed through
// zero.
TEST_F(ModelViewerScreenTest, TheSpeedStepsByItsOwnMagnitudeAndMayTurnNegative)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // The rows build on each other, each starting at the speed the previous one left. For example,
    // 14 presses down from 1 are nine steps of 0.1 to 0.1 and then five of 0.01 to 0.05; five more
    // from 0.04 pass 0.03, 0.02, 0.01 and 0 to reach -0.01.
    const struct {
        const KEY& Key;
        int Times;
        float Speed;
        const wchar_t* Text;
    } steps[] = {
        {DOWN, 1, 0.9f, L"0.9"},   {UP, 1, 1.0f, L"1"},      {UP, 1, 2.0f, L"2"},     {UP, 8, 10.0f, L"10"},
        {UP, 1, 20.0f, L"20"},     {UP, 8, 100.0f, L"100"},  {UP, 1, 200.0f, L"200"}, {DOWN, 1, 100.0f, L"100"},
        {DOWN, 1, 90.0f, L"90"},   {DOWN, 8, 10.0f, L"10"},  {DOWN, 9, 1.0f, L"1"},
        // Tenths of a float do not add up exactly; the text shows what it holds.
        {DOWN, 14, 0.05f, L"0.0499999"}, {DOWN, 1, 0.04f, L"0.0399999"}, {DOWN, 5, -0.01f, L"-0.0100001"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.Key.Name) + " x" + std::to_string(step.Times) + " to " +
                     std::to_string(step.Speed));
        for (int i = 0; i < step.Times; ++i)
            Key(step.Key.Scancode, step.Key.Sym);
        // The tolerance absorbs the rounding gathered over the steps. The entity's speed below is
        // compared exactly, since it must be the very value the viewer holds.
        EXPECT_NEAR(Viewer().GetSpeed(), step.Speed, 1e-5f);
        EXPECT_EQ(Playing().Speed, Viewer().GetSpeed()) << "the entity plays at once at the new speed";
        EXPECT_EQ(Viewer().GetAnimationText(),
                  AnimationText(L"Normal", L"true", step.Text, {L"\r\n[1] Swim <==", L"\r\n[2] Idle"}));
    }
    EXPECT_LT(Viewer().GetSpeed(), 0.0f);
}

TEST_F(ModelViewerScreenTest, AnimationKeysPickOnlyAnimationsTheMeshHas)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // The order matters. Digit n picks index n - 1, so 2 picks Idle; 3 and 9 name nothing in a
    // mesh of two animations and must keep Idle. Then 0 stops the animation, and 1 shows that one
    // can be chosen again from there.
    const struct {
        int Digit;
        std::uint32_t Index;
        std::vector<std::wstring> Entries;
        bool NoneMarked;
    } cases[] = {
        {2, 1, {L"\r\n[1] Swim", L"\r\n[2] Idle <=="}, false},
        {3, 1, {L"\r\n[1] Swim", L"\r\n[2] Idle <=="}, false},
        {9, 1, {L"\r\n[1] Swim", L"\r\n[2] Idle <=="}, false},
        {0, ANIM_NONE, {L"\r\n[1] Swim", L"\r\n[2] Idle"}, true},
        {1, 0, {L"\r\n[1] Swim <==", L"\r\n[2] Idle"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Digit);
        Digit(c.Digit);
        EXPECT_EQ(Viewer().GetAnimationIndex(), c.Index);
        EXPECT_EQ(Playing().Index, c.Index) << "applied at once";
        std::vector<std::wstring> entries = c.Entries;
        // Placed in front of the entries, the mark ends up on the "(No animation)" line, ahead of
        // the line break that opens entry 1.
        if (c.NoneMarked)
            entries.insert(entries.begin(), L" <==");
        EXPECT_EQ(Viewer().GetAnimationText(), AnimationText(L"Normal", L"true", L"1", entries));
    }
}

TEST_F(ModelViewerScreenTest, AMeshWithoutAnimationsShowsNoneMarkedAndIgnoresTheDigits)
{
    ASSERT_NO_FATAL_FAILURE(Show(guitest::POINT_MESH, guitest::POINT_TEXTURE));
    // The mark is the sole entry, since there are no animations to list. The same text must hold
    // after each of the ten digits, 0 included.
    const std::wstring text = AnimationText(L"Normal", L"true", L"1", {L" <=="});
    EXPECT_EQ(Viewer().GetAnimationText(), text);
    EXPECT_EQ(Viewer().GetInfoText(), L"Mesh=Meshes\\Point.qmsh\r\nTexture=Textures\\Point.png");
    for (int digit = 0; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        Digit(digit);
        EXPECT_EQ(Viewer().GetAnimationIndex(), ANIM_NONE);
        EXPECT_EQ(Playing().Index, ANIM_NONE);
        EXPECT_EQ(Viewer().GetAnimationText(), text);
    }
}

TEST_F(ModelViewerScreenTest, DirectionRepeatAndGridSwitchAndRestartTheAnimation)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    const std::vector<std::wstring> entries{L"\r\n[1] Swim <==", L"\r\n[2] Idle"};
    // The rows are cumulative. D goes round Normal, Backwards, Bidirectional and back to Normal, R
    // flips just the looped flag, and G touches neither, so its rows repeat the flags of the row
    // before.
    const struct {
        char Letter;
        const wchar_t* Direction;
        const wchar_t* Repeat;
        std::uint32_t Flags;
        const wchar_t* Grid;
    } cases[] = {
        {'D', L"Backwards", L"true", ANIM_REVERSED | ANIM_LOOPED, L"true"},
        {'D', L"Bidirectional", L"true", ANIM_PING_PONG | ANIM_LOOPED, L"true"},
        {'R', L"Bidirectional", L"false", ANIM_PING_PONG, L"true"},
        {'D', L"Normal", L"false", 0, L"true"},
        {'G', L"Normal", L"false", 0, L"false"},
        {'R', L"Normal", L"true", ANIM_LOOPED, L"false"},
        {'G', L"Normal", L"true", ANIM_LOOPED, L"true"},
    };
    // A clock of its own, running: the framework's stands still until the
    // window is first activated.
    g_GameTimer = FrameTimer();
    g_GameTimer.Resume();
    g_GameTimer.Step(0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.Letter) + " to " + std::to_string(c.Flags));
        // Moves the animation off its start before each key. Without this the time could be zero
        // already, and the check for a restart would pass without one.
        g_GameTimer.Step(0.25f);
        Viewer().Update(true);
        const bool restarts = c.Letter != 'G';
        ASSERT_GT(Playing().Time, 0.0f);
        Letter(c.Letter);
        EXPECT_EQ(Playing().Flags, c.Flags);
        // Works in both directions: D and R must put the time back to exactly zero, while G must
        // leave it where it was. No update runs between the key and this check, so a restarted
        // animation has had no time to advance.
        EXPECT_EQ(Playing().Time == 0.0f, restarts);
        EXPECT_EQ(Viewer().GetAnimationText(), AnimationText(c.Direction, c.Repeat, L"1", entries));
        EXPECT_EQ(Viewer().GetGridText(), std::wstring(L"[G] Grid = ") + c.Grid);
        EXPECT_EQ(Viewer().IsGridShown(), std::wstring(c.Grid) == L"true");
    }

    // Enter and Space play the animation again from its start.
    for (const KEY& key : {KEY{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN},
                           KEY{"Space", SDL_SCANCODE_SPACE, SDLK_SPACE}}) {
        SCOPED_TRACE(key.Name);
        g_GameTimer.Step(0.25f);
        Viewer().Update(true);
        ASSERT_GT(Playing().Time, 0.0f);
        Key(key.Scancode, key.Sym);
        EXPECT_EQ(Playing().Time, 0.0f);
        EXPECT_EQ(Playing().Index, 0u);
    }
}

TEST_F(ModelViewerScreenTest, ThresholdAndBlendModeCycleThroughTheThreeMaterialForms)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // Each row continues from the one before. T adds 32 and wraps, so 224 is followed by 0 and not
    // 256. B goes round None, Normal, Additive, Subtractive and None. No row has both a threshold
    // and a blend mode, and L and C change neither, whichever form the material has at the time.
    const struct {
        char Letter;
        int Threshold;
        std::uint32_t Blend;
        const wchar_t* BlendName;
        const wchar_t* Lighting;
        const wchar_t* TwoSided;
    } cases[] = {
        {'T', 32, BLEND_NONE, L"None", L"true", L"false"},
        {'T', 64, BLEND_NONE, L"None", L"true", L"false"},
        {'T', 96, BLEND_NONE, L"None", L"true", L"false"},
        {'T', 128, BLEND_NONE, L"None", L"true", L"false"},
        {'T', 160, BLEND_NONE, L"None", L"true", L"false"},
        {'L', 160, BLEND_NONE, L"None", L"false", L"false"},
        {'C', 160, BLEND_NONE, L"None", L"false", L"true"},
        {'T', 192, BLEND_NONE, L"None", L"false", L"true"},
        {'T', 224, BLEND_NONE, L"None", L"false", L"true"},
        {'T', 0, BLEND_NONE, L"None", L"false", L"true"},
        {'T', 32, BLEND_NONE, L"None", L"false", L"true"},
        // B turns alpha testing off, T turns blending off.
        {'B', 0, BLEND_NORMAL, L"Normal", L"false", L"true"},
        {'B', 0, BLEND_ADD, L"Additive", L"false", L"true"},
        {'T', 32, BLEND_NONE, L"None", L"false", L"true"},
        {'B', 0, BLEND_NORMAL, L"Normal", L"false", L"true"},
        {'B', 0, BLEND_ADD, L"Additive", L"false", L"true"},
        {'B', 0, BLEND_SUB, L"Subtractive", L"false", L"true"},
        {'L', 0, BLEND_SUB, L"Subtractive", L"true", L"true"},
        {'C', 0, BLEND_SUB, L"Subtractive", L"true", L"false"},
        {'B', 0, BLEND_NONE, L"None", L"true", L"false"},
    };
    // Picks Idle, which is not the animation a new viewer starts with. If a key made the entity
    // fall back to the first animation, the index check at the end of the loop would notice.
    Digit(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.Letter) + " to " + std::to_string(c.Threshold) + "/" + std::to_string(c.Blend));
        Letter(c.Letter);
        // Fetched anew after each key, because the key may have replaced the material.
        const Material& material = Viewer().GetMaterial();
        EXPECT_EQ(material.AlphaThreshold, c.Threshold);
        EXPECT_EQ(material.BlendMode, c.Blend);
        EXPECT_EQ(material.Lighting, std::wstring(c.Lighting) == L"true");
        EXPECT_EQ(material.TwoSided, std::wstring(c.TwoSided) == L"true");
        EXPECT_EQ(material.Texture, res::g_ResManager->FindResource(L"ModelViewerTexture"));
        EXPECT_EQ(Viewer().GetMaterialText(), MaterialText(c.Lighting, c.TwoSided, c.Threshold, c.BlendName));

        // The entity over the new material, in the list its form belongs to,
        // still playing the chosen animation (the new one may reuse the old
        // one's memory, so its address proves nothing).
        MeshEntity& entity = Viewer().GetEntity();
        // The cast is there for the type alone: the entity lists non-const pointers, and the
        // comparison is by address.
        EXPECT_EQ(entity.GetMaterials(), (std::vector<Material*>{const_cast<Material*>(&material)}));
        const Scene& scene = Viewer().GetScene();
        const std::vector<Entity*> listed{&entity};
        // Both lists are checked, so an entity left behind in the list of its former form fails
        // the test as surely as one missing from the new list.
        EXPECT_EQ(c.Blend != BLEND_NONE ? scene.GetBlendedEntities() : scene.GetOpaqueEntities(), listed);
        EXPECT_TRUE((c.Blend != BLEND_NONE ? scene.GetOpaqueEntities() : scene.GetBlendedEntities()).empty());
        EXPECT_EQ(entity.GetCurrentAnimation().Index, 1u);
        EXPECT_EQ(entity.GetCurrentAnimation().Flags, ANIM_LOOPED);
    }
}

TEST_F(ModelViewerScreenTest, TheLeftButtonTurnsTheCameraInRelativeMouseMode)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    ModelViewerScreen& viewer = Viewer();
    const CameraRig& rig = viewer.GetScene().Rig;
    ASSERT_TRUE(g_CursorShown);

    // Moves without the button, and other buttons, leave the camera alone.
    PushMotion(300, 200);
    PushButton(SDL_BUTTON_RIGHT, true, 300, 200);
    PushButton(SDL_BUTTON_RIGHT, false, 300, 200);
    PushMotion(350, 260);
    Pump();
    EXPECT_FALSE(viewer.IsRotating());
    EXPECT_FLOAT_EQ(rig.Pitch, 0.2f);
    EXPECT_FLOAT_EQ(rig.Yaw, 0.2f);
    EXPECT_TRUE(g_CursorShown);

    PushButton(SDL_BUTTON_LEFT, true, 350, 260);
    Pump();
    EXPECT_TRUE(viewer.IsRotating());
    EXPECT_TRUE(frame::g_RelativeMouse);
    EXPECT_FALSE(g_CursorShown);
    // In relative mode a move counts by its distance from this point, so the positions below are
    // given as offsets from it.
    const POINT centre = frame::g_CursorCenter;

    // At 800 x 600 one pixel is one 2D unit.
    PushMotion(centre.x + 50, centre.y + 25);
    Pump();
    EXPECT_FLOAT_EQ(rig.Pitch, 0.2f + 25 * 0.002f);
    EXPECT_FLOAT_EQ(rig.Yaw, 0.2f + 50 * 0.002f);
    // Far enough round to wrap, and steep enough to stop short of straight down.
    for (int i = 0; i < 40; ++i) {
        // The same position each time still turns the camera by 100 units per move, as each is
        // measured from the centre and not from the last position. At 0.002 radians a unit, forty
        // moves add 8 to both angles: the yaw goes from 0.3 to 8.3 and wraps to about 2.017, while
        // the pitch, from 0.25, is held just under a quarter turn.
        PushMotion(centre.x + 100, centre.y + 100);
        Pump();
    }
    EXPECT_LT(rig.Pitch, 1.5708f);
    EXPECT_GT(rig.Pitch, 1.56f);
    // Wrapped at every move: the rounding of forty steps.
    EXPECT_NEAR(rig.Yaw, common::WrapAngle(0.3f + 40 * 100 * 0.002f), 1e-5f);
    EXPECT_LE(std::fabs(rig.Yaw), 3.1416f);

    PushButton(SDL_BUTTON_LEFT, false, centre.x, centre.y);
    Pump();
    EXPECT_FALSE(viewer.IsRotating());
    EXPECT_FALSE(frame::g_RelativeMouse);
    EXPECT_TRUE(g_CursorShown);
    // Taken after the release; the move that follows must leave it exactly as it is.
    const float yaw = rig.Yaw;
    PushMotion(100, 100);
    Pump();
    EXPECT_EQ(rig.Yaw, yaw);
}

TEST_F(ModelViewerScreenTest, TheWheelMovesTheCameraAndStopsAtTheModel)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    const CameraRig& rig = Viewer().GetScene().Rig;
    // The scroll setting is read, not assumed, because every notch moves the camera by 0.1 for
    // each line. With 3 lines, one notch in goes from 4.0 to 3.7, and two notches out from there
    // to 4.3.
    const float lines = static_cast<float>(frame::g_WheelScrollLines);
    PushWheel(1);
    Pump();
    EXPECT_FLOAT_EQ(rig.Distance, 4.0f - lines * 0.1f);
    PushWheel(-2);
    Pump();
    EXPECT_FLOAT_EQ(rig.Distance, 4.0f + lines * 0.1f);
    // More than enough to reach the model: with 3 lines, fifteen notches already cover the 4.3.
    for (int i = 0; i < 40; ++i)
        PushWheel(1);
    Pump();
    EXPECT_EQ(rig.Distance, 0.0f);
    PushWheel(-1);
    Pump();
    // The surplus notches are not remembered. One notch out moves the camera away from zero
    // straight away, by its full length.
    EXPECT_FLOAT_EQ(rig.Distance, lines * 0.1f);
}

TEST_F(ModelViewerScreenTest, AFileThatDoesNotLoadFailsTheScreenAndLeavesNothingBehind)
{
    // Starts the engine without a viewer, since Show would create one and expects that to succeed.
    ASSERT_NO_FATAL_FAILURE(StartEngine(800, 600));
    // The rows make the mesh or the texture fail while the other file is good, so whichever was
    // loaded first has to be released again. In the last row a picture that loads as a texture is
    // given as the mesh.
    const struct {
        const wchar_t* Mesh;
        const wchar_t* Texture;
        const wchar_t* Named;
    } cases[] = {
        {L"Meshes\\Missing.qmsh", guitest::HERO_TEXTURE, L"Meshes\\Missing.qmsh"},
        {guitest::HERO_MESH, L"Textures\\Missing.png", L"Textures\\Missing.png"},
        // A file of the wrong kind.
        {guitest::HERO_TEXTURE, guitest::HERO_TEXTURE, L"Textures\\Hero.png"},
    };
    auto* font = res::g_ResManager->MustGetResourceEx<res::D3dFont>(L"MainFont");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Named, c.Named + std::wcslen(c.Named)));
        const std::vector<std::wstring> messages =
            gametest::ErrorMessages([&] { ModelViewerScreen viewer(c.Mesh, c.Texture); });
        // The messages are joined because the file name may stand in any of them.
        std::wstring all;
        for (const std::wstring& message : messages)
            all += message + L"\n";
        EXPECT_NE(all.find(c.Named), std::wstring::npos) << std::string(all.begin(), all.end());
        // A leftover here would also disturb the next row, whose viewer uses the same two resource
        // names.
        EXPECT_EQ(res::g_ResManager->FindResource(L"ModelViewerTexture"), nullptr);
        EXPECT_EQ(res::g_ResManager->FindResource(L"ModelViewerMesh"), nullptr);
        EXPECT_EQ(font->GetLockCount(), 0);
    }
}

} // namespace
