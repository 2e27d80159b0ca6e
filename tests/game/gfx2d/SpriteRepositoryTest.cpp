// The sprite definition file against its grammar: every key with its
// defaults, each error at the token it names, and the repository's own rules.
#include <memory>
#include <string>
#include <vector>

#include "Common/TokenizerError.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/res/D3dTexture.hpp"
#include "tests/game/res/ResTestSupport.hpp"

namespace {

using gfx2d::ComplexFrame;
using gfx2d::FRAME_NONE;
using gfx2d::Sprite;
using gfx2d::SpriteRepository;
using restest::ErrorLines;

// Runs definition text through LoadFromString and reads the sprites back through the same
// repository, so each test covers parsing, texture lookup by name and storage together. The
// textures "tex" and "other" are the names a definition can use here. Tests that parse several
// texts replace m_Repository between them, because a sprite name is accepted once per repository.
class SpriteRepositoryTest : public ::testing::Test, protected restest::ManagerState {
protected:
    void SetUp() override
    {
        // The manager has to run before the textures are constructed, since their constructors
        // register with it.
        StartManager();
        // Registered with the manager, which owns them; nothing here loads them.
        new res::D3dTexture(L"tex", L"", L"tex.tga", true, 0, D3DFMT_UNKNOWN);
        new res::D3dTexture(L"other", L"", L"other.tga", true, 0, D3DFMT_UNKNOWN);
    }
    void TearDown() override
    {
        // The sprites refer to textures that the manager owns, so they are dropped while it still
        // runs. Left to the member's destructor they would go after StopManager, as gtest destroys
        // the fixture after TearDown.
        m_Repository = std::make_unique<SpriteRepository>();
        StopManager();
    }

    // Wraps the body in a sprite that is always called "s" and uses "tex". A second call on the
    // same repository would throw for the duplicate name, so a caller that loops must replace
    // m_Repository first. The reference is good only as long as that repository holds the sprite.
    const Sprite& Load(const std::wstring& body)
    {
        m_Repository->LoadFromString(L"\"s\" { texture \"tex\" " + body + L" }");
        return *m_Repository->MustGetSprite(L"s");
    }

