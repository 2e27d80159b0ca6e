// Taking items: what each kind gives, the items that appear as the points are
// collected, the power-ups with their overlays, blinks and the looping speed
// sound, the floating indicators and the particle effects.
#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <audiere.h>
#include <audiere_layer.h>

#include "game/app/GameConstants.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/ParticleEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/engine/StateParticleDescCollection.hpp"
#include "game/engine/StateParticleEntity.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gameplay/ITEM_DATA.hpp"
#include "game/sound/Sound.hpp"
#include "game/sound/SoundDevice.hpp"
#include "game/sound/SoundGroups.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/gameplay/LevelFixture.hpp"
#include "tests/platform/audiere/AudioFixtures.hpp"

namespace {

// The collection effects' periods tell them apart.
const wchar_t* const EFFECT_NAMES[ITEM_KIND_COUNT] = {
    L"CollectPoint", L"CollectExtraPoint", L"CollectShield", L"CollectAttack", L"CollectSpeed",
    L"CollectTime",  L"CollectArtifact",   L"CollectFreeze", L"CollectLife",
};

// The same kind + 1 is written as the Period in the descriptions that SetUp loads. The two must
// change together, as EachKind identifies an effect by its period.
float EffectPeriod(std::uint32_t kind)
{
    return static_cast<float>(kind + 1);
}

// The level's only free reachable cell.
constexpr std::uint32_t FREE_X = 5;
// Its centre, (5.5, 2.5), is where EachKind expects the collection effect to stand.
constexpr std::uint32_t FREE_Y = 2;

// Short enough that a test can mix past the end of the sound and see whether it loops.
constexpr int SOUND_FRAMES = 1000;

// Loads real levels and takes items by calling the level directly, without walking the hero. Every
// item constant gets its own value, so a mix-up between kinds shows up as a wrong number. Sound is
// mixed by hand, which makes play positions exact.
class ItemsTest : public gameplaytest::LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        if (HasFatalFailure())
            return;
        AddResources();
        // Steps of ten keep the scores apart, so a score tells which constant was added. A plain
        // point has none here and EachKind expects a score of 0 for it.
        POINTS_FOR_EXTRA_POINT = 10;
        POINTS_FOR_SHIELD = 20;
        POINTS_FOR_ATTACK = 30;
        POINTS_FOR_SPEED = 40;
        POINTS_FOR_TIME = 50;
        POINTS_FOR_ARTIFACT = 60;
        POINTS_FOR_FREEZE = 70;
        POINTS_FOR_LIFE = 80;
        ITEM_TIME_ATTACK = 4.0f;
        ITEM_TIME_SPEED = 3.0f;
        ITEM_TIME_FREEZE = 2.5f;
        TIME_FOR_TIME_ITEM = 15.0f;
        // Equals the height offset EachKind expects for the artifact, whose own ITEM_Y entry would
        // be 0.125 x 7 = 0.875.
        DEATH_BUBBLES_Y = 0.75f;
        for (std::uint32_t k = 0; k < ITEM_KIND_COUNT; ++k)
            ITEM_Y[k] = 0.125f * static_cast<float>(k + 1);

        std::wstring effects;
        // Builds one description for each item kind. Only the name and the period differ, the
        // period running from 1 to the number of kinds.
        for (std::uint32_t k = 0; k < ITEM_KIND_COUNT; ++k)
            effects += L"\"" + std::wstring(EFFECT_NAMES[k]) + L"\" { TextureName = \"Dot\" BlendMode = add Count = 4 " +
                       L"Period = " + std::to_wstring(k + 1) + L" }\n";
        g_ParticleDescs = new ParticleDescCollection;
        g_ParticleDescs->Load(effects);
        g_StateParticleDescs = new StateParticleDescCollection;
        g_StateParticleDescs->Load(L"\"Speed\" { TextureName = \"Dot\" BlendMode = add MaxParticleCount = 16\n"
                                   L"StartVel = 0, 0, 0 StartColor = 1, 1, 1, 1 StartSize = 1 LifeTime = 1\n"
                                   L"VelPerSec = 0, 1, 0 ColorPerSec = 0, 0, 0, -1 SizePerSec = 0 }");

