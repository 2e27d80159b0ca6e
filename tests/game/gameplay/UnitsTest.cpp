// Units on the grid: their place in the world, turning and animation speed,
// the respawn, and the contact test.
#include <memory>

#include <gtest/gtest.h>

#include "game/app/GameConstants.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "tests/game/gameplay/GameplayFixture.hpp"

namespace {

class UnitsTest : public gameplaytest::GameplayFixture {
protected:
    void SetUp() override
    {
        GameplayFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this one has to
        // stop by itself before it uses what was not set up.
        if (HasFatalFailure())
            return;
        AddTexture(L"Fog", {1, 1, {0xFFFFFFFF}});
        AddTexture(L"Caustics", {1, 1, {0xFFFFFFFF}});
        // These are globals that units read, so they are set before a test makes its first unit.
        // The tests expect the exact values: 0.75 as the entity's scale, 0.1 as its height and 0.5
        // as its speed when standing.
        HERO_BASE_Y = 0.1f;
        HERO_SIZE = 0.75f;
        HERO_SHADOW_HALFSIZE = 0.4f;
        ORIENTATION_BLEND_TIME = 0.2f;
        STANDING_ANIM_SPEED_FACTOR = 0.5f;
        m_Scene = std::make_unique<Scene>(nullptr, nullptr, 0);
        m_Material.reset(Material::CreateTextured(L"Tex_A", false, true));
    }

    void TearDown() override
    {
        // The material and the scene go before the base fixture takes down the resources they were
        // built on. A test may have reset the material already; a second reset does nothing.
        m_Material.reset();
        m_Scene.reset();
        GameplayFixture::TearDown();
    }

    // The unit gets plain pointers to the scene and the material, so it must be destroyed before
    // either. Progress is written directly and the entity is not moved to match; a test that reads
    // its position calls UpdateEntityPositions first.
    std::unique_ptr<HeroUnit> MakeUnit(std::uint32_t x, std::uint32_t y, Direction d, float progress)
    {
        auto unit = std::make_unique<HeroUnit>(m_Scene.get(), x, y, m_MeshA, m_Material.get());
        unit->SetDirection(d);
        unit->Progress = progress;
        return unit;
    }

