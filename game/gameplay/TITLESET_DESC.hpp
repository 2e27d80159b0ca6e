// A titleset file "Titleset#\Titleset.dat", in this order:
//   Ground { ... }  [Fog { ... }]
//   Effects { [Particles { ... }] FogColor = C CausticsColor = C }
//   AmbientColor = C  LightColor = C
//   Obstacles { ('c' { ... })* }
// Colours as ReadColorValue takes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/MathTypes.hpp"
#include "game/engine/FOG_DESC.hpp"
#include "game/engine/GROUND_DESC.hpp"
#include "game/engine/ParticleRenderer.hpp"
#include "game/gameplay/OBSTACLE_DEF.hpp"

struct TITLESET_DESC {
    // Reads the elements for a level of that grid, which becomes the ground's;
    // throws at the offending token. The screen particles, materials and meshes
    // are built as they are read.
    void Parse(common::Tokenizer& tokenizer, std::uint32_t width, std::uint32_t height);
    // The file from g_Vfs; an error gets a line naming the file.
    void Load(const std::wstring& fileName, std::uint32_t width, std::uint32_t height);

    // The characters of the obstacle definitions, in file order.
    std::wstring GetObstacleCharacters() const;

    GROUND_DESC Ground;
    bool HasFog = false;
    FOG_DESC Fog;
    // Null when the Effects block has no Particles.
    std::unique_ptr<ParticleRenderer> ScreenParticles;
    std::uint32_t FogColor = 0;
    std::uint32_t CausticsColor = 0;
    common::COLORF AmbientColor{};
    common::COLORF LightColor{};
    // In file order; ' ' defines debris.
    std::vector<std::shared_ptr<OBSTACLE_DEF>> ObstacleDefs;
};