        sound::g_SoundGroups.clear();
        sound::g_MainVolume = 1.0f;
        // The device must exist before the next call, which switches it to mixing on request, and
        // before the sounds are made.
        sound::Init();
        // The mix runs only when the test takes it.
        audiere_layer::MixForTest(sound::g_Device.get(), nullptr, 0);
        // Two interleaved channels need 2 x 1000 samples. They run from 1000 to 2999, within 16
        // bits and without silence.
        std::vector<int> samples;
        for (int i = 0; i < 2 * SOUND_FRAMES; ++i)
            samples.push_back(1000 + i);
        // Written at the mixer's own rate, so one mixed frame moves the sound on by exactly one
        // frame.
        WriteFile("Sound.wav", audieretest::MakeWav(2, audiere_layer::MIX_RATE, 16, samples));
        // Just the four sounds the tests listen for are created. The other entries of m_Sounds
        // stay null, hence the null checks in the helpers.
        for (const LevelSound s : {SOUND_POINT, SOUND_ITEM, SOUND_KOTWICA, SOUND_RAKIETA})
            m_Sounds[s] = new sound::Sound(LEVEL_SOUND_NAMES[s], L"", L"Sound.wav", 0);
    }

    void TearDown() override
    {
        // The level goes first, while the descriptions and the sound device it was built with
        // still exist; its destruction also has to stop the speed sound.
        m_Level.reset();
        delete g_StateParticleDescs;
        g_StateParticleDescs = nullptr;
        delete g_ParticleDescs;
        g_ParticleDescs = nullptr;
        sound::g_Device = nullptr;
        LevelFixture::TearDown();
        sound::g_SoundGroups.clear();
    }

    // Replaces the current level, so references from an earlier Load are dead afterwards. The new
    // level is constructed before the assignment destroys the old one, and both exist for a
    // moment.
    GameplayScreen_pimpl& Load()
    {
        m_Level = std::make_unique<GameplayScreen_pimpl>(0, 0);
        m_Level->LoadLevel();
        return *m_Level;
    }

    // The item placed on the free cell and taken.
    void Collect(std::uint32_t kind)
    {
        // Needs a loaded level and no item on the free cell. CollectItem empties the cell again,
        // so a test can call this repeatedly.
        m_Level->AddItem(FREE_X, FREE_Y, kind);
        m_Level->CollectItem(FREE_X, FREE_Y);
    }

    bool IsPlaying(LevelSound s) const
    {
        // A sound that was not created, or has no stream, counts as not playing.
        audiere::OutputStream* stream = m_Sounds[s] != nullptr ? m_Sounds[s]->GetStream() : nullptr;
        return stream != nullptr && stream->isPlaying();
    }

    void StopSounds()
    {
        for (sound::Sound* s : m_Sounds)
            if (s != nullptr)
                s->Stop();
    }

    // Advances the playing sounds by this many frames; the buffer holds two floats for each. The
    // assertion ends only this helper, so a failure here does not stop the calling test.
    static void Mix(int frames)
    {
        std::vector<float> out(2 * static_cast<std::size_t>(frames));
        ASSERT_TRUE(audiere_layer::MixForTest(sound::g_Device.get(), out.data(), frames));
    }

    // A 10 x 6 map: the start, one empty cell and `points` points, the rest
    // of the inner 8 x 4 cells blocked.
    void WriteLevel(std::uint32_t points, const std::wstring& items)
    {
        // The rows run from the top down and the cells of a row are parted by single spaces. The
        // border rows and columns add up to the 10 x 6 size given in the .dat text.
        std::wstring map = L"R R R R R R R R R R\r\n";
        std::uint32_t placed = 0;
        for (int row = 0; row < 4; ++row) {
            map += L"R";
            for (int column = 0; column < 8; ++column) {
                wchar_t c = L'R';
                if (row == 0 && column == 0)
                    c = L'S';
                else if (row == 3 && column == 0)
                    c = L' ';
                else if (placed < points) {
                    c = L'.';
                    ++placed;
                }
                map += std::wstring(L" ") + c;
            }
            map += L" R\r\n";
        }
        // The last row has no line break after it.
        map += L"R R R R R R R R R R";
        WriteText("Titleset1/Level01.dat",
                  L"Width = 10 Height = 6 Time = 0 Items { " + items + L" } Enemies { \"Crab\" }");
        WriteText("Titleset1/Level01.map", map);
    }

    std::unique_ptr<GameplayScreen_pimpl> m_Level;
    // Indexed by LevelSound. The pointers serve for listening only; nothing in this class deletes
    // the sounds.
    std::array<sound::Sound*, LEVEL_SOUND_COUNT> m_Sounds{};
};