    std::unique_ptr<Scene> m_Scene;
    std::unique_ptr<Material> m_Material;
};

TEST_F(UnitsTest, Contact)
{
    struct UNIT {
        std::uint32_t x;
        std::uint32_t y;
        Direction d;
        float progress;
        bool active;
    };
    struct CASE {
        const char* name;
        UNIT a;
        UNIT b;
        float radius;
        bool touch;
    };
    // Progress is the part of a cell covered in the unit's direction: 3 plus 0.6 against 4 leaves
    // 0.4, a touch at radius 0.41 but not at 0.39. A distance equal to the radius still touches,
    // as with 3 against 3.5 at 0.5. Active units sharing a cell touch at any offset, here 1.8
    // apart with radius 0.1. Units sharing neither row nor column never do, even when their
    // positions almost meet.
    const CASE cases[] = {
        {"row, 0.4 apart", {3, 4, DIRECTION_PLUS_X, 0.6f, true}, {4, 4, DIRECTION_NONE, 0.0f, true}, 0.41f, true},
        {"row, 0.4 apart, smaller radius", {3, 4, DIRECTION_PLUS_X, 0.6f, true}, {4, 4, DIRECTION_NONE, 0.0f, true},
         0.39f, false},
        // Only x counts in a shared row, however far A has moved along Z.
        {"row, move along Z ignored", {3, 5, DIRECTION_PLUS_Z, 0.9f, true}, {4, 5, DIRECTION_MINUS_X, 0.5f, true},
         0.5f, true},
        {"row, 0.5 apart", {3, 5, DIRECTION_PLUS_Z, 0.9f, true}, {4, 5, DIRECTION_MINUS_X, 0.5f, true}, 0.45f, false},
        {"column", {2, 1, DIRECTION_PLUS_Z, 0.7f, true}, {2, 2, DIRECTION_NONE, 0.0f, true}, 0.45f, true},
        {"column, move along X ignored", {2, 1, DIRECTION_PLUS_X, 0.9f, true}, {2, 2, DIRECTION_NONE, 0.0f, true},
         0.45f, false},
        {"column, towards -Z", {2, 3, DIRECTION_MINUS_Z, 0.8f, true}, {2, 2, DIRECTION_NONE, 0.0f, true}, 0.25f, true},
        {"same cell", {6, 6, DIRECTION_PLUS_Z, 0.9f, true}, {6, 6, DIRECTION_MINUS_Z, 0.9f, true}, 0.1f, true},
        {"same cell, one inactive", {6, 6, DIRECTION_NONE, 0.0f, true}, {6, 6, DIRECTION_NONE, 0.0f, false}, 1.0f,
         false},
        {"neither row nor column", {3, 5, DIRECTION_PLUS_X, 0.9f, true}, {4, 6, DIRECTION_MINUS_Z, 0.9f, true}, 1.0f,
         false},
    };
    for (const CASE& c : cases) {
        // The test reads the radius from the global, so it is set anew for each case.
        COLLISION_RADIUS = c.radius;
        auto a = MakeUnit(c.a.x, c.a.y, c.a.d, c.a.progress);
        auto b = MakeUnit(c.b.x, c.b.y, c.b.d, c.b.progress);
        a->Active = c.a.active;
        b->Active = c.b.active;
        EXPECT_EQ(UnitsCollide(*a, *b), c.touch) << c.name;
        // Swapping the units must not change the answer, which also covers the second unit being
        // the one that moves.
        EXPECT_EQ(UnitsCollide(*b, *a), c.touch) << c.name;
    }
}

TEST_F(UnitsTest, PositionTurnAndAnimationSpeed)
{
    auto unit = MakeUnit(2, 3, DIRECTION_NONE, 0.0f);
    // Owned by the unit, so it may not be used once the unit is reset below.
    MeshEntity* entity = unit->GetEntity();
    EXPECT_EQ(entity->Scale, 0.75f);
    EXPECT_EQ(entity->GetCurrentAnimation().Speed, 0.5f);
    EXPECT_FALSE(entity->IsTurning());

    unit->SetDirection(DIRECTION_MINUS_Z);
    unit->Progress = 0.25f;
    // The centre of cell (2, 3) is (2.5, 3.5), and a quarter of the way towards -Z brings z down
    // to 3.25.
    unit->UpdateEntityPositions();
    EXPECT_FLOAT_EQ(entity->Position.x, 2.5f);
    EXPECT_FLOAT_EQ(entity->Position.y, 0.1f);
    EXPECT_FLOAT_EQ(entity->Position.z, 3.25f);
    EXPECT_TRUE(entity->IsTurning());
    EXPECT_EQ(entity->GetCurrentAnimation().Speed, 1.0f);

    // Standing keeps the turn in progress; the same direction changes nothing.
    unit->Frozen = true;
    // Frozen has no effect by itself: asking for the direction already set leaves the speed at 1,
    // and only the change to none brings it to 0.
    unit->SetDirection(DIRECTION_MINUS_Z);
    EXPECT_EQ(entity->GetCurrentAnimation().Speed, 1.0f);
    unit->SetDirection(DIRECTION_NONE);
    EXPECT_TRUE(entity->IsTurning());
    EXPECT_EQ(entity->GetCurrentAnimation().Speed, 0.0f);

    unit->Frozen = false;
    unit->SetDirection(DIRECTION_PLUS_X);
    unit->Progress = 0.5f;
    unit->Active = false;
    // The unit is left inactive and halfway along +X so that the respawn has something to undo. It
    // also moves the entity to the new cell's centre at once, without a call to
    // UpdateEntityPositions.
    unit->Respawn(4, 1);
    EXPECT_TRUE(unit->Active);
    EXPECT_EQ(unit->GetDirection(), DIRECTION_NONE);
    EXPECT_EQ(unit->Progress, 0.0f);
    EXPECT_FLOAT_EQ(entity->Position.x, 4.5f);
    EXPECT_FLOAT_EQ(entity->Position.z, 1.5f);
    EXPECT_EQ(entity->GetCurrentAnimation().Speed, 0.5f);

    // The overlay takes the unit's place as soon as it is set and is a second entity in the scene;
    // destroying the unit removes both.
    unit->SetOverlay(std::make_unique<MeshEntity>(m_MeshB, m_Material.get()));
    EXPECT_FLOAT_EQ(unit->GetOverlay()->Position.x, 4.5f);
    EXPECT_EQ(m_Scene->GetOpaqueEntities().size(), 2u);
    unit.reset();
    EXPECT_TRUE(m_Scene->GetOpaqueEntities().empty());
    // The material is released by hand because the lock check runs before TearDown would do it.
    m_Material.reset();
    ExpectUnlocked();
}

} // namespace
