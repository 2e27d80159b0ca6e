// The sea floor's game constants and textures for the device tests, and a
// described ground of a given size.
#pragma once

#include <cstdint>

#include "game/app/GameConstants.hpp"
#include "game/engine/GROUND_DESC.hpp"
#include "tests/game/engine/EngineFixture.hpp"

namespace enginetest {

// Gives the sea floor tests a fixed environment: a filled description, known global constants and
// two small textures. The constants are globals that Ground reads, so GroundConstants saves and
// replaces them for the lifetime of the fixture. A test can therefore change them freely before it
// builds a ground.
inline GROUND_DESC GroundOf(std::uint32_t width, std::uint32_t depth)
{
    GROUND_DESC desc;
    desc.Width = width;
    desc.Depth = depth;
    desc.BackgroundColor = 0xFF102030;
    desc.Texture = L"Sand";
    desc.DebrisTexture = L"Shells";
    desc.DebrisCount = 0.1f;
    desc.DebrisMinSize = 0.2f;
    desc.DebrisMaxSize = 0.4f;
    desc.InnerTexScale = 0.5f;
    desc.MinY = -0.5f;
    desc.MaxY = 0.5f;
    desc.OctaveCount = 3;
    desc.OctavePersistence = 0.5f;
    return desc;
}

// Sets the constants the sea floor reads and puts them back afterwards.
class GroundConstants {
public:
    // The initialisers copy the old values before the body overwrites the globals.
    GroundConstants()
        : m_Extend(GROUND_OUTER_RECT_EXTEND_SIZE), m_Sector(GroundSectorSize), m_Light(GROUND_LIGHT_FACTOR),
          m_Normal(GROUND_NORMAL_INTENSITY)
    {
        GROUND_OUTER_RECT_EXTEND_SIZE = 2;
        GroundSectorSize = 8;
        GROUND_LIGHT_FACTOR = 0.75f;
        GROUND_NORMAL_INTENSITY = 1.0f;
    }
    ~GroundConstants()
    {
        GROUND_OUTER_RECT_EXTEND_SIZE = m_Extend;
        GroundSectorSize = m_Sector;
        GROUND_LIGHT_FACTOR = m_Light;
        GROUND_NORMAL_INTENSITY = m_Normal;
    }
    // A copy would put the globals back a second time, possibly in the middle of a test.
    GroundConstants(const GroundConstants&) = delete;
    GroundConstants& operator=(const GroundConstants&) = delete;

private:
    std::uint32_t m_Extend;
    std::uint32_t m_Sector;
    float m_Light;
    float m_Normal;
};

class GroundFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that the textures are added to a running engine
        // environment.
        EngineFixture::SetUp();
        AddTexture(L"Sand", {2, 2, {0xFFC8B078, 0xFFA89060, 0xFFA89060, 0xFFC8B078}});
        AddTexture(L"Shells", {1, 1, {0xFFFFFFFF}});
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the constants are
    // restored even when a test fails halfway.
    GroundConstants m_Constants;
};

} // namespace enginetest
