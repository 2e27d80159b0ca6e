// Obstacles and debris in a scene: the generator's draws for the material, the
// mesh, the height and the angles, the sea floor under raised obstacles, the
// particle effects, and the debris counts with their logged mismatch.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "Common/Log.hpp"
#include "Common/MathQuaternion.hpp"
#include "Common/Random.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/ParticleEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/ObstaclePlacement.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/engine/DescTestSupport.hpp"
#include "tests/game/engine/GroundFixture.hpp"
#include "tests/game/engine/TestMeshes.hpp"
#include "tests/game/gameplay/GameplayFixture.hpp"

namespace {

// Places obstacles and debris in a small scene and compares the entities with what the definition
// and the random generator foretell. Define parses a definition into m_Defs, MakeScene builds the
// ground, and the placement functions append to the two lists of m_Placed while registering the
// entities with the scene. Some tests set the generator's seed first, and one of them replays the
// same draws with Advance and Unit. ClearScene must run before another scene is made, because it
// unregisters the entities from the scene they belong to.
constexpr float PI = std::numbers::pi_v<float>;

// The shared generator's step, written out so the draws can be foretold.
std::uint32_t Advance(std::uint32_t& seed)
{
    // Unsigned arithmetic wraps at 2^32, which is the modulus of the generator. The caller's seed
    // moves on, so each call stands for one draw.
    seed = seed * 0x0BB38435u + 0x3619636Bu;
    return seed;
}

float Unit(std::uint32_t seed)
{
    // The low 23 bits divided by 2^23 give a value in [0, 1): 0x400000 gives 0.5. Both numbers fit
    // a float exactly, so 1 is never reached.
    return static_cast<float>(seed & 0x7FFFFF) / static_cast<float>(0x800000);
}

// The yaw of an orientation without tilt, in [0, 2 pi).
float YawOf(const common::QUATERNION& q)
{
    // With yaw alone, y is sin(yaw/2) and w is cos(yaw/2). The doubled arc tangent lies in [-2 pi,
    // 2 pi], and fmod keeps the sign, so 4 pi is added first: -pi/2 becomes 3.5 pi and then 1.5
    // pi.
    float yaw = 2.0f * std::atan2(q.y, q.w);
    yaw = std::fmod(yaw + 4.0f * PI, 2.0f * PI);
    return yaw;
}

// Shared ownership of what the placement functions created. When a definition has particles, entry
// i of both lists belongs to the same obstacle.
struct PLACED {
    std::vector<std::shared_ptr<Entity>> Meshes;
    std::vector<std::shared_ptr<Entity>> Particles;
};

class ObstaclePlacementTest : public gameplaytest::GameplayFixture {
protected:
    void SetUp() override
    {
        GameplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        AddTexture(L"Sand", {2, 2, {0xFFC8B078, 0xFFA89060, 0xFFA89060, 0xFFC8B078}});
        AddTexture(L"Shells", {1, 1, {0xFFFFFFFF}});
        // The scene's overlays.
        for (const wchar_t* name : {L"Fog", L"Caustics", L"Shadow"})
            AddTexture(name, {1, 1, {0xFF000000}});
        g_ParticleDescs = new ParticleDescCollection;
        g_ParticleDescs->Load(L"\"Bubbles\" { TextureName = \"Dot\" BlendMode = normal Count = 4 Period = 2 }");
    }

    void TearDown() override
    {
        // The definitions point into the particle collection, so they and the entities have to go
        // before it is deleted.
        ClearScene();
        delete g_ParticleDescs;
        g_ParticleDescs = nullptr;
        GameplayFixture::TearDown();
    }

    // With raised set, obstacles stand on the ground's height at their position; otherwise their
    // height is the drawn one alone. The ground is 8 by 8 cells.
    void MakeScene(bool raised)
    {
        GROUND_DESC ground = enginetest::GroundOf(8, 8);
        ground.RaiseObstaclesOnHeightmap = raised;
        m_Scene = std::make_unique<Scene>(&ground, nullptr, 7);
    }