TEST_F(ItemsTest, EachKind)
{
    struct CASE {
        const char* name;
        std::uint32_t kind;
        std::uint32_t lives;
        float timeLeft;
        std::uint32_t wholeSeconds;
        std::uint32_t score;
        std::uint32_t livesAfter;
        float timeAfter;
        // The frame of the floating indicator, or NONE when the item shows none.
        std::uint32_t indicator;
        std::set<LevelSound> sounds;
        float yOffset;
        float radius;
        std::uint32_t powerUp;
        // Compared only when the item is itself the power-up in force afterwards; for the others
        // the remaining time must be left alone.
        float powerUpTime;
    };
    // Stands for no indicator; the frames in the table run from 0 to 4.
    constexpr std::uint32_t NONE = 0xFFFFFFFF;
    // The time item adds 15 seconds only while whole seconds remain: 99.5 becomes 114.5, but 0.5
    // with no whole second stays 0.5, and so does 0. A sixth life is not given, though its score
    // and indicator still are.
    const CASE cases[] = {
        {"point", ITEM_POINT, 3, 120.0f, 120, 0, 3, 120.0f, 0, {SOUND_POINT}, 0.125f, 2.0f, ITEM_SHIELD, 5.0f},
        {"extra point", ITEM_EXTRA_POINT, 3, 120.0f, 120, 10, 3, 120.0f, 1, {SOUND_ITEM}, 0.25f, 2.0f, ITEM_SHIELD,
         5.0f},
        {"shield", ITEM_SHIELD, 3, 120.0f, 120, 20, 3, 120.0f, NONE, {SOUND_ITEM}, 0.375f, 2.0f, ITEM_SHIELD, 5.0f},
        {"attack", ITEM_ATTACK, 3, 120.0f, 120, 30, 3, 120.0f, NONE, {SOUND_KOTWICA}, 0.5f, 2.0f, ITEM_ATTACK, 4.0f},
        {"speed", ITEM_SPEED, 3, 120.0f, 120, 40, 3, 120.0f, 2, {SOUND_ITEM, SOUND_RAKIETA}, 0.625f, 2.0f,
         ITEM_SPEED, 3.0f},
        {"time", ITEM_TIME, 3, 99.5f, 99, 50, 3, 114.5f, 3, {SOUND_ITEM}, 0.75f, 3.0f, ITEM_SHIELD, 5.0f},
        // No limit and a limit run out look the same.
        {"time without a limit", ITEM_TIME, 3, 0.0f, 0, 50, 3, 0.0f, 3, {SOUND_ITEM}, 0.75f, 3.0f, ITEM_SHIELD,
         5.0f},
        {"time in the last second", ITEM_TIME, 3, 0.5f, 0, 50, 3, 0.5f, 3, {SOUND_ITEM}, 0.75f, 3.0f, ITEM_SHIELD,
         5.0f},
        {"artifact", ITEM_ARTIFACT, 3, 120.0f, 120, 60, 3, 120.0f, NONE, {SOUND_ITEM}, 0.75f, 3.0f, ITEM_SHIELD,
         5.0f},
        {"freeze", ITEM_FREEZE, 3, 120.0f, 120, 70, 3, 120.0f, NONE, {SOUND_ITEM}, 1.0f, 2.0f, ITEM_FREEZE, 2.5f},
        {"life", ITEM_LIFE, 3, 120.0f, 120, 80, 4, 120.0f, 4, {}, 1.125f, 2.0f, ITEM_SHIELD, 5.0f},
        {"life with five lives", ITEM_LIFE, 5, 120.0f, 120, 80, 5, 120.0f, 4, {}, 1.125f, 2.0f, ITEM_SHIELD, 5.0f},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayScreen_pimpl& level = Load();
        level.SetLives(c.lives);
        level.TimeLeft = c.timeLeft;
        // Set together with TimeLeft because it is what separates a running limit from none or one
        // in its last second.
        level.WholeSecondsLeft = c.wholeSeconds;
        // Some time into the level's shield.
        level.PowerUpTime = 1.0f;
        // Sounds outlive the level, so those started by the previous case must not count for this
        // one.
        StopSounds();
        // Counted before the item is placed: adding and taking it must leave the list as long as
        // it was.
        const std::size_t items = level.Items.size();

        Collect(c.kind);
        EXPECT_EQ(level.GetCell(FREE_X, FREE_Y).Item, nullptr);
        EXPECT_EQ(level.Items.size(), items);
        EXPECT_EQ(level.Score, c.score);
        EXPECT_EQ(level.PointsCollected, c.kind == ITEM_POINT ? 1u : 0u);
        EXPECT_EQ(level.PointsText, c.kind == ITEM_POINT ? L"1 / 8" : L"0 / 8");
        EXPECT_EQ(level.Lives, c.livesAfter);
        EXPECT_EQ(level.LivesText, std::to_wstring(c.livesAfter));
        EXPECT_EQ(level.TimeLeft, c.timeAfter);
        EXPECT_EQ(level.ArtifactCollected, c.kind == ITEM_ARTIFACT);
        if (c.indicator == NONE) {
            EXPECT_TRUE(level.FloatingIndicators.empty());
        } else {
            ASSERT_EQ(level.FloatingIndicators.size(), 1u);
            EXPECT_EQ(level.FloatingIndicators[0].Frame, c.indicator);
            EXPECT_EQ(level.FloatingIndicators[0].Age, 0.0f);
        }
        // Checks silence as well as sound: a sound not named in the case must not play, and a life
        // plays none of these four.
        for (const LevelSound s : {SOUND_POINT, SOUND_ITEM, SOUND_KOTWICA, SOUND_RAKIETA})
            EXPECT_EQ(IsPlaying(s), c.sounds.contains(s)) << LEVEL_SOUND_NAMES[s];

        ASSERT_EQ(level.TimedEffects.size(), 1u);
        const TIMED_EFFECT& effect = level.TimedEffects[0];
        // The effect is dropped a tenth before its period ends; for speed, kind 4, that is 0.9 x 5
        // = 4.5 seconds.
        EXPECT_FLOAT_EQ(effect.TimeLeft, 0.9f * EffectPeriod(c.kind));
        EXPECT_NE(dynamic_cast<ParticleEntity*>(effect.Effect.get()), nullptr);
        EXPECT_EQ(effect.Effect->Radius, c.radius);
        EXPECT_EQ(effect.Effect->Position.x, 5.5f);
        EXPECT_EQ(effect.Effect->Position.z, 2.5f);
        EXPECT_FLOAT_EQ(effect.Effect->Position.y, level.Scene->GetGroundHeight(5.5f, 2.5f) + c.yOffset);
        const auto& blended = level.Scene->GetBlendedEntities();
        const auto& opaque = level.Scene->GetOpaqueEntities();
        // Either list will do, as long as the scene holds the same effect object that the level is
        // timing.
        EXPECT_TRUE(std::find(blended.begin(), blended.end(), effect.Effect.get()) != blended.end() ||
                    std::find(opaque.begin(), opaque.end(), effect.Effect.get()) != opaque.end());

        EXPECT_EQ(level.PowerUpState, c.powerUp);
        // The two kinds agree only for a power-up item, which sets its full time. Otherwise the
        // shield keeps the 1.0 set above.
        EXPECT_EQ(level.PowerUpTime, c.kind == c.powerUp ? c.powerUpTime : 1.0f);
    }
}

