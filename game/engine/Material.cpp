/*
 * Turns a material description into a locked texture plus a set of fixed-function device states.
 * The factory functions fill a description and pass it to the one constructor, which takes the
 * texture lock that the destructor gives back. Apply then writes the states before a part is
 * drawn, and sets both sides of every choice because device states persist from the previous
 * material.
 */
#include "game/engine/Material.hpp"

#include <d3d9.h>

#include "game/engine/MATERIAL_DESC.hpp"
#include "game/frame/Device.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/ResManager.hpp"

namespace {

res::D3dTexture* LockTexture(const std::wstring& name)
{
    // An empty name means a colour material; the null result is what Apply and the destructor test
    // for.
    if (name.empty())
        return nullptr;
    res::D3dTexture* texture = res::g_ResManager->MustGetResourceEx<res::D3dTexture>(name);
    texture->Lock();
    return texture;
}

// Color stays at its default white, so the texture factor leaves the texture's own alpha
// unchanged.
MATERIAL_DESC TexturedDesc(const std::wstring& textureName, bool twoSided, bool lighting)
{
    MATERIAL_DESC desc;
    desc.TextureName = textureName;
    desc.TwoSided = twoSided;
    desc.Lighting = lighting;
    return desc;
}

} // namespace

// Texture is initialised after the plain fields and only Color follows it, so nothing can throw
// once the lock is held.
Material::Material(const MATERIAL_DESC& desc)
    : Lighting(desc.Lighting), TwoSided(desc.TwoSided), AlphaThreshold(desc.AlphaThreshold),
      BlendMode(desc.BlendMode), Texture(LockTexture(desc.TextureName)), Color(desc.Color)
{
}

Material::~Material()
{
    if (Texture != nullptr)
        Texture->Unlock();
}

Material* Material::CreateTextured(const std::wstring& textureName, bool twoSided, bool lighting)
{
    return new Material(TexturedDesc(textureName, twoSided, lighting));
}

Material* Material::CreateAlphaTested(const std::wstring& textureName, bool twoSided, bool lighting,
                                      std::uint8_t alphaThreshold)
{
    MATERIAL_DESC desc = TexturedDesc(textureName, twoSided, lighting);
    desc.AlphaThreshold = alphaThreshold;
    return new Material(desc);
}

Material* Material::CreateBlended(const std::wstring& textureName, bool twoSided, bool lighting,
                                  std::uint32_t blendMode)
{
    MATERIAL_DESC desc = TexturedDesc(textureName, twoSided, lighting);
    desc.BlendMode = blendMode;
    return new Material(desc);
}

void Material::Apply() const
{
    IDirect3DDevice9* dev = frame::Dev;
    dev->SetRenderState(D3DRS_ZENABLE, TRUE);
    if (Texture != nullptr) {
        Texture->Load();
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        // Alpha is multiplied by the texture factor, not the vertex colour, which lets an entity
        // fade a textured part through the factor alone.
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
        dev->SetTexture(0, Texture->GetTexture());
    } else {
        // The stage reads no texture, so the bound one is left as it is.
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    }
    dev->SetRenderState(D3DRS_LIGHTING, Lighting ? TRUE : FALSE);
    dev->SetRenderState(D3DRS_CULLMODE, TwoSided ? D3DCULL_NONE : D3DCULL_CCW);
    // Threshold 0 turns the test off; otherwise the threshold itself becomes the reference value.
    if (AlphaThreshold > 0) {
        dev->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        dev->SetRenderState(D3DRS_ALPHAREF, AlphaThreshold);
    } else {
        dev->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    }
    if (BlendMode == BLEND_NONE) {
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        dev->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    } else {
        // Blended surfaces are still depth-tested but write no depth, so they do not hide what is
        // drawn behind them later.
        dev->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        ApplyBlendMode(BlendMode);
    }
}
