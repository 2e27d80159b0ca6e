// Obstacle definitions: every key and default, the cumulative mesh weights,
// the materials and particles, the logged gaps and each fault at its token.
#include <memory>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "Common/Log.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/gameplay/OBSTACLE_DEF.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/engine/DescTestSupport.hpp"
#include "tests/game/gameplay/GameplayFixture.hpp"

namespace {

// Builds obstacle definitions from short text blocks and checks the fields, log messages and lock
// counts that result. The base fixture supplies the meshes and textures and this one adds a
// particle collection, since the constructor looks up names in both. Good blocks go through Parse,
// which returns the finished object, while bad blocks are built inside helpers that capture the
// error. Where a test ends with ExpectUnlocked, the definitions it built must be gone by then,
// because a living one holds locks.
constexpr float PI = std::numbers::pi_v<float>;

class ObstacleDefTest : public gameplaytest::GameplayFixture {
protected:
    void SetUp() override
    {
        GameplayFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the setup would go on with resources missing.
        if (HasFatalFailure())
            return;
        g_ParticleDescs = new ParticleDescCollection;
        g_ParticleDescs->Load(L"\"Bubbles\" { TextureName = \"Dot\" BlendMode = normal Count = 4 Period = 2 }");
    }

    void TearDown() override
    {
        // Torn down in the reverse order of SetUp; the null keeps the global from pointing at
        // freed memory between tests.
        delete g_ParticleDescs;
        g_ParticleDescs = nullptr;
        GameplayFixture::TearDown();
    }

    // The lambda stores the definition in a local that outlives the parse. The caller owns the
    // result, and its locks last as long as it does.
    static std::unique_ptr<OBSTACLE_DEF> Parse(const std::wstring& text)
    {
        std::unique_ptr<OBSTACLE_DEF> def;
        enginetest::ParseBlock(text, [&](common::Tokenizer& t) { def = std::make_unique<OBSTACLE_DEF>(L'R', t); });
        return def;
    }
};

TEST_F(ObstacleDefTest, EveryKey)
{
    gametest::LogRecorder log;
    {
        // The inner scope destroys the definition before ExpectUnlocked runs. Until then each mesh
        // and texture it uses counts exactly one lock.
        const auto def = Parse(L"{ Angle = 90 AllowFlip AngleX = -45 Size = 1.5 BaseY_Min = -0.25 BaseY_Max = 0.5\n"
                               L"  Mesh = \"Msh_A\" Mesh = \"Msh_B\" Probability = 3 RandomMaterial\n"
                               L"  Material = { Texture = \"Tex_A\" } Material = { Color = 0xFF0000FF }\n"
                               L"  Particles = \"Bubbles\" }");
        EXPECT_EQ(def->Character, L'R');
        EXPECT_FALSE(def->YawRandom);
        EXPECT_TRUE(def->YawMayFlip);
        // Angles are written in degrees and kept in radians: 90 becomes pi/2, and the -45 of
        // AngleX becomes -pi/4.
        EXPECT_FLOAT_EQ(def->Yaw, PI / 2);
        EXPECT_FALSE(def->TiltRandom);
        EXPECT_FALSE(def->TiltMayFlip);
        EXPECT_FLOAT_EQ(def->Tilt, -PI / 4);
        EXPECT_EQ(def->Size, 1.5f);
        EXPECT_EQ(def->BaseYMin, -0.25f);
        EXPECT_EQ(def->BaseYMax, 0.5f);
        EXPECT_EQ(def->MeshNames, (std::vector<std::wstring>{L"Msh_A", L"Msh_B"}));
        EXPECT_EQ(def->Meshes, (std::vector<res::QMesh*>{m_MeshA, m_MeshB}));
        // The weights are stored as running shares of their sum. Msh_A has no Probability and
        // counts as 1, Msh_B has 3, so the sum is 4 and the entries are 1/4 and (1 + 3)/4.
        EXPECT_EQ(def->MeshProbabilities, (std::vector<float>{0.25f, 1.0f}));
        EXPECT_TRUE(def->RandomMaterial);
        ASSERT_EQ(def->Materials.size(), 2u);
        EXPECT_EQ(def->Materials[0]->Texture, m_TexA);
        EXPECT_EQ(def->Materials[1]->Color, 0xFF0000FFu);
        EXPECT_EQ(def->Particles, g_ParticleDescs->Find(L"Bubbles"));
        EXPECT_EQ(m_MeshA->GetLockCount(), 1);
        EXPECT_EQ(m_MeshB->GetLockCount(), 1);
        EXPECT_EQ(m_TexA->GetLockCount(), 1);
    }
    ExpectUnlocked();
    const std::wstring logged = log.All();
    EXPECT_FALSE(log.Has(common::LOG_ERROR, L"")) << std::string(logged.begin(), logged.end());
}

TEST_F(ObstacleDefTest, DefaultsAndLoggedGaps)
{
    gametest::LogRecorder log;
    // Missing materials and an unknown particle name are only logged: the constructor still
    // finishes, with an empty list and a null pointer.
    const auto def = Parse(L"{ Angle = Random Mesh = \"Msh_A\" Particles = \"Sparks\" }");
    EXPECT_TRUE(def->YawRandom);
    EXPECT_FALSE(def->YawMayFlip);
    EXPECT_EQ(def->Yaw, 0.0f);
    EXPECT_FALSE(def->TiltRandom);
    EXPECT_EQ(def->Tilt, 0.0f);
    EXPECT_EQ(def->Size, 1.0f);
    EXPECT_EQ(def->BaseYMin, 0.0f);
    EXPECT_EQ(def->BaseYMax, 0.0f);
    EXPECT_EQ(def->MeshProbabilities, std::vector<float>{1.0f});
    EXPECT_FALSE(def->RandomMaterial);
    EXPECT_TRUE(def->Materials.empty());
    EXPECT_EQ(def->Particles, nullptr);
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"No materials in obstacle: R"));
    EXPECT_TRUE(log.Has(common::LOG_ERROR, L"OBSTACLE_DEF::OBSTACLE_DEF: Particle def not found: \"Sparks\""));

    const auto level = Parse(L"{ Angle = 30 AngleX = Random Size = 2 BaseY = 0.75 Mesh = \"Msh_B\" Probability = 2 }");
    EXPECT_FALSE(level->YawMayFlip);
    EXPECT_FLOAT_EQ(level->Yaw, PI / 6);
    EXPECT_TRUE(level->TiltRandom);
    // A single BaseY sets both ends of the range, so the height does not vary.
    EXPECT_EQ(level->BaseYMin, 0.75f);
    EXPECT_EQ(level->BaseYMax, 0.75f);
    // A lone mesh ends at 1 whatever its weight: 2/2.
    EXPECT_EQ(level->MeshProbabilities, std::vector<float>{1.0f});
}

