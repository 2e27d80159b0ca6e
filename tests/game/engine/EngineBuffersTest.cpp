// The engine's shared buffers: the four resources as made, the shadow index
// pattern, their release, and the animation quality read from and written to
// the main configuration.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Common/Log.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/ConfigUInt.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/res/D3dIndexBuffer.hpp"
#include "game/res/D3dVertexBuffer.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace {

// Checks the engine's shared vertex and index buffers through the resource manager and the device,
// and the animation quality that EngineBuffers reads when constructed and writes back on request.
// Each test makes its own EngineBuffers as a local, so the buffers are gone before TearDown takes
// the device fixture down. The configuration is a singleton shared by the tests, so it must be
// filled before the EngineBuffers is constructed and is cleared after each test to keep settings
// from leaking into the next.
class EngineBuffersTest : public restest::DeviceFixture {
protected:
    void TearDown() override
    {
        MainConfig::Instance().GetConfig().Clear();
        restest::DeviceFixture::TearDown();
    }

    static common::Config& Config() { return MainConfig::Instance().GetConfig(); }
};

TEST_F(EngineBuffersTest, TheFourBuffersAreMadeLockedAndGoWithTheInstance)
{
    {
        // Lives only in this inner block, so that the lookups after it can show the names leaving
        // the resource manager with the instance.
        EngineBuffers buffers;
        // The stride must equal the size its format implies: 12 + 12 + 8 = 32 bytes for position,
        // normal and one texture coordinate pair, 12 + 4 + 4 = 20 for position, point size and
        // color, 12 + 8 = 20 for position and texture coordinates.
        const struct {
            res::D3dVertexBuffer* Buffer;
            const wchar_t* Name;
            std::uint32_t Capacity, Stride;
            DWORD Format;
        } vertexBuffers[] = {
            {buffers.GetSkinningVB(), L"Engine_SkinningVB", 16384, 32, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1},
            {buffers.GetParticlesVB(), L"Engine_ParticlesVB", 2048, 20, D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE},
            {buffers.GetShadowVB(), L"Engine_ShadowVB", 64, 20, D3DFVF_XYZ | D3DFVF_TEX1},
        };
        for (const auto& v : vertexBuffers) {
            SCOPED_TRACE(std::string(v.Name, v.Name + std::wcslen(v.Name)));
            EXPECT_EQ(res::g_ResManager->FindResource(v.Name), v.Buffer);
            EXPECT_EQ(v.Buffer->GetState(), res::Locked);
            EXPECT_EQ(v.Buffer->GetCapacity(), v.Capacity);
            EXPECT_EQ(v.Buffer->GetStride(), v.Stride);
            EXPECT_EQ(v.Buffer->GetVertexFormat(), v.Format);
            EXPECT_EQ(v.Buffer->GetUsage(), static_cast<DWORD>(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY));
            D3DVERTEXBUFFER_DESC desc{};
            ASSERT_EQ(v.Buffer->GetBuffer()->GetDesc(&desc), D3D_OK);
            // Direct3D 9 does not allow dynamic buffers in the managed pool, so these have to be
            // released and made again around a device reset.
            EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
        }
        res::D3dIndexBuffer* indices = buffers.GetShadowIB();
        EXPECT_EQ(res::g_ResManager->FindResource(L"Engine_ShadowIB"), indices);
        EXPECT_EQ(indices->GetState(), res::Locked);
        // Sixteen quads of six indices, matching the 64 shadow vertices at four a quad.
        EXPECT_EQ(indices->GetCapacity(), 96u);
        EXPECT_EQ(indices->GetIndexFormat(), D3DFMT_INDEX16);
        EXPECT_FALSE(indices->IsFilled());

        buffers.FillShadowIndices();
        EXPECT_TRUE(indices->IsFilled());
        void* data = nullptr;
        ASSERT_EQ(indices->GetBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
        const auto* read = static_cast<const std::uint16_t*>(data);
        const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        // Quad k uses vertices 4k to 4k + 3, split along the diagonal from its first to its third
        // corner. The last one, k = 15, reads 60, 61, 62, 60, 62, 63, which just stays inside the
        // 64 vertices.
        for (int k = 0; k < 16; ++k)
            for (int i = 0; i < 6; ++i)
                ASSERT_EQ(read[k * 6 + i], 4 * k + quad[i]) << k << " " << i;
        indices->GetBuffer()->Unlock();
    }
    for (const wchar_t* name : {L"Engine_SkinningVB", L"Engine_ParticlesVB", L"Engine_ShadowVB", L"Engine_ShadowIB"})
        EXPECT_EQ(res::g_ResManager->FindResource(name), nullptr);
}

TEST_F(EngineBuffersTest, ADeviceResetRemakesTheRingsAndKeepsTheShadowIndices)
{
    EngineBuffers buffers;
    buffers.FillShadowIndices();
    {
        // The braces end the locker before the position is read and the device is reset. Its 100
        // vertices move the append position off 0, so the later check for 0 proves something.
        res::D3dVertexBuffer::Locker batch(buffers.GetSkinningVB(), false, 100);
    }
    EXPECT_EQ(buffers.GetSkinningVB()->GetAppendPosition(), 100u);
    // The reset fails while any default-pool buffer is alive.
    ASSERT_EQ(LoseAndReset(), D3D_OK);
    // A remade buffer has lost its contents, so appending starts over from the beginning.
    EXPECT_EQ(buffers.GetSkinningVB()->GetAppendPosition(), 0u);
    EXPECT_NE(buffers.GetSkinningVB()->GetBuffer(), nullptr);
    EXPECT_NE(buffers.GetParticlesVB()->GetBuffer(), nullptr);
    EXPECT_TRUE(buffers.GetShadowIB()->IsFilled()) << "the managed pool outlives the reset";
}

TEST_F(EngineBuffersTest, TheAnimationQualityFromTheMainConfiguration)
{
    // Numbers above 2 are clamped to 2 without a message, while a word, a negative number or a
    // section in place of the value falls back to 1 and logs an error.
    const struct {
        const wchar_t* Config;
        std::uint32_t Quality;
        float Interval;
        bool Logged;
    } cases[] = {
        {L"Engine { AnimQuality = 0 }", 0, 0.1f, false},
        {L"Engine { AnimQuality = 1 }", 1, 1.0f / 30.0f, false},
        {L"Engine { AnimQuality = 2 }", 2, 0.01f, false},
        {L"Engine { AnimQuality = 7 }", 2, 0.01f, false},
        {L"Engine { AnimQuality = 255 }", 2, 0.01f, false},
        {L"", 1, 1.0f / 30.0f, true},
        {L"Engine { AnimQuality = high }", 1, 1.0f / 30.0f, true},
        {L"Engine { AnimQuality = -1 }", 1, 1.0f / 30.0f, true},
        {L"Engine { AnimQuality { Level = 0 } }", 1, 1.0f / 30.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Config, c.Config + std::wcslen(c.Config)));
        Config().ReadFromString(c.Config);
        // Made before the buffers, because the message is logged while they are being constructed.
        restest::LogRecorder log;
        EngineBuffers buffers;
        EXPECT_EQ(buffers.AnimQuality, c.Quality);
        EXPECT_NEAR(buffers.AnimInterval, c.Interval, 1e-7f);
        EXPECT_EQ(log.Has(common::LOG_ERROR, L"Cannot load from main configuration \"Engine/AnimQuality\"."),
                  c.Logged);
    }
}

TEST_F(EngineBuffersTest, SavingWritesTheQualityCreatingTheEngineSection)
{
    // There is no Engine section to begin with, so the first save has to create it.
    Config().ReadFromString(L"Display { Width = 640 }");
    EngineBuffers buffers;
    buffers.AnimQuality = 0;
    buffers.SaveAnimQuality();
    EXPECT_EQ(Config().MustGetValue(L"Engine/AnimQuality"), L"0");
    buffers.AnimQuality = 2;
    buffers.SaveAnimQuality();
    // Starts at a value that is never saved, so a read that leaves it untouched cannot pass.
    std::uint32_t read = 9;
    EXPECT_TRUE(GetConfigUInt(Config(), L"Engine/AnimQuality", read));
    EXPECT_EQ(read, 2u);
    // Saving must leave the other sections as they were.
    EXPECT_EQ(Config().MustGetValue(L"Display/Width"), L"640");
}

} // namespace
