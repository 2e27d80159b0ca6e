// The two particle description blocks and their collections: every key and
// default, the one-value forms of the state particle ranges, each failure at
// its token, and the collections' log lines and the name an error is found in.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Log.hpp"
#include "game/engine/PARTICLE_DESC.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/STATE_PARTICLE_DESC.hpp"
#include "game/engine/StateParticleDescCollection.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tests/game/LogRecorder.hpp"
#include "tests/game/engine/DescTestSupport.hpp"

namespace {

using common::COLORF;
using common::VEC3;

// The four fixed entries of a particle block, on the first line.
const std::wstring PARTICLE_HEAD = L"{ TextureName = \"Bubble\" BlendMode = normal Count = 4 Period = 2\n";

// Each call fills a new description, so whatever the text doesn't mention shows its default.
PARTICLE_DESC ParseParticle(const std::wstring& text)
{
    PARTICLE_DESC desc;
    enginetest::ParseBlock(text, [&](common::Tokenizer& t) { desc.Parse(t); });
    return desc;
}

STATE_PARTICLE_DESC ParseState(const std::wstring& text)
{
    STATE_PARTICLE_DESC desc;
    enginetest::ParseBlock(text, [&](common::Tokenizer& t) { desc.Parse(t); });
    return desc;
}

// Row and Column count from 1 and give the first character of the token at fault. Where a text
// contains a line break, the columns start again on the new row.
struct FAILURE_CASE {
    std::wstring Text;
    std::uint32_t Row, Column;
    std::wstring Message;
};

// A template because the two description types are used alike only through their Parse method.
// Each failure prints the text of its case, since all cases report from the same lines.
template <class Desc> void ExpectFailures(const std::vector<FAILURE_CASE>& cases)
{
    for (const FAILURE_CASE& c : cases) {
        // The description is made inside the callback, so entries read before one failure can't
        // reach the next case.
        const enginetest::PARSE_FAILURE failure = enginetest::ParseFailure(c.Text, [](common::Tokenizer& t) {
            Desc desc;
            desc.Parse(t);
        });
        EXPECT_EQ(failure.Message, c.Message) << c.Text;
        EXPECT_EQ(failure.Row, c.Row) << c.Text;
        EXPECT_EQ(failure.Column, c.Column) << c.Text;
    }
}

TEST(ParticleDescTest, TheFixedEntriesAloneLeaveEveryTermZero)
{
    // The defaults differ from the values parsed below, so the parse can't pass by leaving a field
    // alone.
    const PARTICLE_DESC reset;
    EXPECT_TRUE(reset.TextureName.empty());
    EXPECT_EQ(reset.BlendMode, BLEND_ADD);
    EXPECT_EQ(reset.Count, 1u);
    EXPECT_EQ(reset.Period, 1.0f);

    // Parsing starts from the defaults: nothing of the block read before is left.
    PARTICLE_DESC desc = ParseParticle(PARTICLE_HEAD + L"Pos_A_Const = 1, 2, 3 Size_C_Const = 4 }");
    // Counts may be written in hexadecimal, 0x10 being 16. Blend mode names are accepted with a
    // capital or without, as "Sub" here and "add" elsewhere, although keys must match in case.
    enginetest::ParseBlock(L"{ TextureName = \"Bubble\" BlendMode = Sub Count = 0x10 Period = 0.5 }",
                           [&](common::Tokenizer& t) { desc.Parse(t); });
    EXPECT_EQ(desc.TextureName, L"Bubble");
    EXPECT_EQ(desc.BlendMode, BLEND_SUB);
    EXPECT_EQ(desc.Count, 16u);
    EXPECT_EQ(desc.Period, 0.5f);
    EXPECT_EQ(desc.PosAConst, (VEC3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(desc.SizeCConst, 0.0f);
    // The limit is inclusive: 2048 passes here, and 2049 is among the failures below.
    EXPECT_EQ(ParseParticle(L"{ TextureName = \"\" BlendMode = none Count = 2048 Period = 7 }").Count, 2048u)
        << "the capacity of the particle buffer";
}

TEST(ParticleDescTest, EveryTermIsReadInAnyOrderAndTheLastWins)
{
    // The three components differ, so a swapped or repeated one is noticed.
    const VEC3 vector{1.0f, -2.5f, 3.0f};
    // Written alpha, red, green, blue.
    const std::wstring colorText = L"0.25, 0.5, 0.75, -1";
    // The first number in the text, 0.25, ends up as the last member, alpha. The -1 stays as it
    // is, so colour terms aren't clamped to the range from 0 to 1.
    const COLORF color{0.5f, 0.75f, -1.0f, 0.25f};
    // Pairing each key with a pointer to its member lets one loop check them all. A key stored in
    // a neighbouring field would leave the named field at zero and fail.
    const std::pair<const wchar_t*, VEC3 PARTICLE_DESC::*> vectors[] = {
        {L"Pos_A_Number", &PARTICLE_DESC::PosANumber}, {L"Pos_B_Number", &PARTICLE_DESC::PosBNumber},
        {L"Pos_C_Number", &PARTICLE_DESC::PosCNumber}, {L"Pos_A_Random", &PARTICLE_DESC::PosARandom},
        {L"Pos_B_Random", &PARTICLE_DESC::PosBRandom}, {L"Pos_C_Random", &PARTICLE_DESC::PosCRandom},
        {L"Pos_A_Const", &PARTICLE_DESC::PosAConst},   {L"Pos_B_Const", &PARTICLE_DESC::PosBConst},
        {L"Pos_C_Const", &PARTICLE_DESC::PosCConst},
    };
    const std::pair<const wchar_t*, COLORF PARTICLE_DESC::*> colors[] = {
        {L"Color_A_Number", &PARTICLE_DESC::ColorANumber}, {L"Color_B_Number", &PARTICLE_DESC::ColorBNumber},
        {L"Color_C_Number", &PARTICLE_DESC::ColorCNumber}, {L"Color_A_Random", &PARTICLE_DESC::ColorARandom},
        {L"Color_B_Random", &PARTICLE_DESC::ColorBRandom}, {L"Color_C_Random", &PARTICLE_DESC::ColorCRandom},
        {L"Color_A_Const", &PARTICLE_DESC::ColorAConst},   {L"Color_B_Const", &PARTICLE_DESC::ColorBConst},
        {L"Color_C_Const", &PARTICLE_DESC::ColorCConst},
    };
    // Size has only B and C terms. Size_A_Const is an invalid key, as the failure cases show.
    const std::pair<const wchar_t*, float PARTICLE_DESC::*> numbers[] = {
        {L"Size_B_Number", &PARTICLE_DESC::SizeBNumber}, {L"Size_C_Number", &PARTICLE_DESC::SizeCNumber},
        {L"Size_B_Random", &PARTICLE_DESC::SizeBRandom}, {L"Size_C_Random", &PARTICLE_DESC::SizeCRandom},
        {L"Size_B_Const", &PARTICLE_DESC::SizeBConst},   {L"Size_C_Const", &PARTICLE_DESC::SizeCConst},
        {L"Phase_Number", &PARTICLE_DESC::PhaseNumber},  {L"Phase_Random", &PARTICLE_DESC::PhaseRandom},
        {L"Phase_Const", &PARTICLE_DESC::PhaseConst},
    };
    for (const auto& [key, field] : vectors) {
        // The key is written twice with Phase_Const in between. The nines must be replaced by the
        // second value, while the other term must survive the repetition.
        const PARTICLE_DESC desc =
            ParseParticle(PARTICLE_HEAD + key + L" = 9, 9, 9 Phase_Const = 1 " + key + L" = 1, -2.5, 3 }");
        EXPECT_EQ(desc.*field, vector) << key;
        EXPECT_EQ(desc.PhaseConst, 1.0f) << key;
    }
    for (const auto& [key, field] : colors)
        EXPECT_EQ(ParseParticle(PARTICLE_HEAD + key + L" = 1, 1, 1, 1 " + key + L" = " + colorText + L" }").*field,
                  color)
            << key;
    // -0.125 is exact in binary, so the comparison needs no tolerance, and it shows that these
    // terms may be negative.
    for (const auto& [key, field] : numbers)
        EXPECT_EQ(ParseParticle(PARTICLE_HEAD + key + L" = 1 " + key + L" = -0.125 }").*field, -0.125f) << key;
}

TEST(ParticleDescTest, EachFailureAtItsToken)
{
    // The four fixed entries must come in order, so a missing one is reported at the token found
    // in its place. In the "mix" case TextureName starts at column 3, BlendMode at 21 and the bad
    // value at 33. The count 4294967295 still fits 32 bits and fails at the capacity, whereas
    // 4294967296 already fails in the conversion. -2e9 would fit a float, so the accepted range is
    // narrower than the type. When the text ends early, the position stays on the last token, such
    // as column 15 for the final 1.
    ExpectFailures<PARTICLE_DESC>({
        {L"TextureName = \"a\"", 1, 1, L"Expected symbol: {"},
        {L"{ BlendMode = add Count = 1 Period = 1 }", 1, 3, L"Expected identifier: TextureName"},
        {L"{ TextureName \"a\" }", 1, 15, L"Expected symbol: ="},
        {L"{ TextureName = a }", 1, 17, L"Expected: String"},
        {L"{ TextureName = \"a\" Count = 1 }", 1, 21, L"Expected identifier: BlendMode"},
        {L"{ TextureName = \"a\" BlendMode = mix }", 1, 33, L"Invalid blend mode."},
        {L"{ TextureName = \"a\" BlendMode = add Period = 1 }", 1, 37, L"Expected identifier: Count"},
        {L"{ TextureName = \"a\" BlendMode = add\nCount = 0 Period = 1 }", 2, 9,
         L"Particle count must be greater than zero."},
        {L"{ TextureName = \"a\" BlendMode = add\nCount = 2049 Period = 1 }", 2, 9,
         L"Particle count 2049 exceeds the 2048 vertices of Engine_ParticlesVB."},
        {L"{ TextureName = \"a\" BlendMode = add\nCount = 4294967295 Period = 1 }", 2, 9,
         L"Particle count 4294967295 exceeds the 2048 vertices of Engine_ParticlesVB."},
        {L"{ TextureName = \"a\" BlendMode = add\nCount = 4294967296 }", 2, 9,
         L"Cannot convert tstring to unsigned integer number."},
        {L"{ TextureName = \"a\" BlendMode = add\nCount = 2.0 }", 2, 9, L"Expected: Integer number"},
        {L"{ TextureName = \"a\" BlendMode = add\nCount = 1 }", 2, 11, L"Expected identifier: Period"},
        {L"{ TextureName = \"a\" BlendMode = add Count = 1 Period = 0 }", 1, 56, L"Particle period must be greater than zero."},
        {L"{ TextureName = \"a\" BlendMode = add Count = 1 Period = -0.5 }", 1, 56, L"Particle period must be greater than zero."},
        {L"{ TextureName = \"a\" BlendMode = add Count = 1 Period = 1e39 }", 1, 56, L"Number out of range."},
        {L"{ TextureName = \"a\" BlendMode = add Count = 1 Period = soon }", 1, 56, L"Expected: Integer number or Float number"},
        {PARTICLE_HEAD + L"Pos_A_Const = 1, 2 }", 2, 20, L"Expected symbol: ,"},
        {PARTICLE_HEAD + L"Pos_A_Const = 1 2 3 }", 2, 17, L"Expected symbol: ,"},
        {PARTICLE_HEAD + L"Color_B_Random = 1, 1, 1 }", 2, 26, L"Expected symbol: ,"},
        {PARTICLE_HEAD + L"Size_B_Const 1 }", 2, 14, L"Expected symbol: ="},
        {PARTICLE_HEAD + L"Size_B_Const = -2e9 }", 2, 16, L"Number out of range."},
        {PARTICLE_HEAD + L"Pos_C_Random = 1, 1e40, 1 }", 2, 19, L"Number out of range."},
        {PARTICLE_HEAD + L"Phase_Const = 1\n  Size_A_Const = 1 }", 3, 3, L"Invalid identifier: Size_A_Const"},
        {PARTICLE_HEAD + L"pos_a_const = 1, 1, 1 }", 2, 1, L"Invalid identifier: pos_a_const"},
        {PARTICLE_HEAD + L"\"Pos_A_Const\" = 1, 1, 1 }", 2, 1, L"Expected: Identifier"},
        {PARTICLE_HEAD + L"Phase_Const = 1", 2, 15, L"Expected: Identifier"},
    });
}

// The three fixed entries end with a line break, so whatever a test appends starts at row 2,
// column 1. The block is left open here.
const std::wstring STATE_HEAD = L"{ TextureName = \"Trail\" BlendMode = add MaxParticleCount = 64\n";
// The per-second rates come last in a block, so this piece also carries the closing brace.
const std::wstring STATE_RATES = L"VelPerSec = 0, -1, 0 ColorPerSec = -0.5, 0, 0, 0 SizePerSec = 0.25 }";

TEST(StateParticleDescTest, EveryKeyInItsPlaceWithRangesOrOneValueForBoth)
{
    // Unlike the optional particle terms, these keys have a fixed order: velocity, colour, size,
    // lifetime, then the rates. Each minimum comes directly before its maximum.
    const STATE_PARTICLE_DESC ranges = ParseState(
        STATE_HEAD + L"StartVelMin = -1, 0, -2 StartVelMax = 1, 2, 3\n" +
        L"StartColorMin = 0.5, 0.1, 0.2, 0.3 StartColorMax = 1, 0.4, 0.5, 0.6\n" +
        L"StartSizeMin = 0.1 StartSizeMax = 0.3 LifeTimeMin = 1 LifeTimeMax = 2.5\n" + STATE_RATES);
    EXPECT_EQ(ranges.TextureName, L"Trail");
    EXPECT_EQ(ranges.BlendMode, BLEND_ADD);
    EXPECT_EQ(ranges.MaxParticleCount, 64u);
    EXPECT_EQ(ranges.StartVelMin, (VEC3{-1.0f, 0.0f, -2.0f}));
    EXPECT_EQ(ranges.StartVelMax, (VEC3{1.0f, 2.0f, 3.0f}));
    // Colours are written alpha first here too, so 0.5 moves from the front of the text to the
    // last member.
    EXPECT_EQ(ranges.StartColorMin, (COLORF{0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_EQ(ranges.StartColorMax, (COLORF{0.4f, 0.5f, 0.6f, 1.0f}));
    // 0.1 has no exact float value, so equality requires the parser to round the text to the same
    // float as the compiler does the literal.
    EXPECT_EQ(ranges.StartSizeMin, 0.1f);
    EXPECT_EQ(ranges.StartSizeMax, 0.3f);
    EXPECT_EQ(ranges.LifeTimeMin, 1.0f);
    EXPECT_EQ(ranges.LifeTimeMax, 2.5f);
    EXPECT_EQ(ranges.VelPerSec, (VEC3{0.0f, -1.0f, 0.0f}));
    EXPECT_EQ(ranges.ColorPerSec, (COLORF{0.0f, 0.0f, 0.0f, -0.5f}));
    EXPECT_EQ(ranges.SizePerSec, 0.25f);

    // The short key without Min or Max fills both ends of its range. The choice is made for each
    // quantity separately, so a block may mix the two forms.
    const STATE_PARTICLE_DESC single =
        ParseState(STATE_HEAD + L"StartVel = 1, 2, 3 StartColor = 1, 0.25, 0.5, 0.75 StartSize = 0.5 LifeTime = 4\n" +
                   STATE_RATES);
    EXPECT_EQ(single.StartVelMin, (VEC3{1.0f, 2.0f, 3.0f}));
    // Comparing with the minimum, whose value was checked just before, proves that both ends got
    // the same value.
    EXPECT_EQ(single.StartVelMax, single.StartVelMin);
    EXPECT_EQ(single.StartColorMin, (COLORF{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(single.StartColorMax, single.StartColorMin);
    EXPECT_EQ(single.StartSizeMin, 0.5f);
    EXPECT_EQ(single.StartSizeMax, 0.5f);
    EXPECT_EQ(single.LifeTimeMin, 4.0f);
    EXPECT_EQ(single.LifeTimeMax, 4.0f);
}

TEST(StateParticleDescTest, EachFailureAtItsToken)
{
    // A valid set of starting values that ends with a line break. Appended to the head, it puts
    // the rates under test at row 3, column 1.
    const std::wstring ranges = L"StartVel = 0, 0, 0 StartColor = 1, 1, 1, 1 StartSize = 1 LifeTime = 1\n";
    // If neither form of a key is found, the message names the Min form. Once the Min form is
    // used, only its Max can follow, and the short form is refused there. In the first such case
    // "StartVelMin = 0, 0, 0 " takes 22 characters, so the error is at column 23. A repeated
    // SizePerSec fails at column 61 because the closing brace is due, whereas a repeated particle
    // term simply replaces the earlier one.
    ExpectFailures<STATE_PARTICLE_DESC>({
        {L"TextureName = \"a\"", 1, 1, L"Expected symbol: {"},
        {L"{ BlendMode = add }", 1, 3, L"Expected identifier: TextureName"},
        {L"{ TextureName = 5 }", 1, 17, L"Expected: String"},
        {L"{ TextureName = \"a\" MaxParticleCount = 1 }", 1, 21, L"Expected identifier: BlendMode"},
        {L"{ TextureName = \"a\" BlendMode = Add\nStartVel = 0, 0, 0 }", 2, 1, L"Expected identifier: MaxParticleCount"},
        {L"{ TextureName = \"a\" BlendMode = add\nMaxParticleCount = 0 }", 2, 20,
         L"Maximum particle count must be greater than zero."},
        {L"{ TextureName = \"a\" BlendMode = add\nMaxParticleCount = 3000 }", 2, 20,
         L"Maximum particle count 3000 exceeds the 2048 vertices of Engine_ParticlesVB."},
        {L"{ TextureName = \"a\" BlendMode = add\nMaxParticleCount = 1.5 }", 2, 20, L"Expected: Integer number"},
        {STATE_HEAD + L"StartColor = 1, 1, 1, 1 }", 2, 1, L"Expected identifier: StartVelMin"},
        {STATE_HEAD + L"StartVelMin = 0, 0, 0 StartColor = 1, 1, 1, 1 }", 2, 23, L"Expected identifier: StartVelMax"},
        {STATE_HEAD + L"StartVelMin = 0, 0, 0 StartVel = 1, 1, 1 }", 2, 23, L"Expected identifier: StartVelMax"},
        {STATE_HEAD + L"StartVel = 0, 0 }", 2, 17, L"Expected symbol: ,"},
        {STATE_HEAD + L"StartVel = 0, 0, 0 StartColor = 1, 1, 1 }", 2, 41, L"Expected symbol: ,"},
        {STATE_HEAD + L"StartVel = 0, 0, 0 StartColorMin = 1, 1, 1, 1 StartSize = 1 }", 2, 47,
         L"Expected identifier: StartColorMax"},
        {STATE_HEAD + L"StartVel = 0, 0, 0 StartColor = 1, 1, 1, 1 LifeTime = 1 }", 2, 44,
         L"Expected identifier: StartSizeMin"},
        {STATE_HEAD + L"StartVel = 0, 0, 0 StartColor = 1, 1, 1, 1 StartSize = 1 LifeTimeMin = 1 }", 2, 74,
         L"Expected identifier: LifeTimeMax"},
        {STATE_HEAD + L"StartVel = 0, 0, 0 StartColor = 1, 1, 1, 1 StartSize = big }", 2, 56,
         L"Expected: Integer number or Float number"},
        {STATE_HEAD + L"StartVel = 0, 0, 0 StartColor = 1, 1, 1, 1 StartSize = 1 LifeTime = 1e30 }", 2, 69,
         L"Number out of range."},
        {STATE_HEAD + ranges + L"ColorPerSec = 0, 0, 0, 0 }", 3, 1, L"Expected identifier: VelPerSec"},
        {STATE_HEAD + ranges + L"VelPerSec = 0, 0, 0 SizePerSec = 1 }", 3, 21, L"Expected identifier: ColorPerSec"},
        {STATE_HEAD + ranges + L"VelPerSec = 0, 0, 0 ColorPerSec = 0, 0, 0, 0 }", 3, 46,
         L"Expected identifier: SizePerSec"},
        {STATE_HEAD + ranges + L"VelPerSec = 0, 0, 0 ColorPerSec = 0, 0, 0, 0 SizePerSec = 1 SizePerSec = 2 }", 3, 61,
         L"Expected symbol: }"},
    });
}

TEST(ParticleDescCollectionTest, LoadsNamedBlocksAndLogsTheLoad)
{
    // The recorder is created before either collection loads, so it receives the messages of both.
    gametest::LogRecorder log;
    ParticleDescCollection particles;
    particles.Load(L"\"Bubbles\" { TextureName = \"Bubble\" BlendMode = add Count = 8 Period = 3 Pos_C_Const = 0, 1, 0 }\n"
                   L"\"Sparks\" { TextureName = \"Spark\" BlendMode = normal Count = 2 Period = 1 }");
    // An assertion, because the following lines dereference the result and a missing entry has to
    // end the test here.
    ASSERT_NE(particles.Find(L"Bubbles"), nullptr);
    EXPECT_EQ(particles.Find(L"Bubbles")->Count, 8u);
    EXPECT_EQ(particles.Find(L"Bubbles")->PosCConst, (VEC3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(particles.MustGet(L"Sparks")->TextureName, L"Spark");
    // Names are case-sensitive, and Find answers an unknown one with null instead of an error.
    EXPECT_EQ(particles.Find(L"sparks"), nullptr);

    StateParticleDescCollection states;
    // The name in quotes stands in front of the block's opening brace, which STATE_HEAD supplies.
    states.Load(L"\"Trail\" " + STATE_HEAD + L"StartVel = 0, 0, 0 StartColor = 1, 1, 1, 1 StartSize = 1 LifeTime = 1 " +
                STATE_RATES);
    ASSERT_NE(states.Find(L"Trail"), nullptr);
    EXPECT_EQ(states.Find(L"Trail")->MaxParticleCount, 64u);

    // Exactly one message per Load, however many blocks it reads, and none from the lookups, not
    // even the one that found nothing. The count is asserted first because the entries are indexed
    // below.
    ASSERT_EQ(log.Messages.size(), 2u) << log.All();
    EXPECT_EQ(log.Messages[0].Level, common::LOG_LOADING);
    EXPECT_EQ(log.Messages[0].Text, L"Loading particle desc collection.");
    EXPECT_EQ(log.Messages[1].Level, common::LOG_LOADING);
    EXPECT_EQ(log.Messages[1].Text, L"Loading state particle desc collection.");
}

TEST(ParticleDescCollectionTest, AnErrorNamesTheDescriptionItIsFoundIn)
{
    ParticleDescCollection particles;
    // The error leaves Load and is caught by the helper, which returns its messages in order: the
    // cause from the tokenizer first, then the description being read.
    const std::vector<std::wstring> lines = gametest::ErrorMessages([&] {
        particles.Load(L"\"Good\" { TextureName = \"a\" BlendMode = add Count = 1 Period = 1 }\n"
                       L"\"Huge\" { TextureName = \"a\" BlendMode = add Count = 5000 Period = 1 }");
    });
    ASSERT_EQ(lines.size(), 2u);
    // The row and column are those of the number 5000, while char counts from the start of the
    // whole text. The first line takes 66 characters with its line break, and 66 + 52 = 118.
    EXPECT_EQ(lines[0],
              L"Tokenizer(row=2, col=52, char=118) Particle count 5000 exceeds the 2048 vertices of Engine_ParticlesVB.");
    EXPECT_EQ(lines[1], L"Particle desc: \"Huge\"");
    // Blocks are added as they are read, and an error doesn't undo the earlier ones. A caller that
    // catches the error is left with a partly filled collection.
    EXPECT_NE(particles.Find(L"Good"), nullptr) << "what was read before the error stays";

    StateParticleDescCollection states;
    const std::vector<std::wstring> stateLines =
        gametest::ErrorMessages([&] { states.Load(L"\"Trail\" { TextureName = \"a\" BlendMode = add }"); });
    ASSERT_EQ(stateLines.size(), 2u);
    // The closing brace stands where the next fixed entry is due. On the first row the column and
    // the character position are the same, 45 here.
    EXPECT_EQ(stateLines[0], L"Tokenizer(row=1, col=45, char=45) Expected identifier: MaxParticleCount");
    EXPECT_EQ(stateLines[1], L"State particle desc: \"Trail\"");
}

} // namespace
