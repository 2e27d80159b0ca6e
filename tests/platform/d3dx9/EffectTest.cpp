/*
 * Compiles effect text held in memory with D3DXCreateEffect and checks the object, the handles and
 * the error buffer that come back. The first test follows one parameter handle through repeated
 * lookups, a device reset and the effect's base interface. The second gives text that does not
 * parse, then arguments the call refuses. Both use the fixture's device and pass the text's length
 * without its terminating zero.
 */
#include <cstring>

#include "D3dxDeviceFixture.hpp"

namespace {

// Hidden is static and PS is a function, so neither counts as a parameter; the first test looks
// both up and expects null.
const char g_Source[] = R"(
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
texture DiffuseMap;
sampler DiffuseSampler = sampler_state { Texture = <DiffuseMap>; };
static float Hidden = 1;
float4 PS(float2 uv : TEXCOORD0) : COLOR { return tex2D(DiffuseSampler, uv); }
technique T { pass P { PixelShader = compile ps_2_0 PS(); } }
)";

using Effect = D3dxDeviceFixture;

} // namespace

TEST_F(Effect, AnswersTheHandlesOfItsDeclaredParameters)
{
    ID3DXEffect* effect = nullptr;
    // A start value that is not null shows that a successful call itself writes null here; the
    // pointer is never followed.
    ID3DXBuffer* errors = reinterpret_cast<ID3DXBuffer*>(this);
    ASSERT_EQ(D3DXCreateEffect(m_Device, g_Source, sizeof(g_Source) - 1, nullptr, nullptr, D3DXSHADER_DEBUG, nullptr,
                               &effect, &errors),
              D3D_OK);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(errors, nullptr);
    const D3DXHANDLE world = effect->GetParameterByName(nullptr, "WorldViewProj");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(effect->GetParameterByName(nullptr, "WorldViewProj"), world);
    EXPECT_NE(effect->GetParameterByName(nullptr, "DiffuseMap"), nullptr);
    EXPECT_NE(effect->GetParameterByName(nullptr, "DiffuseSampler"), nullptr);
    EXPECT_NE(effect->GetParameterByName(nullptr, "DiffuseMap"), world);
    EXPECT_EQ(effect->GetParameterByName(nullptr, "Hidden"), nullptr);
    EXPECT_EQ(effect->GetParameterByName(nullptr, "PS"), nullptr);
    EXPECT_EQ(effect->GetParameterByName(nullptr, "worldviewproj"), nullptr);
    EXPECT_EQ(effect->GetParameterByName(nullptr, nullptr), nullptr);
    // A parent handle limits the search to that parameter's members, and a matrix has none by this
    // name.
    EXPECT_EQ(effect->GetParameterByName(world, "WorldViewProj"), nullptr);

    // OnLostDevice must come before Reset, which fails while default-pool resources are still
    // held.
    EXPECT_EQ(effect->OnLostDevice(), D3D_OK);
    D3DPRESENT_PARAMETERS params = Params();
    EXPECT_EQ(m_Device->Reset(&params), D3D_OK);
    EXPECT_EQ(effect->OnResetDevice(), D3D_OK);
    EXPECT_EQ(effect->GetParameterByName(nullptr, "WorldViewProj"), world);

    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(effect->GetDevice(&device), D3D_OK);
    EXPECT_EQ(device, m_Device);
    // GetDevice adds a reference that the caller has to give back.
    device->Release();
    ID3DXBaseEffect* base = nullptr;
    ASSERT_EQ(effect->QueryInterface(IID_ID3DXBaseEffect, reinterpret_cast<void**>(&base)), S_OK);
    EXPECT_EQ(base->GetParameterByName(nullptr, "DiffuseMap"), effect->GetParameterByName(nullptr, "DiffuseMap"));
    base->Release();
    EXPECT_EQ(effect->Release(), 0u);
}

TEST_F(Effect, TextThatDoesNotReadFailsWithTheCompilerText)
{
    const char broken[] = "float4x4 World\nfloat Time;";
    ID3DXEffect* effect = reinterpret_cast<ID3DXEffect*>(this);
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3DXCreateEffect(m_Device, broken, sizeof(broken) - 1, nullptr, nullptr, D3DXSHADER_DEBUG, nullptr,
                               &effect, &errors),
              E_FAIL);
    EXPECT_EQ(effect, nullptr);
    ASSERT_NE(errors, nullptr);
    const char* text = static_cast<const char*>(errors->GetBufferPointer());
    EXPECT_STREQ(text, "memory(2,1): error X3000: syntax error: unexpected token 'float'\n");
    EXPECT_EQ(errors->GetBufferSize(), std::strlen(text) + 1);
    errors->Release();
    // No buffer asked for: the failure alone.
    EXPECT_EQ(D3DXCreateEffect(m_Device, broken, sizeof(broken) - 1, nullptr, nullptr, 0, nullptr, &effect, nullptr),
              E_FAIL);
    EXPECT_EQ(D3DXCreateEffect(m_Device, broken, 0, nullptr, nullptr, 0, nullptr, &effect, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateEffect(nullptr, broken, 5, nullptr, nullptr, 0, nullptr, &effect, nullptr), D3DERR_INVALIDCALL);
}
