// Effects: the parameter handles looked up by name after loading and cleared
// with the effect, a name the effect lacks, a file that does not read as an
// effect with the compiler's message, and the effect kept across a reset.
#include "game/res/D3dEffect.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace {

using res::IResource;
using restest::ErrorLines;

// Declares the three parameters the tests look up and none called Hidden. The single pass is
// empty, so loading it compiles no shader.
const char SOURCE[] = R"(
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
texture DiffuseMap;
float Time = 0.0;
technique Main { pass P0 { } }
)";

class D3dEffectTest : public restest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be asked
        // about here before files are written.
        if (HasFatalFailure())
            return;
        WriteFile("water.fx", std::string(SOURCE));
        WriteFile("broken.fx", std::string("float4x4 World\nfloat Time;"));
    }
};

TEST_F(D3dEffectTest, HandlesOfTheNamedParametersLiveWithTheEffect)
{
    restest::LogRecorder log;
    // A handle's index is its place in this list: 0 is Time and 1 is WorldViewProj, whatever the
    // order in the source.
    auto* effect = new res::D3dEffect(L"water", L"", L"water.fx", {L"Time", L"WorldViewProj"});
    auto* bare = new res::D3dEffect(L"bare", L"", L"water.fx", {});
    EXPECT_EQ(effect->GetParamHandle(0), nullptr);
    effect->Load();
    bare->Load();
    ASSERT_NE(effect->GetEffect(), nullptr);
    ASSERT_NE(bare->GetEffect(), nullptr) << "no names, no handles";
    EXPECT_EQ(effect->GetParamHandle(0), effect->GetEffect()->GetParameterByName(nullptr, "Time"));
    EXPECT_EQ(effect->GetParamHandle(1), effect->GetEffect()->GetParameterByName(nullptr, "WorldViewProj"));
    EXPECT_NE(effect->GetParamHandle(0), nullptr);
    // Two different names must give two different handles, which a lookup that filled every slot
    // with the same one would fail.
    EXPECT_NE(effect->GetParamHandle(0), effect->GetParamHandle(1));
    ASSERT_FALSE(log.Messages.empty());
    EXPECT_EQ(log.Messages[0].Text, L"D3dEffect: Loading \"water\" from: water.fx");

    // The handles belong to the effect object and mean nothing once it is released, so they have
    // to become null together with it.
    IResource::Unload(effect);
    EXPECT_EQ(effect->GetEffect(), nullptr);
    EXPECT_EQ(effect->GetParamHandle(0), nullptr);
    EXPECT_EQ(effect->GetParamHandle(1), nullptr);
}

TEST_F(D3dEffectTest, ANameTheEffectLacksFailsTheLoad)
{
    auto* effect = new res::D3dEffect(L"water", L"", L"water.fx", {L"Time", L"Hidden"});
    const std::vector<std::wstring> lines = ErrorLines([&] { effect->Load(); });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"D3dEffect::LoadParamHandles: Cannot get effect \"Hidden\".");
    EXPECT_EQ(effect->GetState(), res::Unloaded);
    EXPECT_EQ(effect->GetEffect(), nullptr) << "nothing is kept from the failed load";
    // Time exists and stands before Hidden in the list, so its handle can be found before the load
    // fails. It must not outlive that failure.
    EXPECT_EQ(effect->GetParamHandle(0), nullptr);
}

TEST_F(D3dEffectTest, TheCompilersMessageFollowsTheFileName)
{
    auto* broken = new res::D3dEffect(L"broken", L"", L"broken.fx", {});
    const std::vector<std::wstring> lines = ErrorLines([&] { broken->Load(); });
    ASSERT_EQ(lines.size(), 3u);
    // rfind with position 0 tests only whether the line starts with this text. The compiler's own
    // wording after "error" is left open.
    EXPECT_EQ(lines[1].rfind(L"Cannot load effect \"broken\" from file \"broken.fx\": memory(2,1): error", 0), 0u)
        << std::string(lines[1].begin(), lines[1].end());
    // A file that cannot be read fails before the compiler sees it, so the first line is the file
    // error.
    auto* missing = new res::D3dEffect(L"missing", L"", L"missing.fx", {});
    EXPECT_EQ(ErrorLines([&] { missing->Load(); }).front(), L"Cannot get size of file: missing.fx");
}

TEST_F(D3dEffectTest, TheEffectIsKeptAcrossAReset)
{
    auto* effect = new res::D3dEffect(L"water", L"", L"water.fx", {L"DiffuseMap"});
    effect->Lock();
    // Both values are taken after Lock has loaded the effect and are kept only for comparison.
    // Equal pointers after the reset show that the effect was not built a second time.
    ID3DXEffect* const before = effect->GetEffect();
    const D3DXHANDLE handle = effect->GetParamHandle(0);
    ASSERT_EQ(LoseAndReset(), D3D_OK);
    EXPECT_EQ(effect->GetEffect(), before);
    EXPECT_EQ(effect->GetParamHandle(0), handle);
}

} // namespace
