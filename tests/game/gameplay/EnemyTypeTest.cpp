// The level's enemy types: one per distinct name of the Enemies list, with the
// mesh and textures locked while they live, and the lookups' errors.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Common/Tokenizer.hpp"
#include "game/gameplay/EnemyTypeCollection.hpp"
#include "game/gameplay/EnemyTypeDefCollection.hpp"
#include "game/gameplay/LEVEL_FILE.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/gameplay/GameplayFixture.hpp"

namespace {

// Parses short level texts against a fixed set of enemy type definitions and checks which types
// are created and which resources they lock. The definitions sit in the global g_EnemyTypeDefs,
// which has to be filled before a level is read, because the types are built during the parse.
// Clearing the collection releases the locks, which the tests confirm through the fixture's lock
// counts.
class EnemyTypeTest : public gameplaytest::GameplayFixture {
protected:
    void SetUp() override
    {
        GameplayFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked again before going on.
        if (HasFatalFailure())
            return;
        g_EnemyTypeDefs = new EnemyTypeDefCollection;
        g_EnemyTypeDefs->Load(
            L"\"Crab\" { AI = 1 Speed = 2 PointsForKill = 10 Mesh = \"Msh_A\"\n"
            L"  Material { Texture = \"Tex_A\" } Material { Color = 0x80FF0000 BlendMode = normal } }\n"
            L"\"Eel\" { AI = 2 Speed = 3 PointsForKill = 20 Mesh = \"Msh_B\" Material { Texture = \"Tex_B\" } }\n"
            L"\"Ghost\" { AI = 0 Speed = 1 PointsForKill = 0 Mesh = \"Msh_None\" }\n"
            L"\"Blind\" { AI = 0 Speed = 1 PointsForKill = 0 Mesh = \"Msh_A\"\n"
            L"  Material { Texture = \"Tex_B\" } Material { Texture = \"Tex_None\" } }");
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even after a failed SetUp; deleting a null pointer then does
        // nothing.
        delete g_EnemyTypeDefs;
        g_EnemyTypeDefs = nullptr;
        GameplayFixture::TearDown();
    }

    static LEVEL_FILE ReadLevel(const std::wstring& enemies, EnemyTypeCollection& types)
    {
        LEVEL_FILE level;
        common::Tokenizer tokenizer(L"Width = 3 Height = 3 Time = 0 Items { } Enemies { " + enemies + L" }", 0);
        // Parse expects the tokenizer to stand on the first token already.
        tokenizer.Next();
        level.Parse(tokenizer, &types);
        return level;
    }
};

TEST_F(EnemyTypeTest, OneTypePerDistinctNameInOrder)
{
    EnemyTypeCollection types;
    const LEVEL_FILE level = ReadLevel(L"\"Eel\" \"Crab\" \"Eel\" \"Eel\"", types);
    // The name list keeps its repeats, one for each enemy, while the types are merged.
    EXPECT_EQ(level.EnemyNames, (std::vector<std::wstring>{L"Eel", L"Crab", L"Eel", L"Eel"}));
    ASSERT_EQ(types.GetTypes().size(), 2u);
    EXPECT_EQ(types.GetTypes()[0]->Def->Name, L"Eel");
    EXPECT_EQ(types.GetTypes()[1]->Def->Name, L"Crab");

    EnemyType* crab = types.MustGet(L"Crab");
    EXPECT_EQ(crab, types.Find(L"Crab"));
    EXPECT_EQ(crab->Def, g_EnemyTypeDefs->Find(L"Crab"));
    EXPECT_EQ(crab->Mesh, m_MeshA);
    ASSERT_EQ(crab->Materials.size(), 2u);
    EXPECT_EQ(crab->Materials[0]->Texture, m_TexA);
    EXPECT_EQ(crab->Materials[1]->Texture, nullptr);
    EXPECT_EQ(crab->Materials[1]->Color, 0x80FF0000u);
    EXPECT_TRUE(crab->Materials[1]->IsBlended());
    EXPECT_EQ(m_MeshA->GetLockCount(), 1);
    // Eel is listed three times, yet its mesh is locked once, because the lock belongs to the
    // type.
    EXPECT_EQ(m_MeshB->GetLockCount(), 1);
    EXPECT_EQ(m_TexA->GetLockCount(), 1);
    EXPECT_EQ(m_TexB->GetLockCount(), 1);

    EXPECT_EQ(types.Find(L"crab"), nullptr);
    // Ghost has a definition but is not in this level's list, so the lookup fails.
    EXPECT_EQ(gametest::ErrorMessages([&] { types.MustGet(L"Ghost"); }),
              std::vector<std::wstring>{L"EnemyTypeCollection::MustGet: Enemy type not found: Ghost"});
    types.Clear();
    ExpectUnlocked();
}

TEST_F(EnemyTypeTest, UnknownNamesStopTheLevelAndLockNothing)
{
    EnemyTypeCollection types;
    EXPECT_EQ(gametest::ErrorMessages([&] { ReadLevel(L"\"Crab\" \"Shark\"", types); }),
              std::vector<std::wstring>{L"UniversalCollection: Cannot find \"Shark\"."});
    // Crab was added before Shark failed, and it stays until the collection is cleared.
    EXPECT_EQ(types.GetTypes().size(), 1u);
    types.Clear();

    // A mesh or a texture the resource manager does not know fails when the level loads.
    for (const wchar_t* name : {L"\"Ghost\"", L"\"Blind\""}) {
        // Blind has a known mesh and a known first texture, so a failure partway must also give
        // back whatever was already locked.
        EXPECT_FALSE(gametest::ErrorMessages([&] { ReadLevel(name, types); }).empty());
        EXPECT_TRUE(types.GetTypes().empty());
        ExpectUnlocked();
    }
}

} // namespace