    std::unique_ptr<SpriteRepository> m_Repository = std::make_unique<SpriteRepository>();
};


TEST_F(SpriteRepositoryTest, EveryKeyOfTheFileIsRead)
{
    // The seven matrix numbers are columns, cell width, cell height, spacing x and y, then offset
    // x and y. They all differ within "cells", so two swapped fields would show. The leading
    // comment line must be skipped by the tokenizer.
    m_Repository->LoadFromString(L"// two sprites\n"
                                L"\"cells\" { texture \"tex\" matrix { 4 32 16 2 3 8 9 } }\n"
                                L"\"plain\" { texture \"other\" matrix { 5 10 12 } }\n");
    const Sprite& cells = *m_Repository->MustGetSprite(L"cells");
    EXPECT_EQ(cells.GetTexture(), res::g_ResManager->GetResource(L"tex"));
    EXPECT_TRUE(cells.IsMatrixMode());
    EXPECT_EQ(cells.GetColumns(), 4u);
    EXPECT_EQ(cells.GetCellWidth(), 32u);
    EXPECT_EQ(cells.GetCellHeight(), 16u);
    EXPECT_EQ(cells.GetSpacingX(), 2u);
    EXPECT_EQ(cells.GetSpacingY(), 3u);
    EXPECT_EQ(cells.GetOffsetX(), 8u);
    EXPECT_EQ(cells.GetOffsetY(), 9u);
    const Sprite& plain = *m_Repository->MustGetSprite(L"plain");
    EXPECT_EQ(plain.GetTexture(), res::g_ResManager->GetResource(L"other"));
    EXPECT_EQ(plain.GetColumns(), 5u);
    EXPECT_EQ(plain.GetSpacingX() + plain.GetSpacingY() + plain.GetOffsetX() + plain.GetOffsetY(), 0u)
        << "the optional pairs default to 0";

    // The comma expression loads first and then yields the sprite for the reference. It is a
    // second load into the same repository, which adds to what is there. Entry 3 gives a width and
    // height, stored as right 10 + 5 = 15 and bottom 20 + 6 = 26. Entry 1 shows that negative and
    // hexadecimal numbers are read, and that a bottom of 8 above a top of 16 is accepted.
    const Sprite& listed =
        (m_Repository->LoadFromString(L"\"listed\" { texture \"tex\" rects {"
                                     L" 3 { left = 10 top = 20 width = 5 height = 6 }"
                                     L" 1 { left = -4 top = 0x10 right = 7 bottom = 8 }"
                                     L" 65535 { left = 0 top = 0 right = 1 bottom = 1 } } }"),
         *m_Repository->MustGetSprite(L"listed"));
    EXPECT_FALSE(listed.IsMatrixMode());
    // The list grows to the highest index plus one, whatever order the entries come in. The check
    // is fatal because the lines below index into the list.
    ASSERT_EQ(listed.GetRects().size(), 65536u) << "the highest index a file may give";
    const auto same = [](const gfx2d::SPRITE_RECT& r, std::vector<int> v) {
        return std::vector<int>{r.left, r.top, r.right, r.bottom} == v;
    };
    EXPECT_TRUE(same(listed.GetRects()[3], {10, 20, 15, 26}));
    EXPECT_TRUE(same(listed.GetRects()[1], {-4, 16, 7, 8}));
    EXPECT_TRUE(same(listed.GetRects()[0], {0, 0, 0, 0})) << "entries skipped by the numbering stay zero";
    EXPECT_TRUE(same(listed.GetRects()[2], {0, 0, 0, 0}));
}

// The last "matrix" or "rects" block decides the mode, and a sprite with neither is in matrix
// mode. A "complex" block leaves the mode alone: after "rects" it stays false, and after "matrix"
// it stays true.
TEST_F(SpriteRepositoryTest, ALaterLayoutBlockSwitchesTheMode)
{
    struct CASE {
        const wchar_t* body;
        bool matrixMode;
    };
    const CASE cases[] = {
        {L"", true},
        {L"matrix { 2 8 8 } rects { 0 { left = 0 top = 0 right = 1 bottom = 1 } }", false},
        {L"rects { } matrix { 2 8 8 }", true},
        {L"rects { } complex { }", false},
        {L"complex { } matrix { 1 1 1 } complex { }", true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.body)));
        EXPECT_EQ(Load(c.body).IsMatrixMode(), c.matrixMode);
        // Load uses the name "s" each time, so the next case needs an empty repository.
        m_Repository = std::make_unique<SpriteRepository>();
    }
}

