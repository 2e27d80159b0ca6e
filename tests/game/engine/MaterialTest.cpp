// Materials on the device: the pixels each kind of material gives over a known
// background, the states Apply leaves, and the texture lock a material holds.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "Common/Tokenizer.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MATERIAL_DESC.hpp"
#include "game/engine/MeshEntity.hpp"
#include "tests/game/engine/EngineFixture.hpp"

namespace {

using enginetest::MeshFile;
using restest::ErrorLines;

// Draws a quad with different materials over this background and compares the centre pixel, then
// checks render states and texture locks. The background has three different non-zero channels, so
// blending shows in each of them and a culled or rejected quad leaves a recognisable colour. SetUp
// prepares one quad facing the camera and one turned away, and DrawCentre renders either with a
// given material. The state tests call Apply without drawing and read the device afterwards.
constexpr D3DCOLOR Background = 0xFF204080;

::testing::AssertionResult Near(D3DCOLOR actual, D3DCOLOR expected)
{
    // Compares blue, green and red in turn and leaves alpha out. A difference of up to 3 per
    // channel passes, since devices may round blending differently.
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 3)
            return ::testing::AssertionFailure() << std::hex << actual << " instead of " << expected;
    }
    return ::testing::AssertionSuccess();
}

class MaterialTest : public enginetest::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Green, and green at a quarter alpha.
        AddTexture(L"Green", {1, 1, {0xFF00FF00}});
        AddTexture(L"FaintGreen", {1, 1, {0x4000FF00}});
        MeshFile front;
        enginetest::AddQuad(front, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
        m_Front = AddMesh(L"Front", front);
        // The same quad wound the other way shows its back to the camera.
        MeshFile back;
        // Exchanging the left and right x values reverses the winding while the quad covers the
        // same area.
        enginetest::AddQuad(back, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f);
        m_Back = AddMesh(L"Back", back);
    }

    D3DCOLOR DrawCentre(Material* material, res::QMesh* mesh)
    {
        // The background is cleared again for each call, so the blended results do not build up
        // from one case to the next.
        MeshEntity entity(mesh, material);
        BeginFrame(Background);
        entity.Draw(nullptr);
        EndFrame();
        return Pixel(32, 24);
    }

    static DWORD State(D3DRENDERSTATETYPE state)
    {
        DWORD value = 0;
        frame::Dev->GetRenderState(state, &value);
        return value;
    }

    res::QMesh* m_Front = nullptr;
    res::QMesh* m_Back = nullptr;
};

// The blended colours follow from the source alpha. Normal: 0x40 is about 0.25, so green becomes
// 0.25 * 255 + 0.75 * 64, about 112 or 0x70. Additive: half of 0x40 is 0x20, added to the
// background's 0x20, 0x40 and 0x80. Subtractive: 0x20 is taken away from the background, giving
// about 0, 0x20 and 0x60. The threshold pair shows that an alpha equal to the threshold is still
// drawn.
TEST_F(MaterialTest, EachKindOfMaterialOverABackground)
{
    const struct {
        const char* Name;
        const wchar_t* Text;
        bool Back;
        D3DCOLOR Expected;
    } cases[] = {
        {"texture times diffuse", L"{ Texture = \"Green\" Lighting = F }", false, 0xFF00FF00},
        {"flat colour", L"{ Color = 0xFFFF0000 Lighting = F }", false, 0xFFFF0000},
        {"lit without lights", L"{ Texture = \"Green\" }", false, 0xFF000000},
        {"alpha below the threshold", L"{ Texture = \"FaintGreen\" Lighting = F AlphaThreshold = 0x41 }", false,
         Background},
        {"alpha at the threshold", L"{ Texture = \"FaintGreen\" Lighting = F AlphaThreshold = 0x40 }", false,
         0xFF00FF00},
        {"normal blend", L"{ Texture = \"FaintGreen\" Lighting = F BlendMode = normal }", false, 0xFF187060},
        {"additive", L"{ Color = 0x80404040 Lighting = F BlendMode = add }", false, 0xFF3F5F9F},
        {"subtractive", L"{ Color = 0xFF202020 Lighting = F BlendMode = sub }", false, 0xFF012161},
        {"back face culled", L"{ Color = 0xFFFF0000 Lighting = F }", true, Background},
        {"two-sided back face", L"{ Color = 0xFFFF0000 Lighting = F TwoSided = T }", true, 0xFFFF0000},
    };
    for (const auto& c : cases) {
        common::Tokenizer tokenizer(c.Text, 0);
        // Moves onto the first token, the opening brace, before the description starts to parse.
        tokenizer.Next();
        // The braces matter: with parentheses this line would declare a function instead of an
        // object.
        Material material{MATERIAL_DESC(tokenizer)};
        EXPECT_TRUE(Near(DrawCentre(&material, c.Back ? m_Back : m_Front), c.Expected)) << c.Name;
    }
}

