// A titleset's sea floor, described in its GROUND_DESC block:
//   { [BackgroundColor = 0xAARRGGBB] [Texture = "..."] [DebrisTexture = "..."]
//     DebrisCount = F DebrisMinSize = F DebrisMaxSize = F InnerTexScale = F
//     OuterTexScale = F MinY = F MaxY = F OctaveCount = N OctavePersistence = F
//     RaiseObstaclesOnHeightmap = BOOL { MeshDebrisCount = F } }
// The entries stand in this order; the level loader sets the width and depth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace common {
class Tokenizer;
} // namespace common

// Mesh debris pieces per cell.
constexpr float MAX_MESH_DEBRIS_COUNT = 16.0f;

struct GROUND_DESC {
    // From the block's "{" to the token after its "}"; throws at the offending token.
    void Parse(common::Tokenizer& tokenizer);

    // Kept, not used by the drawing.
    float OuterTexScale = 0.0f;
    // Texture repeats per world unit on the ground mesh.
    float InnerTexScale = 0.0f;
    // Half sides of the debris quads.
    float DebrisMinSize = 0.0f;
    float DebrisMaxSize = 0.0f;
    // Map cells; set by the level loader.
    std::uint32_t Width = 0;
    std::uint32_t Depth = 0;
    // Opaque black when the block does not name one.
    std::uint32_t BackgroundColor = 0xFF000000;
    std::wstring Texture;
    std::wstring DebrisTexture;
    // Debris quads per map cell.
    float DebrisCount = 0.0f;
    float MinY = 0.0f;
    float MaxY = 0.0f;
    std::uint32_t OctaveCount = 0;
    // Amplitude factor from one noise octave to the next.
    float OctavePersistence = 0.0f;
    // Read by the obstacle placement; the sea floor itself ignores obstacles.
    bool RaiseObstaclesOnHeightmap = false;
    // Read by the debris placement, one per "MeshDebrisCount" entry.
    std::vector<float> MeshDebrisCounts;
};