TEST_F(SpriteRepositoryTest, ComplexFramesReadEveryAnchorSizeAndModifier)
{
    // A center or border takes a frame, two sizes and then modifiers; a corner takes a frame and
    // modifiers without sizes. A size followed by % is stored as a negative fraction, so 10%
    // becomes -0.1 and "25 %", with the space, becomes -0.25. A plain -1 is kept as written.
    const Sprite& s = Load(L"complex {"
                           L" 2 { center = 7 64 32 CW H"
                           L"     left = 1 10% 0 V right = 2 8 4.5 top = 3 -1 12 UD bottom = 4 0.5 25 %"
                           L"     left_top = 5 CCW right_top = 6 left_bottom = 8 H H right_bottom = 9 }"
                           L" 0 { center = 1 0 0 } }");
    ASSERT_EQ(s.GetComplexFrames().size(), 3u);
    const ComplexFrame& f = s.GetComplexFrames()[2];
    EXPECT_EQ(f.CenterFrame, 7u);
    // CW is 0x01 and H is 0x10. The other bits used below are CCW 0x02, UD 0x04 and V 0x20.
    EXPECT_EQ(f.CenterFlags, 0x11u);
    EXPECT_EQ(f.CenterSizeX, 64.0f);
    EXPECT_EQ(f.CenterSizeY, 32.0f);
    // Borders are stored in the order left, right, top, bottom, and corners as left top, right
    // top, left bottom, right bottom. The frame numbers in the text rise in that order, so a
    // misplaced anchor shows.
    const std::uint32_t borderFrames[4] = {1, 2, 3, 4}, borderFlags[4] = {0x20, 0, 0x04, 0};
    const float sizeX[4] = {-0.1f, 8.0f, -1.0f, 0.5f}, sizeY[4] = {0.0f, 4.5f, 12.0f, -0.25f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.BorderFrames[i], borderFrames[i]);
        EXPECT_EQ(f.BorderFlags[i], borderFlags[i]);
        EXPECT_FLOAT_EQ(f.BorderSizeX[i], sizeX[i]);
        EXPECT_FLOAT_EQ(f.BorderSizeY[i], sizeY[i]);
    }
    const std::uint32_t cornerFrames[4] = {5, 6, 8, 9}, cornerFlags[4] = {0x02, 0, 0x10, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.CornerFrames[i], cornerFrames[i]) << i;
        EXPECT_EQ(f.CornerFlags[i], cornerFlags[i]) << i;
    }

    const ComplexFrame& only = s.GetComplexFrames()[0];
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(only.BorderFrames[i], FRAME_NONE) << "an anchor not given is unset";
        EXPECT_EQ(only.CornerFrames[i], FRAME_NONE);
        EXPECT_EQ(only.BorderFlags[i] | only.CornerFlags[i], 0u);
        EXPECT_EQ(only.BorderSizeX[i], 0.0f);
        EXPECT_EQ(only.BorderSizeY[i], 0.0f);
    }
    // A skipped entry differs from one that is given without borders: its border frames are 0, a
    // real frame number, and not FRAME_NONE.
    const ComplexFrame& skipped = s.GetComplexFrames()[1];
    EXPECT_EQ(skipped.CenterFrame, 0u) << "an entry skipped by the numbering stays zero";
    EXPECT_EQ(skipped.BorderFrames[0], 0u);
}

// Repeating a modifier tells a bitwise or from an addition. For the left border H, CW, H and V
// join to 0x31 where a sum would give 0x41, and for the corner UD, UD and CW give 0x05 instead of
// 0x09. Frame and sizes are simply replaced by the second anchor.
TEST_F(SpriteRepositoryTest, AnAnchorGivenTwiceTakesTheLaterValuesAndJoinsItsFlags)
{
    const ComplexFrame& f = Load(L"complex { 0 { center = 0 0 0 H H"
                                 L" left = 1 5 6 H CW left = 2 7 8 H V"
                                 L" left_top = 3 UD left_top = 4 UD CW } }")
                                .GetComplexFrames()[0];
    EXPECT_EQ(f.CenterFlags, 0x10u);
    EXPECT_EQ(f.BorderFrames[gfx2d::BORDER_LEFT], 2u);
    EXPECT_EQ(f.BorderSizeX[gfx2d::BORDER_LEFT], 7.0f);
    EXPECT_EQ(f.BorderSizeY[gfx2d::BORDER_LEFT], 8.0f);
    EXPECT_EQ(f.BorderFlags[gfx2d::BORDER_LEFT], 0x31u) << "H once, CW and V: bits, not a sum";
    EXPECT_EQ(f.CornerFrames[gfx2d::CORNER_LEFT_TOP], 4u);
    EXPECT_EQ(f.CornerFlags[gfx2d::CORNER_LEFT_TOP], 0x05u);
}

