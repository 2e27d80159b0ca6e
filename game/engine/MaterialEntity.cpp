/*
 * Draws an entity part by part, leaving the geometry to the derived class. Draw sets the world
 * matrix, calls BeginDraw once, then for each part applies its material, sets the per-part states
 * and calls DrawPart. The material pointers are copied at construction, and that list is never
 * empty, which the part lookup relies on.
 */
#include "game/engine/MaterialEntity.hpp"

#include <algorithm>

#include <d3d9.h>

#include "Common/Error.hpp"
#include "Common/MathVector.hpp"
#include "game/engine/Material.hpp"
#include "game/frame/Device.hpp"

namespace {

// Runs in the member initialiser, so a bad list throws before the entity exists.
std::vector<Material*> MustHaveMaterials(Material* const* materials, std::uint32_t count)
{
    // Every part takes a material, so an entity without one could draw nothing.
    if (count == 0 || materials == nullptr)
        throw common::Error(L"MaterialEntity::MaterialEntity: An entity needs at least one material.",
                            L"MaterialEntity", __LINE__);
    return std::vector<Material*>(materials, materials + count);
}

} // namespace

MaterialEntity::MaterialEntity(Material* material) : MaterialEntity(&material, 1) {}

MaterialEntity::MaterialEntity(Material* const* materials, std::uint32_t count)
    : m_Materials(MustHaveMaterials(materials, count))
{
}

void MaterialEntity::Draw(Scene* scene)
{
    frame::Dev->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(&GetWorldMatrix()));
    const std::uint32_t count = GetPartCount();
    BeginDraw();
    if (count == 1) {
        m_Materials[0]->Apply();
        DrawPartWithMaterial(0, scene);
        return;
    }
    // Two passes keep the part order within each group: with parts 0 and 2 blended and part 1
    // opaque, the order is 1, 0, 2.
    for (const bool blended : {false, true}) {
        for (std::uint32_t part = 0; part < count; ++part) {
            const Material* material = GetPartMaterial(part);
            if (material->IsBlended() != blended)
                continue;
            material->Apply();
            DrawPartWithMaterial(part, scene);
        }
    }
}

bool MaterialEntity::HasBlendedMaterial() const
{
    return std::any_of(m_Materials.begin(), m_Materials.end(), [](const Material* m) { return m->IsBlended(); });
}

Material* MaterialEntity::GetPartMaterial(std::uint32_t part) const
{
    // With two materials, part 5 takes index min(5, 1) = 1. The subtraction cannot wrap because
    // the list holds at least one entry.
    return m_Materials[std::min<std::size_t>(part, m_Materials.size() - 1)];
}

void MaterialEntity::DrawPartWithMaterial(std::uint32_t part, Scene* scene)
{
    const Material* material = GetPartMaterial(part);
    // A scaled world matrix also scales the normals, which would change the lit brightness; unlit
    // or unscaled parts skip the extra work.
    const bool renormalise = material->Lighting && !common::NearlyEqual(Scale, 1.0f);
    frame::Dev->SetRenderState(D3DRS_NORMALIZENORMALS, renormalise ? TRUE : FALSE);
    std::uint32_t factor = material->Color;
    if (material->IsBlended()) {
        // Only the top byte is scaled: alpha 255 with Opacity 128 gives 32640 >> 8 = 127, and the
        // colour bits stay as they are.
        const std::uint32_t alpha = ((factor >> 24) * Opacity) >> 8;
        factor = (alpha << 24) | (factor & 0x00FFFFFF);
    }
    frame::Dev->SetRenderState(D3DRS_TEXTUREFACTOR, factor);
    DrawPart(part, scene);
}