TEST_F(MaterialTest, ApplySetsTheStatesOfItsKind)
{
    // The factory hands over ownership, hence the unique_ptr. The two flags are two-sided and lit,
    // in that order, as the cull and lighting states below confirm.
    const std::unique_ptr<Material> blended(Material::CreateBlended(L"Green", true, false, BLEND_SUB));
    // Both states get values that differ from what is expected of a full reset: Apply must switch
    // the depth test back on, but must not touch the alpha reference.
    frame::Dev->SetRenderState(D3DRS_ZENABLE, FALSE);
    frame::Dev->SetRenderState(D3DRS_ALPHAREF, 0x33);
    blended->Apply();
    EXPECT_EQ(State(D3DRS_ZENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(State(D3DRS_LIGHTING), static_cast<DWORD>(FALSE));
    EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(State(D3DRS_ALPHAREF), 0x33u) << "left alone without a threshold";
    EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
    // A blended surface is tested against the depth buffer but does not write to it, so it cannot
    // hide what is drawn behind it later.
    EXPECT_EQ(State(D3DRS_ZWRITEENABLE), static_cast<DWORD>(FALSE));
    // Reverse subtraction computes destination minus source; the plain subtract operation would
    // have the operands the other way round.
    EXPECT_EQ(State(D3DRS_BLENDOP), static_cast<DWORD>(D3DBLENDOP_REVSUBTRACT));
    EXPECT_EQ(State(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(State(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ONE));
    IDirect3DBaseTexture9* bound = nullptr;
    frame::Dev->GetTexture(0, &bound);
    EXPECT_EQ(bound, blended->Texture->GetTexture());
    DWORD alphaArg2 = 0;
    frame::Dev->GetTextureStageState(0, D3DTSS_ALPHAARG2, &alphaArg2);
    // The second alpha argument is the texture factor, which lets the material's own alpha take
    // part in the blend.
    EXPECT_EQ(alphaArg2, static_cast<DWORD>(D3DTA_TFACTOR));

    const std::unique_ptr<Material> tested(Material::CreateAlphaTested(L"Green", false, true, 0x70));
    // Applied straight after the blended material, so these checks also show that Apply undoes its
    // blending, disabled depth writes and disabled culling. Materials can follow one another
    // without a reset in between.
    tested->Apply();
    EXPECT_EQ(State(D3DRS_LIGHTING), static_cast<DWORD>(TRUE));
    EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), static_cast<DWORD>(TRUE));
    EXPECT_EQ(State(D3DRS_ALPHAREF), 0x70u);
    EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(State(D3DRS_ZWRITEENABLE), static_cast<DWORD>(TRUE));

    // A colour material reads only the texture factor and leaves the bound texture.
    MATERIAL_DESC desc;
    desc.Color = 0xFF123456;
    Material colour(desc);
    colour.Apply();
    frame::Dev->GetTexture(0, &bound);
    EXPECT_EQ(bound, tested->Texture->GetTexture());
    DWORD colorOp = 0, colorArg = 0;
    frame::Dev->GetTextureStageState(0, D3DTSS_COLOROP, &colorOp);
    frame::Dev->GetTextureStageState(0, D3DTSS_COLORARG1, &colorArg);
    EXPECT_EQ(colorOp, static_cast<DWORD>(D3DTOP_SELECTARG1));
    EXPECT_EQ(colorArg, static_cast<DWORD>(D3DTA_TFACTOR));
}

TEST_F(MaterialTest, AMaterialHoldsItsTextureLockedAndNamesMustBeTextures)
{
    // Looking the texture up takes no lock, so the count below comes from the two materials alone.
    res::IResource* texture = res::g_ResManager->FindResource(L"Green");
    {
        const std::unique_ptr<Material> a(Material::CreateTextured(L"Green", false, true));
        const std::unique_ptr<Material> b(Material::CreateTextured(L"Green", false, true));
        EXPECT_EQ(texture->GetLockCount(), 2);
        EXPECT_EQ(a->Color, 0xFFFFFFFFu);
        EXPECT_EQ(a->BlendMode, BLEND_NONE);
        EXPECT_EQ(a->AlphaThreshold, 0);
    }
    // Destroying the materials gives both locks back, but the texture stays loaded and can be used
    // again without a reload.
    EXPECT_EQ(texture->GetLockCount(), 0);
    EXPECT_EQ(texture->GetState(), res::Loaded);

    EXPECT_EQ(ErrorLines([] { Material::CreateTextured(L"Missing", false, true); }).size(), 1u);
    // Front exists but is a mesh. The lookup checks the type as well as the name and reports both
    // types, so a mesh name cannot end up as a texture.
    EXPECT_EQ(ErrorLines([] { Material::CreateTextured(L"Front", false, true); }),
              std::vector<std::wstring>{L"res::ResManager::MustGetResourceEx: Invalid resource type. Name=Front, "
                                        L"Expected=res::D3dTexture, Current=res::QMesh"});
}

} // namespace