TEST_F(ItemsTest, AnEmptyCellGivesNothing)
{
    GameplayScreen_pimpl& level = Load();
    // The free cell starts without an item, and taking from it must be harmless.
    level.CollectItem(FREE_X, FREE_Y);
    EXPECT_EQ(level.Score, 0u);
    EXPECT_TRUE(level.TimedEffects.empty());
    EXPECT_TRUE(level.FloatingIndicators.empty());
}

TEST_F(ItemsTest, ListedItemsThenTheArtifactAppearWithThePoints)
{
    struct CASE {
        const char* name;
        std::uint32_t points;
        std::wstring items;
        std::vector<std::uint32_t> thresholds;
        // Point number (from 1) at which each item appears, with its kind.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> spawned;
    };
    // With n listed items there are n + 1 to appear, the artifact last, spaced at points / (n + 2)
    // and cut to whole numbers. For 30 points and two items the step is 7.5, giving 7, 15 and 22;
    // for 2 points it is 0.5, giving 0, 1 and 1.
    const CASE cases[] = {
        {"30 points", 30, L"Shield Life", {7, 15, 22}, {{7, ITEM_SHIELD}, {15, ITEM_LIFE}, {22, ITEM_ARTIFACT}}},
        {"no listed items", 5, L"", {2}, {{2, ITEM_ARTIFACT}}},
        // A first threshold of 0 is never met, so the chain never starts.
        {"too few points", 2, L"Shield Life", {0, 1, 1}, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLevel(c.points, c.items);
        GameplayScreen_pimpl& level = Load();
        ASSERT_EQ(level.PointsTotal, c.points);
        EXPECT_EQ(level.ItemThresholds, c.thresholds);
        // The cells are copied first because collecting removes items from the list and may append
        // new ones.
        std::vector<CELL_POS> points;
        for (const auto& item : level.Items)
            points.push_back({item->CellX, item->CellY});

        std::vector<std::pair<std::uint32_t, std::uint32_t>> spawned;
        for (std::uint32_t i = 0; i < points.size(); ++i) {
            // Also shows that no spawned item has taken the place of a point still waiting to be
            // collected.
            ASSERT_EQ(level.GetCell(points[i].X, points[i].Y).Item->Kind, static_cast<std::uint32_t>(ITEM_POINT));
            const std::size_t before = level.Items.size();
            level.CollectItem(points[i].X, points[i].Y);
            ASSERT_LE(level.Items.size(), before);
            // Taking a point shortens the list by one, so an unchanged length means that one item
            // appeared, and it is the last. The assertion above rules out two at once.
            if (level.Items.size() == before) {
                const ITEM_DATA& item = *level.Items.back();
                spawned.emplace_back(i + 1, item.Kind);
                EXPECT_EQ(level.GetCell(item.CellX, item.CellY).Item, &item);
                // An item on the start cell would be taken without any effort by a hero beginning
                // there.
                EXPECT_FALSE(item.CellX == level.HeroStartX && item.CellY == level.HeroStartY);
            }
        }
        EXPECT_EQ(spawned, c.spawned);
        EXPECT_EQ(level.PointsCollected, c.points);
    }
}

TEST_F(ItemsTest, APowerUpReplacesTheRunningOne)
{
    GameplayScreen_pimpl& level = Load();
    ASSERT_EQ(level.Enemies.size(), 3u);
    // Three different enemies: the first moving, the second defeated, the third standing. Freezing
    // and thawing treat each in its own way.
    level.Enemies[1]->Active = false;
    level.Enemies[2]->SetDirection(DIRECTION_NONE);
    // A freshly loaded level already runs a shield, which the freeze has to remove.
    ASSERT_NE(level.Hero->GetOverlay(), nullptr);

    Collect(ITEM_FREEZE);
    EXPECT_EQ(level.PowerUpState, static_cast<std::uint32_t>(ITEM_FREEZE));
    EXPECT_EQ(level.PowerUpTime, 2.5f);
    EXPECT_EQ(level.Hero->GetOverlay(), nullptr);
    for (std::size_t i : {0u, 2u}) {
        const EnemyUnit& enemy = *level.Enemies[i];
        EXPECT_TRUE(enemy.Frozen) << i;
        ASSERT_NE(dynamic_cast<MeshEntity*>(enemy.GetOverlay()), nullptr) << i;
        // Freezing stops the animation too, by setting its speed to zero.
        EXPECT_EQ(enemy.GetEntity()->GetCurrentAnimation().Speed, 0.0f) << i;
    }
    // A defeated enemy is left alone.
    EXPECT_FALSE(level.Enemies[1]->Frozen);
    EXPECT_EQ(level.Enemies[1]->GetOverlay(), nullptr);

    // Partly used up, so the full 5 seconds below can come only from a new start.
    level.PowerUpTime = 0.75f;
    Collect(ITEM_SHIELD);
    EXPECT_EQ(level.PowerUpState, static_cast<std::uint32_t>(ITEM_SHIELD));
    EXPECT_EQ(level.PowerUpTime, 5.0f);
    // The blink times of 1.5, 1.0 and 0.5 all lie below 5 seconds, so the count starts again from
    // the first.
    EXPECT_EQ(level.NextBubbleToggle, 0u);
    ASSERT_NE(level.Hero->GetOverlay(), nullptr);
    EXPECT_TRUE(level.Hero->GetOverlay()->Visible);
    for (const auto& enemy : level.Enemies) {
        EXPECT_FALSE(enemy->Frozen);
        EXPECT_EQ(enemy->GetOverlay(), nullptr);
    }
    // Thawed enemies move again at their speed; a standing one at the standing speed.
    EXPECT_EQ(level.Enemies[0]->GetEntity()->GetCurrentAnimation().Speed, 1.0f);
    EXPECT_EQ(level.Enemies[2]->GetEntity()->GetCurrentAnimation().Speed, 0.5f);

    // Leaving the level frees every overlay.
    const std::size_t withBubble = level.Scene->GetOpaqueEntities().size() + level.Scene->GetBlendedEntities().size();
    level.LeavePowerUp();
    EXPECT_EQ(level.PowerUpState, POWER_UP_NONE);
    EXPECT_EQ(level.Hero->GetOverlay(), nullptr);
    EXPECT_EQ(level.Scene->GetOpaqueEntities().size() + level.Scene->GetBlendedEntities().size(), withBubble - 1);
}

TEST_F(ItemsTest, TheBlinksLeftAndWhatBlinks)
{
    // Blinks at 1.5, 1.0 and 0.5 seconds left; those at or above the
    // power-up's time are already past.
    struct CASE {
        float time;
        std::uint32_t next;
    };
    // With 1.2 seconds the blink at 1.5 is past and 1.0 comes next, index 1. With exactly 1.0 that
    // one is past as well, index 2. With 0.4 none is left, index 3.
    for (const CASE c : {CASE{4.0f, 0}, CASE{1.5f, 1}, CASE{1.2f, 1}, CASE{1.0f, 2}, CASE{0.4f, 3}}) {
        SCOPED_TRACE(c.time);
        ITEM_TIME_ATTACK = c.time;
        GameplayScreen_pimpl& level = Load();
        level.EnterPowerUp(ITEM_ATTACK);
        EXPECT_EQ(level.NextBubbleToggle, c.next);
    }

    ITEM_TIME_ATTACK = 4.0f;
    GameplayScreen_pimpl& level = Load();
    level.EnterPowerUp(ITEM_ATTACK);
    ASSERT_NE(level.Hero->GetOverlay(), nullptr);
    std::vector<bool> attack;
    // Goes through the blinks still to come, here three. The bubble starts visible, so it ends
    // hidden just before the power-up runs out.
    for (std::uint32_t i = level.NextBubbleToggle; i < level.BubbleToggleTimes.size(); ++i) {
        level.ToggleBubbles();
        attack.push_back(level.Hero->GetOverlay()->Visible);
    }
    EXPECT_EQ(attack, (std::vector<bool>{false, true, false}));

    level.EnterPowerUp(ITEM_SPEED);
    level.ToggleBubbles();
    // Speed has no overlay to blink; what must be off after its toggle is the bubble emitter.
    EXPECT_EQ(level.Hero->GetOverlay(), nullptr);
    EXPECT_FALSE(level.SpeedBubbles->EmitterOn);

    level.EnterPowerUp(ITEM_FREEZE);
    for (int blink = 0; blink < 2; ++blink) {
        level.ToggleBubbles();
        // The first blink hides the ice on the enemies and the second shows it again.
        for (const auto& enemy : level.Enemies)
            EXPECT_EQ(enemy->GetOverlay()->Visible, blink == 1) << blink;
    }
}

TEST_F(ItemsTest, FloatingIndicatorWhereTheCellShows)
{
    GameplayScreen_pimpl& level = Load();
    const float w = frame::Get2DWidth();
    const float h = frame::Get2DHeight();
    // The ground may differ between the two cells, so the expected height on screen uses both
    // values.
    const float g1 = level.Scene->GetGroundHeight(1.5f, 3.5f);
    const float g2 = level.Scene->GetGroundHeight(2.5f, 3.5f);
    // The eye level with the point one unit above cell (1, 3), five cells in
    // front of it: with a right-angled square lens one cell aside is a fifth
    // of the way out.
    level.Scene->Rig.SetOrbit({1.5f, g1 + 1.0f, -1.5f}, 0.0f, 0.0f, 0.0f, 0.1f, 50.0f,
                              std::numbers::pi_v<float> / 2.0f, 1.0f);
    level.AddFloatingIndicator(3, 1, 3);
    level.AddFloatingIndicator(1, 2, 3);
    ASSERT_EQ(level.FloatingIndicators.size(), 2u);
    EXPECT_EQ(level.FloatingIndicators[0].Frame, 3u);
    EXPECT_NEAR(level.FloatingIndicators[0].X, 0.5f * w, 0.01f);
    EXPECT_NEAR(level.FloatingIndicators[0].Y, 0.5f * h, 0.01f);
    EXPECT_EQ(level.FloatingIndicators[1].Frame, 1u);
    EXPECT_NEAR(level.FloatingIndicators[1].X, 0.6f * w, 0.01f);
    // Higher ground moves the indicator up, towards smaller y, by the same scale: half the height
    // for 5 units.
    EXPECT_NEAR(level.FloatingIndicators[1].Y, h * (0.5f - 0.5f * (g2 - g1) / 5.0f), 0.01f);

    // Turned away, the cell lies behind the camera.
    level.Scene->Rig.Yaw = std::numbers::pi_v<float>;
    // Yaw was written directly, past SetOrbit, so the rig has to be marked as out of date along
    // with it.
    level.Scene->Rig.Valid = false;
    level.AddFloatingIndicator(0, 1, 3);
    // Still two: a cell behind the camera has no place on the screen and adds no indicator.
    EXPECT_EQ(level.FloatingIndicators.size(), 2u);
}

TEST_F(ItemsTest, AMissingEffectIsTheCollectionsError)
{
    GameplayScreen_pimpl& level = Load();
    // Exchanged after loading, so the level finds the description missing only when the point is
    // taken. TearDown deletes the new collection.
    delete g_ParticleDescs;
    g_ParticleDescs = new ParticleDescCollection;
    g_ParticleDescs->Load(L"\"Death\" { TextureName = \"Dot\" BlendMode = add Count = 4 Period = 1 }");
    EXPECT_EQ(gametest::ErrorMessages([&] { level.CollectItem(2, 1); }),
              (std::vector<std::wstring>{L"UniversalCollection: Cannot find \"CollectPoint\"."}));
    // The failed lookup must not leave an empty effect in the list.
    EXPECT_TRUE(level.TimedEffects.empty());
}

TEST_F(ItemsTest, TheSpeedSoundLoopsUntilSpeedEnds)
{
    GameplayScreen_pimpl& level = Load();
    // Each way the speed ends.
    struct CASE {
        const char* name;
        std::function<void()> end;
        std::uint32_t after;
    };
    // All four endings run on the same level in turn. Each has to leave the speed fully ended, or
    // the next round would begin with the sound already playing.
    const CASE cases[] = {
        {"its time runs out", [&] { level.LeavePowerUp(); }, POWER_UP_NONE},
        {"another item", [&] { Collect(ITEM_ATTACK); }, ITEM_ATTACK},
        {"the respawn",
         [&] {
             level.LeavePowerUp();
             level.EnterPowerUp(ITEM_SHIELD);
         },
         ITEM_SHIELD},
        {"a power-up entered over it", [&] { level.EnterPowerUp(ITEM_FREEZE); }, ITEM_FREEZE},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The emitter runs only for a moving hero, so a direction is set before the item is taken.
        level.Hero->SetDirection(DIRECTION_PLUS_X);
        Collect(ITEM_SPEED);
        ASSERT_EQ(level.PowerUpState, static_cast<std::uint32_t>(ITEM_SPEED));
        EXPECT_TRUE(level.SpeedBubbles->EmitterOn);
        EXPECT_TRUE(m_Sounds[SOUND_RAKIETA]->GetStream()->getRepeat());
        // Past its end it still plays.
        Mix(2 * SOUND_FRAMES + 100);
        EXPECT_TRUE(IsPlaying(SOUND_RAKIETA));
        c.end();
        EXPECT_FALSE(IsPlaying(SOUND_RAKIETA));
        EXPECT_FALSE(level.SpeedBubbles->EmitterOn);
        EXPECT_EQ(level.PowerUpState, c.after);
    }

    // A standing hero gets no bubbles until it moves.
    level.Hero->SetDirection(DIRECTION_NONE);
    // Taking the item again starts the sound from its beginning, which makes the position after
    // mixing 300 frames exactly 300.
    Collect(ITEM_SPEED);
    EXPECT_FALSE(level.SpeedBubbles->EmitterOn);
    Mix(300);
    // A pause keeps the position, and the resume continues from it with the loop still set rather
    // than starting over.
    level.PauseSpeedSound();
    EXPECT_FALSE(IsPlaying(SOUND_RAKIETA));
    EXPECT_EQ(m_Sounds[SOUND_RAKIETA]->GetStream()->getPosition(), 300);
    level.ResumeSpeedSound();
    EXPECT_TRUE(IsPlaying(SOUND_RAKIETA));
    EXPECT_TRUE(m_Sounds[SOUND_RAKIETA]->GetStream()->getRepeat());
    EXPECT_EQ(m_Sounds[SOUND_RAKIETA]->GetStream()->getPosition(), 300);

    // The hero died: stopped, and not back while dead.
    level.PauseSpeedSound();
    level.Hero->Active = false;
    // Speed is still in force here, so it is the inactive hero alone that keeps the sound from
    // coming back.
    level.ResumeSpeedSound();
    EXPECT_FALSE(IsPlaying(SOUND_RAKIETA));
    level.Hero->Active = true;

    // Without Speed neither touches the sound.
    level.LeavePowerUp();
    level.ResumeSpeedSound();
    EXPECT_FALSE(IsPlaying(SOUND_RAKIETA));
    // Started by hand without the power-up: PauseSpeedSound must go by the level's state and not
    // by whether the sound is playing.
    m_Sounds[SOUND_RAKIETA]->Play();
    level.PauseSpeedSound();
    EXPECT_TRUE(IsPlaying(SOUND_RAKIETA));
    m_Sounds[SOUND_RAKIETA]->Stop();

    // Leaving the level stops it.
    Collect(ITEM_SPEED);
    ASSERT_TRUE(IsPlaying(SOUND_RAKIETA));
    // Destroys the level while the speed is running, with the sound device still there to be
    // asked. The reset in TearDown then finds nothing to do.
    m_Level.reset();
    EXPECT_FALSE(IsPlaying(SOUND_RAKIETA));
}

} // namespace
