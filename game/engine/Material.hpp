// How one part of a material entity is drawn with the fixed-function pipeline:
// a texture or a flat colour, lit or unlit, one- or two-sided, an optional
// alpha test and a blend mode. A material holds a lock on its texture for its
// whole life; entities only point to materials, their creator deletes them.
#pragma once

#include <cstdint>
#include <string>

#include "game/engine/BlendMode.hpp"

struct MATERIAL_DESC;

namespace res {
class D3dTexture;
} // namespace res

class Material {
public:
    // Fetches and locks the described texture; a missing name or a resource
    // that is not a 2D texture throws the resource manager's error.
    explicit Material(const MATERIAL_DESC& desc);
    // Unlocks the texture.
    ~Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // White, textured, opaque.
    static Material* CreateTextured(const std::wstring& textureName, bool twoSided, bool lighting);
    static Material* CreateAlphaTested(const std::wstring& textureName, bool twoSided, bool lighting,
                                       std::uint8_t alphaThreshold);
    static Material* CreateBlended(const std::wstring& textureName, bool twoSided, bool lighting,
                                   std::uint32_t blendMode);

    // Every device state of the material except the texture factor, which the
    // entity sets per part from Color.
    void Apply() const;

    bool IsBlended() const { return BlendMode != BLEND_NONE; }

    bool Lighting;
    bool TwoSided;
    // 0: no alpha test.
    std::uint8_t AlphaThreshold;
    std::uint32_t BlendMode;
    // Null for a colour material.
    res::D3dTexture* Texture;
    // The colour of a colour material; for every material the texture factor.
    std::uint32_t Color;
};