    void ClearScene()
    {
        // The entities are unregistered while both they and the scene still exist. After that they
        // are released before the definitions, whose materials they point to, and the scene goes
        // last. With empty lists the scene is not touched, so a second call or a test without
        // m_Scene is fine.
        for (const auto& list : {m_Placed.Meshes, m_Placed.Particles})
            for (const std::shared_ptr<Entity>& entity : list)
                m_Scene->UnregisterEntity(entity.get());
        m_Placed = {};
        m_Defs.clear();
        m_Scene.reset();
    }

    // The returned reference stays valid when m_Defs grows, since the vector holds shared pointers
    // and not the objects. It ends with ClearScene.
    const OBSTACLE_DEF& Define(wchar_t character, const std::wstring& body)
    {
        enginetest::ParseBlock(body, [&](common::Tokenizer& t) {
            m_Defs.push_back(std::make_shared<OBSTACLE_DEF>(character, t));
        });
        return *m_Defs.back();
    }

    // A bad index or an entity that is no mesh throws here instead of giving a wrong object.
    MeshEntity& PlacedMesh(std::size_t i) const { return dynamic_cast<MeshEntity&>(*m_Placed.Meshes.at(i)); }

    enginetest::GroundConstants m_Constants;
    std::unique_ptr<Scene> m_Scene;
    std::vector<std::shared_ptr<OBSTACLE_DEF>> m_Defs;
    PLACED m_Placed;
};

TEST_F(ObstaclePlacementTest, EachPlacementDrawsMaterialMeshHeightAndAnglesInOrder)
{
    MakeScene(false);
    const OBSTACLE_DEF& def =
        Define(L'R', L"{ Angle = 90 AllowFlip AngleX = 30 AllowFlip Size = 1.5 BaseY_Min = -0.25 BaseY_Max = 0.75\n"
                     L"  Mesh = \"Msh_A\" Mesh = \"Msh_B\" Probability = 3 RandomMaterial\n"
                     L"  Material = { Texture = \"Tex_A\" } Material = { Texture = \"Tex_B\" } }");
    std::uint32_t seed = 20261219;
    // The placements start from the same seed as the local copy. Only PlaceObstacle draws before
    // the replay below, so both sequences stay in step.
    common::g_RandomSeed = seed;
    for (int i = 0; i < 40; ++i)
        PlaceObstacle(*m_Scene, def, 2.5f, 3.5f, m_Placed.Meshes, m_Placed.Particles);
    ASSERT_EQ(m_Placed.Meshes.size(), 40u);
    EXPECT_TRUE(m_Placed.Particles.empty());
    int flips = 0;
    for (std::size_t i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // Five draws per obstacle, in this order: material, mesh, height, yaw flip, tilt flip. One
        // draw more, fewer or swapped in PlaceObstacle would shift every later obstacle as well.
        const std::uint32_t material = (Advance(seed) >> 3) % 2;
        // Weights 1 and 3 put the border at 0.25. The height then spans 0.75 - (-0.25) = 1, so a
        // unit draw of 0.5 gives y = 0.25.
        res::QMesh* mesh = Unit(Advance(seed)) < 0.25f ? m_MeshA : m_MeshB;
        const float y = -0.25f + Unit(Advance(seed)) * 1.0f;
        // The upper half of the 32-bit range means a half turn, for yaw and tilt separately.
        const bool yawFlip = Advance(seed) >= 0x7FFFFFFFu;
        const bool tiltFlip = Advance(seed) >= 0x7FFFFFFFu;
        flips += yawFlip ? 1 : 0;
        const MeshEntity& e = PlacedMesh(i);
        ASSERT_EQ(e.GetMaterials().size(), 1u);
        EXPECT_EQ(e.GetMaterials()[0], def.Materials[material].get());
        EXPECT_EQ(e.GetMesh(), mesh);
        EXPECT_FLOAT_EQ(e.Position.x, 2.5f);
        EXPECT_FLOAT_EQ(e.Position.y, y);
        EXPECT_FLOAT_EQ(e.Position.z, 3.5f);
        EXPECT_EQ(e.Scale, 1.5f);
        const common::QUATERNION q = common::QuaternionYawPitchRoll(PI / 2 + (yawFlip ? PI : 0.0f),
                                                                     PI / 6 + (tiltFlip ? PI : 0.0f), 0.0f);
        // q and -q are the same rotation, so the absolute dot product is compared with 1 and not
        // the components one by one.
        EXPECT_NEAR(std::abs(q.x * e.Orientation.x + q.y * e.Orientation.y + q.z * e.Orientation.z +
                             q.w * e.Orientation.w),
                    1.0f, 1e-5f);
    }
    EXPECT_GT(flips, 5) << "about half of the placements turn half way round";
    EXPECT_LT(flips, 35);
    EXPECT_EQ(m_Scene->GetOpaqueEntities().size(), 40u);
}

TEST_F(ObstaclePlacementTest, AnglesMaterialsWeightsAndTheSeaFloor)
{
    struct CASE {
        const char* what;
        bool raised;
        const wchar_t* body;
        // Fixed yaw, or negative for any.
        float yaw;
        std::size_t materials;
        // Share of the second mesh.
        float meshB;
        bool particles;
    };
    // Without RandomMaterial an obstacle carries all its materials, hence 2 in the first case.
    const CASE cases[] = {
        {"fixed yaw, every material", false,
         L"{ Angle = 90 Mesh = \"Msh_A\" Material = { Texture = \"Tex_A\" } Material = { Texture = \"Tex_B\" } }",
         PI / 2, 2, 0.0f, false},
        {"random yaw, weights 1 and 3, on the raised floor", true,
         L"{ Angle = Random BaseY = 0.5 Mesh = \"Msh_A\" Mesh = \"Msh_B\" Probability = 3\n"
         L"  Material = { Texture = \"Tex_A\" } Particles = \"Bubbles\" }",
         -1.0f, 1, 0.75f, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        MakeScene(c.raised);
        const OBSTACLE_DEF& def = Define(L'R', c.body);
        common::g_RandomSeed = 1;
        constexpr int COUNT = 400;
        // Both start outside [0, 2 pi), so the first obstacle replaces them.
        float minYaw = 7.0f, maxYaw = -1.0f;
        int meshB = 0;
        for (int i = 0; i < COUNT; ++i) {
            // Walks the cell centres row by row and starts again after 64: i = 13 gives x = 5.5
            // and z = 1.5.
            const float x = 0.5f + static_cast<float>(i % 8);
            const float z = 0.5f + static_cast<float>(i / 8 % 8);
            PlaceObstacle(*m_Scene, def, x, z, m_Placed.Meshes, m_Placed.Particles);
            const MeshEntity& e = PlacedMesh(i);
            EXPECT_EQ(e.GetMaterials().size(), c.materials);
            const float floor = c.raised ? m_Scene->GetGroundHeight(x, z) : 0.0f;
            EXPECT_FLOAT_EQ(e.Position.y, def.BaseYMin + floor);
            meshB += e.GetMesh() == m_MeshB ? 1 : 0;
            minYaw = std::min(minYaw, YawOf(e.Orientation));
            maxYaw = std::max(maxYaw, YawOf(e.Orientation));
        }
        // On a flat floor at zero the height check above would pass even if the ground were
        // ignored.
        if (c.raised) {
            EXPECT_NE(m_Scene->GetGroundHeight(4.5f, 4.5f), 0.0f) << "the floor is not flat";
        }
        if (c.yaw >= 0.0f) {
            EXPECT_NEAR(minYaw, c.yaw, 1e-5f);
            EXPECT_NEAR(maxYaw, c.yaw, 1e-5f);
        } else {
            // With 400 random yaws both ends of the circle should be nearly reached.
            EXPECT_LT(minYaw, 0.2f);
            EXPECT_GT(maxYaw, 2.0f * PI - 0.2f);
        }
        // The tolerance allows 276 to 324 uses of the second mesh out of 400 when 0.75 is
        // expected.
        EXPECT_NEAR(static_cast<float>(meshB) / COUNT, c.meshB, 0.06f);
        ASSERT_EQ(m_Placed.Particles.size(), c.particles ? static_cast<std::size_t>(COUNT) : 0u);
        if (c.particles) {
            // The effect takes over the position and the turn of its obstacle, including the
            // raised height.
            EXPECT_EQ(m_Placed.Particles[3]->Position, m_Placed.Meshes[3]->Position);
            EXPECT_EQ(m_Placed.Particles[3]->Orientation, m_Placed.Meshes[3]->Orientation);
            EXPECT_EQ(m_Placed.Particles[3]->Radius, 2.0f);
            EXPECT_EQ(m_Scene->GetBlendedEntities().size(), static_cast<std::size_t>(COUNT));
        }
        // Empties the lists too, so that PlacedMesh(i) counts from 0 again in the next case.
        ClearScene();
    }
}

TEST_F(ObstaclePlacementTest, AnAnimatedMeshLoopsItsFirstAnimation)
{
    // The mesh has to be known before Define, which looks up the name while parsing.
    AddMesh(L"Msh_Stalk", enginetest::StalkMesh(3, 4, 1.0f, 0.2f));
    MakeScene(false);
    PlaceObstacle(*m_Scene, Define(L'R', L"{ Angle = 0 Mesh = \"Msh_Stalk\" Material = { Texture = \"Tex_A\" } }"), 0.5f,
                  0.5f, m_Placed.Meshes, m_Placed.Particles);
    PlaceObstacle(*m_Scene, Define(L'Q', L"{ Angle = 0 Mesh = \"Msh_A\" Material = { Texture = \"Tex_A\" } }"), 1.5f,
                  0.5f, m_Placed.Meshes, m_Placed.Particles);
    const ANIMATION_SLOT& animated = PlacedMesh(0).GetCurrentAnimation();
    EXPECT_EQ(animated.Index, 0u);
    EXPECT_EQ(animated.Flags, ANIM_LOOPED);
    EXPECT_EQ(animated.Speed, 1.0f);
    EXPECT_EQ(PlacedMesh(1).GetCurrentAnimation().Index, ANIM_NONE) << "a mesh without animations";
}

TEST_F(ObstaclePlacementTest, ADefinitionWithoutMaterialsPlacesNothing)
{
    MakeScene(false);
    gametest::LogRecorder log;
    // Such a definition can be built, as the lack of materials does not stop the constructor, so
    // the placement has to cope with it.
    const OBSTACLE_DEF& def = Define(L'R', L"{ Angle = 0 Mesh = \"Msh_A\" }");
    PlaceObstacle(*m_Scene, def, 0.5f, 0.5f, m_Placed.Meshes, m_Placed.Particles);
    EXPECT_TRUE(m_Placed.Meshes.empty());
    EXPECT_TRUE(m_Scene->GetOpaqueEntities().empty());
}

TEST_F(ObstaclePlacementTest, DebrisCountsPairWithTheSpaceDefinitions)
{
    struct CASE {
        const char* what;
        std::vector<float> counts;
        std::uint32_t width, height;
        // Pieces of the first and the second ' ' definition.
        std::size_t first, second;
        const wchar_t* logged;
    };
    // The pieces are count times width times height, with the fraction dropped: 0.3 * 5 * 3 = 4.5
    // gives 4. Counts and definitions pair up in order; what is left over on either side places
    // nothing and the mismatch is logged.
    const CASE cases[] = {
        {"half a piece per cell", {0.5f}, 10, 10, 50, 0, L"Counts defined: 1, ' ' definitions: 2."},
        {"three counts, two definitions", {1.0f, 0.25f, 2.0f}, 6, 4, 24, 6, L"Counts defined: 3, ' ' definitions: 2."},
        {"a pair each, cut towards zero", {0.3f, 0.0f}, 5, 3, 4, 0, nullptr},
        {"no counts", {}, 5, 5, 0, 0, L"Counts defined: 0, ' ' definitions: 2."},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        MakeScene(false);
        Define(L' ', L"{ Angle = Random Mesh = \"Msh_A\" Material = { Texture = \"Tex_A\" } }");
        // Stands between the two ' ' definitions to show that other characters are skipped in the
        // pairing: the second count goes to the third definition.
        Define(L'R', L"{ Angle = 0 Mesh = \"Msh_A\" Material = { Texture = \"Tex_A\" } }");
        Define(L' ', L"{ Angle = Random Mesh = \"Msh_B\" Material = { Texture = \"Tex_B\" } }");
        gametest::LogRecorder log;
        PlaceDebris(*m_Scene, m_Defs, c.counts, c.width, c.height, m_Placed.Meshes, m_Placed.Particles);
        const std::wstring logged = log.All();
        if (c.logged != nullptr)
            EXPECT_TRUE(log.Has(common::LOG_ERROR, std::wstring(L"Debris mesh count mismatch: ") + c.logged))
                << std::string(logged.begin(), logged.end());
        else
            EXPECT_FALSE(log.Has(common::LOG_ERROR, L"Debris"));
        ASSERT_EQ(m_Placed.Meshes.size(), c.first + c.second);
        for (std::size_t i = 0; i < m_Placed.Meshes.size(); ++i) {
            const MeshEntity& e = PlacedMesh(i);
            // All pieces of the first definition come before those of the second, so the index
            // tells which mesh to expect.
            EXPECT_EQ(e.GetMesh(), i < c.first ? m_MeshA : m_MeshB);
            EXPECT_GE(e.Position.x, 0.0f);
            // Positions are in cells, and the far edge is excluded.
            EXPECT_LT(e.Position.x, static_cast<float>(c.width));
            EXPECT_GE(e.Position.z, 0.0f);
            EXPECT_LT(e.Position.z, static_cast<float>(c.height));
        }
        ClearScene();
    }
}

TEST_F(ObstaclePlacementTest, TheLevelScattersTheDebrisItsGroundCountsAndKeepsTheEntities)
{
    GameplayScreen_pimpl level(0, 0);
    level.Width = 4;
    level.Height = 3;
    GROUND_DESC ground = enginetest::GroundOf(4, 3);
    ground.MeshDebrisCounts = {0.5f};
    level.Scene = std::make_unique<Scene>(&ground, nullptr, 7);
    Define(L' ', L"{ Angle = Random Mesh = \"Msh_B\" Material = { Texture = \"Tex_B\" } Particles = \"Bubbles\" }");
    Define(L'R', L"{ Angle = 0 Mesh = \"Msh_A\" Material = { Texture = \"Tex_A\" } }");
    // The level shares the definitions with the fixture, so they outlive the level, which is
    // destroyed at the end of the test body.
    level.ObstacleDefs = m_Defs;
    level.PlaceObstacle(*m_Defs[1], 1.5f, 2.5f);
    level.PlaceDebris();
    // One obstacle placed by hand, then 0.5 * 4 * 3 = 6 pieces of debris appended behind it. Only
    // the debris definition has particles, hence 6 effects and not 7.
    ASSERT_EQ(level.ObstacleEntities.size(), 1u + 6u);
    EXPECT_EQ(level.ObstacleParticles.size(), 6u);
    EXPECT_EQ(level.ObstacleEntities[0]->Position.x, 1.5f);
    EXPECT_EQ(dynamic_cast<MeshEntity&>(*level.ObstacleEntities[6]).GetMesh(), m_MeshB);
    EXPECT_EQ(level.Scene->GetOpaqueEntities().size(), 7u);
}

} // namespace