TEST_F(SpriteRepositoryTest, SyntaxErrorsNameTheOffendingToken)
{
    // Rows and columns count from 1 and point at the first character of the offending token. When
    // the text ends too early, the position is that of its last character, as in the final two
    // cases.
    struct CASE {
        const wchar_t* text;
        std::uint32_t row, column;
        const wchar_t* message;
    };
    // Several cases pin rules that are easy to lose. Spacing and offset are optional, but only as
    // whole pairs: after "4 32 32 2" the closing brace at column 40 is read as the missing second
    // number. In a rectangle, width must be followed by height and right by bottom. The center
    // must come first in a complex frame. An index above 65535 is refused at the index itself,
    // before its entry is read.
    const CASE cases[] = {
        {L"s { texture \"tex\" }", 1, 1, L"Expected: String"},
        {L"\"s\" texture", 1, 5, L"Expected symbol: {"},
        {L"\"s\" {\n  matrix { 1 2 3 } }", 2, 3, L"Expected identifier: texture"},
        {L"\"s\" { texture tex }", 1, 15, L"Expected: String"},
        {L"\"s\" { texture \"tex\"\n frames { } }", 2, 2, L"Expected \"matrix\" or \"rects\" or \"complex\"."},
        {L"\"s\" { texture \"tex\" 12 }", 1, 21, L"Expected: Identifier"},
        {L"\"s\" { texture \"tex\" matrix { 4 32 32 2 } }", 1, 40, L"Cannot convert tstring to unsigned integer number."},
        {L"\"s\" { texture \"tex\" matrix { 4 32 32 2 2 8 } }", 1, 44, L"Cannot convert tstring to unsigned integer number."},
        {L"\"s\" { texture \"tex\" matrix ( 4 32 32 ) }", 1, 28, L"Expected symbol: {"},
        {L"\"s\" { texture \"tex\" matrix { 4 32 32 2 2 8 8 9 } }", 1, 46, L"Expected symbol: }"},
        {L"\"s\" { texture \"tex\" matrix { -4 32 32 } }", 1, 30, L"Cannot convert tstring to unsigned integer number."},
        {L"\"s\" { texture \"tex\" rects { 0 { left 1 } } }", 1, 38, L"Expected symbol: ="},
        {L"\"s\" { texture \"tex\" rects { 0 { top = 1 } } }", 1, 33, L"Expected identifier: left"},
        {L"\"s\" { texture \"tex\" rects { 0 { left = 1 top = 2 width = 3 bottom = 4 } } }", 1, 60,
         L"Expected identifier: height"},
        {L"\"s\" { texture \"tex\" rects { 0 { left = 1 top = 2 right = 3 height = 4 } } }", 1, 60,
         L"Expected identifier: bottom"},
        {L"\"s\" { texture \"tex\" rects { 0 { left = x top = 2 right = 3 bottom = 4 } } }", 1, 40,
         L"Cannot convert tstring to signed integer number."},
        {L"\"s\" { texture \"tex\" complex { 0 { left = 1 2 3 } } }", 1, 35, L"Expected identifier: center"},
        {L"\"s\" { texture \"tex\" complex { 0 { center = 1 2 3 middle = 1 } } }", 1, 50, L"Unknown error"},
        {L"\"s\" { texture \"tex\" complex { 0 { center = 1 2 3 7 } } }", 1, 50, L"Expected: Identifier"},
        {L"\"s\" { texture \"tex\" complex { 0 { center = 1 two 3 } } }", 1, 46, L"Expected: Integer number or Float number"},
        {L"\"s\" { texture \"tex\" complex { 0 { center = 1 2 3 left_top 4 } } }", 1, 59, L"Expected symbol: ="},
        {L"\"s\" { texture \"tex\" rects { 65536 { left = 0 top = 0 right = 1 bottom = 1 } } }", 1, 29,
         L"Index too large (at most 65535)."},
        {L"\"s\" { texture \"tex\" complex { 4000000000 { center = 0 0 0 } } }", 1, 31,
         L"Index too large (at most 65535)."},
        {L"\"s\" { texture \"tex\"", 1, 19, L"Expected symbol: }"},
        {L"\"s\" { texture \"tex\" rects { 0 { left = 1 top = 2 right = 3 bottom = 4 }", 1, 71,
         L"Cannot convert tstring to unsigned integer number."},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // A new repository for each text keeps a sprite left by an earlier one from causing a
        // duplicate name error in place of the expected one.
        m_Repository = std::make_unique<SpriteRepository>();
        try {
            m_Repository->LoadFromString(c.text);
            ADD_FAILURE() << "no error";
        } catch (const common::TokenizerError& e) {
            EXPECT_EQ(e.GetRow(), c.row);
            EXPECT_EQ(e.GetColumn(), c.column);
            const std::vector<std::wstring> lines = gametest::MessagesOf(e);
            // The tokenizer's own message comes first, and the loader adds its line after it.
            ASSERT_EQ(lines.size(), 2u);
            const std::wstring& first = lines[0];
            // The first line starts with a position that ends in ") ", which is cut off here since
            // row and column are checked above. Without that prefix, find gives npos, and npos + 2
            // wraps to 1, so the comparison fails instead of substr throwing.
            EXPECT_EQ(first.substr(first.find(L") ") + 2), c.message);
            EXPECT_EQ(lines[1], L"Cannot load sprires from string.");
        }
    }
}

