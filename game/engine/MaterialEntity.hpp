// An entity drawn in parts, each part with a material: opaque parts first,
// then the blended ones over them. The materials are not owned.
#pragma once

#include <cstdint>
#include <vector>

#include "game/engine/Entity.hpp"

class Material;

class MaterialEntity : public Entity {
public:
    explicit MaterialEntity(Material* material);
    // At least one material; part i takes materials[min(i, count - 1)].
    MaterialEntity(Material* const* materials, std::uint32_t count);

    void Draw(Scene* scene) override;
    virtual std::uint32_t GetPartCount() = 0;
    // Binds the geometry the parts are drawn from.
    virtual void BeginDraw() = 0;
    // One part with the device state as it stands.
    virtual void DrawPart(std::uint32_t part, Scene* scene) = 0;

    // Whether any material blends; the scene keeps such entities in its blended list.
    bool HasBlendedMaterial() const;
    // The material of a part: the last one repeats for further parts.
    Material* GetPartMaterial(std::uint32_t part) const;
    const std::vector<Material*>& GetMaterials() const { return m_Materials; }

    // Scales the alpha of blended materials; 255 is fully opaque.
    std::uint8_t Opacity = 255;

protected:
    // The per-part states (normal renormalisation, texture factor), then the part.
    void DrawPartWithMaterial(std::uint32_t part, Scene* scene);

private:
    std::vector<Material*> m_Materials;
};
