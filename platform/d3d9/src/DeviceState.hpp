// The device's state record: everything a state block captures and a Reset
// restores. The device keeps one as its shadow of what OpenGL has been told, so
// redundant OpenGL calls are skipped.
#pragma once

#include <array>
#include <map>
#include <memory>

#include <d3d9.h>

namespace d3d9 {

class Texture;

constexpr std::size_t RenderStateCount = 256;
constexpr std::size_t TextureStageCount = 8;
constexpr std::size_t TextureStageStateCount = 33;
// Pixel samplers 0 to 15, then the displacement-map sampler and the four vertex samplers.
constexpr std::size_t SamplerCount = 21;
constexpr std::size_t SamplerStateCount = 14;
// D3DTS_VIEW, D3DTS_PROJECTION and D3DTS_TEXTURE0..7 are below 24; world matrices from 256.
constexpr std::size_t FixedTransformCount = 24;
constexpr std::size_t WorldTransformCount = 256;

// A light as SetLight gave it, and whether LightEnable turned it on.
struct D3D9_LIGHT {
    D3DLIGHT9 light;
    bool enabled;
};

struct D3D9_STATE {
    std::array<DWORD, RenderStateCount> renderStates{};
    std::array<std::array<DWORD, TextureStageStateCount>, TextureStageCount> textureStageStates{};
    std::array<std::array<DWORD, SamplerStateCount>, SamplerCount> samplerStates{};
    std::array<D3DMATRIX, FixedTransformCount> transforms{};
    std::array<D3DMATRIX, WorldTransformCount> worldTransforms{};
    D3DVIEWPORT9 viewport{};
    RECT scissorRect{};
    D3DMATERIAL9 material{};
    DWORD fvf = 0;
    // By index: Direct3D keeps every light ever set, enabled or not.
    std::map<DWORD, D3D9_LIGHT> lights;
    // The textures of the samplers, by slot. Neither the device nor a state
    // block holds a reference: a destroyed texture is simply no longer there.
    std::array<std::weak_ptr<Texture>, SamplerCount> textures{};
};

D3DMATRIX IdentityMatrix();
// a * b: with row vectors, a transforms first.
D3DMATRIX MultiplyMatrices(const D3DMATRIX& a, const D3DMATRIX& b);

// The Direct3D 9 default state for a render target of the given size.
D3D9_STATE DefaultState(bool autoDepthStencil, UINT width, UINT height);

// The slot of a sampler number (0-15, D3DDMAPSAMPLER, D3DVERTEXTEXTURESAMPLER0-3); false when there is none.
bool SamplerSlot(DWORD sampler, std::size_t& slot);
// The matrix of a transform state; null for a state that names none.
D3DMATRIX* TransformOf(D3D9_STATE& state, D3DTRANSFORMSTATETYPE type);

} // namespace d3d9