TEST_F(SpriteRepositoryTest, AnUnknownTextureFailsInTheSpriteConstructor)
{
    const std::vector<std::wstring> lines =
        ErrorLines([&] { m_Repository->LoadFromString(L"\"s\" { texture \"missing\" }"); });
    // Messages run from the innermost cause outwards. The number of lines the lookup itself adds
    // is left open, so the last two are addressed from the end.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find(L"missing"), std::wstring::npos);
    EXPECT_EQ(lines[lines.size() - 2], L"gfx2d::Sprite::Sprite");
    EXPECT_EQ(lines.back(), L"Cannot load sprires from string.");
    EXPECT_EQ(m_Repository->GetCount(), 0u);
}

TEST_F(SpriteRepositoryTest, LoadingStopsAtTheFirstErrorAndKeepsTheSpritesBeforeIt)
{
    // The second "a" is well formed and fails only on its name. It has no matrix, so the column
    // count of 2 below proves that the first definition was not replaced, and the absent "b"
    // proves that reading stopped.
    const std::vector<std::wstring> lines = ErrorLines([&] {
        m_Repository->LoadFromString(L"\"a\" { texture \"tex\" matrix { 2 4 4 } }"
                                    L"\"a\" { texture \"other\" }"
                                    L"\"b\" { texture \"tex\" }");
    });
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"Cannot add sprite named: a", L"Cannot load sprires from string."}));
    EXPECT_EQ(m_Repository->GetCount(), 1u);
    EXPECT_EQ(m_Repository->MustGetSprite(L"a")->GetColumns(), 2u) << "the first one stays";
    EXPECT_EQ(m_Repository->GetSprite(L"b"), nullptr);
}

TEST_F(SpriteRepositoryTest, SpritesAreAddedFoundAndRemovedByName)
{
    // The cast holds because SetUp registered "tex" as a D3dTexture.
    auto* texture = static_cast<res::D3dTexture*>(res::g_ResManager->GetResource(L"tex"));
    auto* menu = new Sprite(texture);
    m_Repository->AddSprite(L"Menu", menu);
    EXPECT_EQ(m_Repository->GetSprite(L"Menu"), menu);
    EXPECT_EQ(m_Repository->GetSprite(L"menu"), nullptr) << "names match exactly";
    EXPECT_EQ(ErrorLines([&] { m_Repository->MustGetSprite(L"menu"); }),
              std::vector<std::wstring>{L"gfx2d::SpriteRepository::MustGetSprite: Cannot find sprite named: menu"});
    EXPECT_EQ(ErrorLines([&] { m_Repository->AddSprite(L"Menu", new Sprite(texture)); }),
              std::vector<std::wstring>{L"Cannot add sprite named: Menu"});
    EXPECT_EQ(m_Repository->GetSprite(L"Menu"), menu);

    // Removal goes by the sprite's address, not its name. One that was never added gives false,
    // and so does a second call for one already removed.
    Sprite stranger(texture);
    EXPECT_FALSE(m_Repository->RemoveSprite(&stranger));
    EXPECT_TRUE(m_Repository->RemoveSprite(menu));
    EXPECT_EQ(m_Repository->GetSprite(L"Menu"), nullptr);
    EXPECT_FALSE(m_Repository->RemoveSprite(menu));
}

} // namespace
