// The sea floor description block: every key, the optional entries' defaults,
// the mesh debris list and each failure at its token.
#include <string>

#include <gtest/gtest.h>

#include "game/engine/GROUND_DESC.hpp"
#include "tests/game/engine/DescTestSupport.hpp"

namespace {

// Feeds sea floor blocks to GROUND_DESC::Parse and checks the fields or the error position. The
// grammar is an ordered one: optional colour and textures, then this run of required entries, then
// a repeatable debris list. REQUIRED holds that middle run in its order, and the tests build their
// texts around it. The columns expected in the failure table are counted from its exact length of
// 190 characters, so changing a value or a space here means working them out again.
const std::wstring REQUIRED = L"DebrisCount = 2 DebrisMinSize = 0.25 DebrisMaxSize = 0.5 InnerTexScale = 0.125 "
                              L"OuterTexScale = 3 MinY = -1.5 MaxY = 2 OctaveCount = 4 OctavePersistence = 0.5 "
                              L"RaiseObstaclesOnHeightmap = true";

GROUND_DESC Parse(const std::wstring& text)
{
    GROUND_DESC desc;
    enginetest::ParseBlock(text, [&](common::Tokenizer& t) { desc.Parse(t); });
    return desc;
}

TEST(GroundDescTest, EveryKey)
{
    const GROUND_DESC desc = Parse(L"{ BackgroundColor = 0x80112233 Texture = \"Sand\" DebrisTexture = \"Shells\" " +
                                   REQUIRED + L" MeshDebrisCount = 0.5 MeshDebrisCount = 2 }");
    EXPECT_EQ(desc.BackgroundColor, 0x80112233u);
    EXPECT_EQ(desc.Texture, L"Sand");
    EXPECT_EQ(desc.DebrisTexture, L"Shells");
    EXPECT_EQ(desc.DebrisCount, 2.0f);
    EXPECT_EQ(desc.DebrisMinSize, 0.25f);
    EXPECT_EQ(desc.DebrisMaxSize, 0.5f);
    EXPECT_EQ(desc.InnerTexScale, 0.125f);
    EXPECT_EQ(desc.OuterTexScale, 3.0f);
    EXPECT_EQ(desc.MinY, -1.5f);
    EXPECT_EQ(desc.MaxY, 2.0f);
    EXPECT_EQ(desc.OctaveCount, 4u);
    EXPECT_EQ(desc.OctavePersistence, 0.5f);
    EXPECT_TRUE(desc.RaiseObstaclesOnHeightmap);
    // A repeated MeshDebrisCount appends to the list in text order, unlike the fog and material
    // keys, where a repeat replaces the value.
    EXPECT_EQ(desc.MeshDebrisCounts, (std::vector<float>{0.5f, 2.0f}));
    // The level loader sets the size.
    EXPECT_EQ(desc.Width, 0u);
    // Width and Depth have no entry in the block and keep the 0 of a new GROUND_DESC.
    EXPECT_EQ(desc.Depth, 0u);
}

TEST(GroundDescTest, TheOptionalEntriesMayBeLeftOut)
{
    const GROUND_DESC desc = Parse(L"{ " + REQUIRED + L" }");
    // The default background is opaque black.
    EXPECT_EQ(desc.BackgroundColor, 0xFF000000u);
    EXPECT_TRUE(desc.Texture.empty());
    EXPECT_TRUE(desc.DebrisTexture.empty());
    EXPECT_TRUE(desc.MeshDebrisCounts.empty());
    // The second texture may stand without the first; the optional entries are skipped one by one,
    // not as a group.
    EXPECT_EQ(Parse(L"{ DebrisTexture = \"Shells\" " + REQUIRED + L" }").DebrisTexture, L"Shells");
}

TEST(GroundDescTest, EachFailureAtItsToken)
{
    // Order matters as much as presence. After Texture the parser no longer takes BackgroundColor
    // and asks for DebrisCount, at column 20. For the long texts the column follows from REQUIRED:
    // it fills columns 3 to 192, its final word "true" starts at 189, and the value after "
    // MeshDebrisCount = " starts at 212. The unclosed block also reports 212, because its
    // one-digit value is the last character. The values -1 and 17 lie just outside the allowed 0
    // to 16.
    const struct {
        std::wstring Text;
        std::uint32_t Row, Column;
        const wchar_t* Message;
    } cases[] = {
        {L"DebrisCount = 1 }", 1, 1, L"Expected symbol: {"},
        {L"{ Texture = \"Sand\" BackgroundColor = 0 }", 1, 20, L"Expected identifier: DebrisCount"},
        {L"{ BackgroundColor = 1.5 }", 1, 21, L"Expected: Integer number"},
        {L"{ Texture = Sand }", 1, 13, L"Expected: String"},
        {L"{ DebrisCount 1 }", 1, 15, L"Expected symbol: ="},
        {L"{ DebrisCount = -1 }", 1, 17, L"DebrisCount must not be negative."},
        {L"{ DebrisCount = 1 DebrisMinSize = x }", 1, 35, L"Expected: Integer number or Float number"},
        {L"{ DebrisCount = 1\n  DebrisMaxSize = 1 }", 2, 3, L"Expected identifier: DebrisMinSize"},
        {L"{ DebrisCount = 2 DebrisMinSize = 0.25 DebrisMaxSize = 0.5 InnerTexScale = 0.125 OuterTexScale = 3 "
         L"MinY = -1.5 MaxY = 2 OctavePersistence = 0.5 }",
         1, 121, L"Expected identifier: OctaveCount"},
        {L"{ DebrisCount = 2 DebrisMinSize = 0.25 DebrisMaxSize = 0.5 InnerTexScale = 0.125 OuterTexScale = 3 "
         L"MinY = -1.5 MaxY = 2 OctaveCount = 4.5 }",
         1, 135, L"Expected: Integer number"},
        {L"{ " + REQUIRED.substr(0, REQUIRED.size() - 4) + L"maybe }", 1, 189, L"String conversion error: maybe"},
        {L"{ " + REQUIRED + L" MeshDebrisCount = 1", 1, 212, L"Expected symbol: }"},
        {L"{ " + REQUIRED + L" MeshDebrisCount = -1 }", 1, 212, L"MeshDebrisCount must be from 0 to 16."},
        {L"{ " + REQUIRED + L" MeshDebrisCount = 17 }", 1, 212, L"MeshDebrisCount must be from 0 to 16."},
    };
    for (const auto& c : cases) {
        const enginetest::PARSE_FAILURE failure =
            enginetest::ParseFailure(c.Text, [](common::Tokenizer& t) { GROUND_DESC().Parse(t); });
        // The text is narrowed character by character for the failure output, which loses nothing
        // since the texts are plain ASCII.
        EXPECT_EQ(failure.Message, c.Message) << std::string(c.Text.begin(), c.Text.end());
        EXPECT_EQ(failure.Row, c.Row) << std::string(c.Text.begin(), c.Text.end());
        EXPECT_EQ(failure.Column, c.Column) << std::string(c.Text.begin(), c.Text.end());
    }
}

} // namespace