TEST_F(ObstacleDefTest, EachFaultAtItsToken)
{
    // Rows and columns count from 1. The keys have a fixed order, so Size after Mesh is rejected
    // at column 28. A RandomMaterial without materials is reported at the token that follows it,
    // which may be on the next row.
    const struct {
        std::wstring Text;
        std::uint32_t Row, Column;
        std::wstring Message;
    } cases[] = {
        {L"{ Mesh = \"Msh_A\" }", 1, 3, L"Expected identifier: Angle"},
        {L"{ Angle = Sometimes Mesh = \"Msh_A\" }", 1, 11, L"Expected: Integer number or Float number"},
        {L"{ Angle = 0 BaseY_Min = 0 Mesh = \"Msh_A\" }", 1, 27, L"Expected identifier: BaseY_Max"},
        {L"{ Angle = 0 Mesh = Msh_A }", 1, 20, L"Expected: String"},
        {L"{ Angle = 0 Mesh = \"Msh_A\" Probability = 0.5 }", 1, 42, L"Expected: Integer number"},
        {L"{ Angle = 0 Mesh = \"Msh_A\" Size = 2 }", 1, 28, L"Expected symbol: }"},
        {L"{ Angle = 0 Mesh = \"Msh_A\" RandomMaterial }", 1, 43, L"RandomMaterial needs at least one Material."},
        {L"{ Angle = 0 Mesh = \"Msh_A\" RandomMaterial\n  Particles = \"Bubbles\" }", 2, 3,
         L"RandomMaterial needs at least one Material."},
    };
    for (const auto& c : cases) {
        const enginetest::PARSE_FAILURE failure =
            enginetest::ParseFailure(c.Text, [](common::Tokenizer& t) { OBSTACLE_DEF(L'R', t); });
        const std::string text(c.Text.begin(), c.Text.end());
        EXPECT_EQ(failure.Message, c.Message) << text;
        EXPECT_EQ(failure.Row, c.Row) << text;
        EXPECT_EQ(failure.Column, c.Column) << text;
    }
    ExpectUnlocked();
}

TEST_F(ObstacleDefTest, MeshFaultsLeaveNothingLocked)
{
    const auto fails = [](const std::wstring& text) {
        return gametest::ErrorMessages([&] {
            common::Tokenizer tokenizer(text, 0);
            // The constructor expects the opening brace to be the current token already.
            tokenizer.Next();
            OBSTACLE_DEF(L'R', tokenizer);
        });
    };
    EXPECT_EQ(fails(L"{ Angle = 0 Material = { Texture = \"Tex_A\" } }"),
              std::vector<std::wstring>{L"No meshes defined for obstacle."});
    // Zero is accepted as a single weight, but a sum of 0 + 0 cannot be turned into shares.
    EXPECT_EQ(fails(L"{ Angle = 0 Mesh = \"Msh_A\" Probability = 0 Mesh = \"Msh_B\" Probability = 0 "
                    L"Material = { Texture = \"Tex_A\" } }"),
              std::vector<std::wstring>{L"Zero mesh probability sum."});
    // Here a good resource is named before the one that fails. A constructor that throws never
    // gets its own destructor run, so the locks already taken must be released some other way.
    EXPECT_FALSE(fails(L"{ Angle = 0 Mesh = \"Msh_A\" Mesh = \"Msh_None\" Material = { Texture = \"Tex_A\" } }")
                     .empty());
    EXPECT_FALSE(fails(L"{ Angle = 0 Mesh = \"Msh_A\" Material = { Texture = \"Tex_B\" } "
                       L"Material = { Texture = \"Tex_None\" } }")
                     .empty());
    ExpectUnlocked();
}

} // namespace
