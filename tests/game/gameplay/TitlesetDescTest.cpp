// The titleset file: every element in its order, the optional fog and screen
// particles, the colours, the obstacle list, faults at their tokens and the
// file's name in a load error.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Common/UnicodeFile.hpp"
#include "game/gameplay/TITLESET_DESC.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/engine/DescTestSupport.hpp"
#include "tests/game/gameplay/GameplayFixture.hpp"

namespace {

// Each shared text ends in a newline and fills exactly one row, so whatever a test appends after
// GROUND starts on row 2, and after GROUND and EFFECTS on row 3. The row numbers in the fault
// cases count on this.
const std::wstring GROUND = L"Ground { DebrisCount = 2 DebrisMinSize = 0.25 DebrisMaxSize = 0.5 InnerTexScale = 0.125 "
                            L"OuterTexScale = 3 MinY = -1.5 MaxY = 2 OctaveCount = 4 OctavePersistence = 0.5 "
                            L"RaiseObstaclesOnHeightmap = true MeshDebrisCount = 0.5 }\n";
// Three components from 0 to 1 leave the alpha at full: 0.5, 0.8 and 1 become 0x80, 0xCC and 0xFF,
// so the colour reads back as 0xFF80CCFF.
const std::wstring EFFECTS = L"Effects { FogColor = 0xFF204060 CausticsColor = \"0.5, 0.8, 1\" }\n";
const std::wstring LIGHTS = L"AmbientColor = \"0.2, 0.4, 0.6\" LightColor = \"white\"\n";

class TitlesetDescTest : public gameplaytest::GameplayFixture {
protected:
    // Nothing after the closing brace of the obstacles is read.
    static void Parse(TITLESET_DESC& desc, const std::wstring& text)
    {
        // The unclosed string is bait: a parser that fetched one more token after the last brace
        // would run into it. Parse must therefore stop with that brace still the current token,
        // which the check below confirms.
        common::Tokenizer tokenizer(text + L" \"unclosed", 0);
        // Parse starts from the current token, so the first one has to be fetched before the call.
        tokenizer.Next();
        desc.Parse(tokenizer, 7, 5);
        EXPECT_TRUE(tokenizer.IsSymbol(L'}'));
    }
};

TEST_F(TitlesetDescTest, EveryElement)
{
    {
        // The inner block destroys the description before the final check, because its obstacles
        // hold locks on their meshes for as long as it lives.
        TITLESET_DESC desc;
        // The colours cover the different notations: 4278190335 is 0xFF0000FF in decimal,
        // "80112233" is hexadecimal in a string with the alpha first, and "0, 1, 0" is a component
        // list without alpha. 0x80FF0033 gives an alpha of 128/255 and a blue of 51/255, which is
        // 0.2.
        Parse(desc, GROUND + L"Fog { Mode = LINEAR Start = 2 End = 9 }\n"
                             L"Effects { Particles { TextureName = \"Dot\" BlendMode = normal Count = 4 Period = 2 }\n"
                             L"  FogColor = 4278190335 CausticsColor = \"80112233\" }\n"
                             L"AmbientColor = 0x80FF0033 LightColor = \"0, 1, 0\"\n"
                             L"Obstacles {\n"
                             L"  'R' { Angle = 90 Mesh = \"Msh_A\" Material = { Texture = \"Tex_A\" } }\n"
                             L"  ' ' { Angle = Random Mesh = \"Msh_B\" Material = { Texture = \"Tex_B\" } }\n"
                             L"  'Q' { Angle = 0 Mesh = \"Msh_A\" Material = { Color = 0xFFFFFFFF } } }");
        // The grid is the level's.
        EXPECT_EQ(desc.Ground.Width, 7u);
        EXPECT_EQ(desc.Ground.Depth, 5u);
        EXPECT_EQ(desc.Ground.OctaveCount, 4u);
        EXPECT_EQ(desc.Ground.MeshDebrisCounts, std::vector<float>{0.5f});
        EXPECT_TRUE(desc.HasFog);
        EXPECT_EQ(desc.Fog.End, 9.0f);
        ASSERT_NE(desc.ScreenParticles, nullptr);
        EXPECT_TRUE(desc.ScreenParticles->IsWithoutDepthTest());
        EXPECT_EQ(desc.FogColor, 0xFF0000FFu);
        EXPECT_EQ(desc.CausticsColor, 0x80112233u);
        EXPECT_FLOAT_EQ(desc.AmbientColor.a, 128.0f / 255.0f);
        EXPECT_FLOAT_EQ(desc.AmbientColor.b, 0.2f);
        EXPECT_EQ(desc.LightColor, (common::COLORF{0.0f, 1.0f, 0.0f, 1.0f}));
        ASSERT_EQ(desc.ObstacleDefs.size(), 3u);
        // The characters keep the order of the file, and a space is as valid a key as a letter.
        EXPECT_EQ(desc.GetObstacleCharacters(), L"R Q");
        EXPECT_EQ(desc.ObstacleDefs[1]->Meshes, std::vector<res::QMesh*>{m_MeshB});
        // 'R' and 'Q' both name Msh_A and each takes its own lock, hence two.
        EXPECT_EQ(m_MeshA->GetLockCount(), 2);
    }
    ExpectUnlocked();
}

TEST_F(TitlesetDescTest, FogAndScreenParticlesAreOptional)
{
    // With Fog left out, the parser has to accept Effects straight after Ground, and Effects may
    // begin with FogColor when there is no Particles block.
    TITLESET_DESC desc;
    Parse(desc, GROUND + EFFECTS + LIGHTS + L"Obstacles { }");
    EXPECT_FALSE(desc.HasFog);
    EXPECT_EQ(desc.ScreenParticles, nullptr);
    EXPECT_EQ(desc.FogColor, 0xFF204060u);
    EXPECT_EQ(desc.CausticsColor, 0xFF80CCFFu);
    EXPECT_FLOAT_EQ(desc.AmbientColor.g, 0.4f);
    EXPECT_EQ(desc.LightColor, (common::COLORF{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(desc.ObstacleDefs.empty());
}

TEST_F(TitlesetDescTest, EachFaultAtItsToken)
{
    // Two full rows, so the text a case adds sits on row 3 with its columns counted from 1.
    const std::wstring head = GROUND + EFFECTS;
    // Row and Column point at the token that was refused, not at the element containing it. In the
    // Fog case, FAR starts at column 14; in the RandomMaterial case, the fault lies on the closing
    // brace at column 91, where a Material was still due.
    const struct {
        std::wstring Text;
        std::uint32_t Row, Column;
        std::wstring Message;
    } cases[] = {
        {L"Fog { }", 1, 1, L"Expected identifier: Ground"},
        {GROUND + L"Fog { Mode = FAR }", 2, 14, L"Invalid fog mode: \"FAR\"."},
        {GROUND + L"Effects { CausticsColor = 0 FogColor = 0 }", 2, 11, L"Expected identifier: FogColor"},
        {GROUND + L"Effects { FogColor = \"sea\" }", 2, 22, L"Invalid color."},
        {GROUND + L"Effects { FogColor = 0 CausticsColor = 0 AmbientColor = 0 }", 2, 42, L"Expected symbol: }"},
        {head + L"AmbientColor = 1.5", 3, 16, L"Invalid color."},
        {head + L"AmbientColor = 0 LightColor = 0 Obstacles { R { } }", 3, 45, L"Expected: Character constant"},
        {head + L"AmbientColor = 0 LightColor = 0 Obstacles { 'R' { Angle = 0 Mesh = \"Msh_A\" RandomMaterial } }",
         3, 91, L"RandomMaterial needs at least one Material."},
    };
    for (const auto& c : cases) {
        // A fresh temporary per case keeps what one failed parse had read out of the next.
        const enginetest::PARSE_FAILURE failure =
            enginetest::ParseFailure(c.Text, [](common::Tokenizer& t) { TITLESET_DESC().Parse(t, 3, 3); });
        // Narrowed one character at a time for the failure message, which is enough because the
        // case texts are plain ASCII.
        const std::string text(c.Text.begin(), c.Text.end());
        EXPECT_EQ(failure.Message, c.Message) << text;
        EXPECT_EQ(failure.Row, c.Row) << text;
        EXPECT_EQ(failure.Column, c.Column) << text;
    }
    // The last case names Msh_A before it fails, so a parse that breaks off midway must not leave
    // a lock behind either.
    ExpectUnlocked();
}

TEST_F(TitlesetDescTest, LoadErrorNamesTheFile)
{
    std::filesystem::create_directories(m_Data / "Titleset3");
    // Written under the test's data folder, while Load gets only the path relative to it. The
    // obstacle has no Material, which is accepted; a missing Mesh is not, as the second version of
    // the file shows.
    common::SaveUnicodeFile((m_Data / "Titleset3" / "Titleset.dat").wstring(),
                            GROUND + EFFECTS + LIGHTS + L"Obstacles { 'R' { Angle = 0 Mesh = \"Msh_A\" } }");
    TITLESET_DESC desc;
    desc.Load(L"Titleset3\\Titleset.dat", 4, 4);
    EXPECT_EQ(desc.GetObstacleCharacters(), L"R");

    common::SaveUnicodeFile((m_Data / "Titleset3" / "Titleset.dat").wstring(),
                            GROUND + EFFECTS + LIGHTS + L"Obstacles { 'R' { Angle = 0 } }");
    // The messages come innermost first: the cause, then the line naming the file, with the path
    // just as it was passed to Load.
    EXPECT_EQ(gametest::ErrorMessages([&] { TITLESET_DESC().Load(L"Titleset3\\Titleset.dat", 4, 4); }),
              (std::vector<std::wstring>{L"No meshes defined for obstacle.",
                                         L"Error loading titleset description from file: Titleset3\\Titleset.dat"}));
}

} // namespace
