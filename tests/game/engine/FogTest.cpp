// The fog's device states for each mode, and a fogged draw read back.
#include <bit>
#include <cmath>

#include <gtest/gtest.h>

#include "game/engine/FOG_DESC.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MATERIAL_DESC.hpp"
#include "game/engine/MeshEntity.hpp"
#include "tests/game/engine/EngineFixture.hpp"

namespace {

// Checks FOG_DESC::Apply in two ways: by reading render states back from the device, and by
// drawing two planes and reading their pixels. For the state test a marker value is written to the
// fog states first, so a state that Apply leaves alone can be told from one it sets. The markers
// have to be written again before each Apply, or values of the previous mode would pass for
// untouched ones.
class FogTest : public enginetest::EngineFixture {
protected:
    static DWORD State(D3DRENDERSTATETYPE state)
    {
        DWORD value = 0;
        frame::Dev->GetRenderState(state, &value);
        return value;
    }

    static void SetMarkers()
    {
        for (D3DRENDERSTATETYPE s : {D3DRS_FOGSTART, D3DRS_FOGEND, D3DRS_FOGDENSITY, D3DRS_FOGCOLOR, D3DRS_FOGTABLEMODE})
            frame::Dev->SetRenderState(s, 0x5A5A5A5A);
    }
};

TEST_F(FogTest, ApplySetsTheStatesOfItsMode)
{
    const DWORD marker = 0x5A5A5A5A;
    const struct {
        std::uint32_t Mode;
        bool Distances, Density;
    } cases[] = {{D3DFOG_LINEAR, true, false}, {D3DFOG_EXP, false, true}, {D3DFOG_EXP2, false, true}};
    FOG_DESC fog;
    fog.Color = 0xFF112233;
    fog.Start = 1.5f;
    fog.End = 7.0f;
    fog.Density = 0.35f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        // Clears away what the previous mode wrote; without it the EXP pass would still find the
        // linear distances.
        SetMarkers();
        fog.Mode = c.Mode;
        fog.Apply();
        EXPECT_EQ(State(D3DRS_FOGENABLE), static_cast<DWORD>(TRUE));
        EXPECT_EQ(State(D3DRS_FOGCOLOR), 0xFF112233u);
        EXPECT_EQ(State(D3DRS_FOGTABLEMODE), c.Mode);
        // Float render states travel as the raw bits of the float in a DWORD, hence the bit_cast
        // instead of a conversion. Linear fog uses the two distances, the exponential modes only
        // the density.
        EXPECT_EQ(State(D3DRS_FOGSTART), c.Distances ? std::bit_cast<DWORD>(1.5f) : marker);
        EXPECT_EQ(State(D3DRS_FOGEND), c.Distances ? std::bit_cast<DWORD>(7.0f) : marker);
        EXPECT_EQ(State(D3DRS_FOGDENSITY), c.Density ? std::bit_cast<DWORD>(0.35f) : marker);
    }
    SetMarkers();
    fog.Mode = D3DFOG_NONE;
    fog.Apply();
    EXPECT_EQ(State(D3DRS_FOGENABLE), static_cast<DWORD>(FALSE));
    // With fog off, Apply stops at the enable flag and the colour keeps its marker.
    EXPECT_EQ(State(D3DRS_FOGCOLOR), marker);
}

TEST_F(FogTest, LinearFogBlendsTheFogColourByDepth)
{
    enginetest::MeshFile file;
    // The near quad fills the left at depth 1, the far one the right at depth 6, so one frame
    // shows both cases.
    enginetest::AddQuad(file, -1.0f, -1.0f, 0.0f, 1.0f, 1.0f);
    enginetest::AddQuad(file, 0.0f, -6.0f, 6.0f, 6.0f, 6.0f);
    MATERIAL_DESC desc;
    desc.Color = 0xFFFF0000;
    // Without lighting the planes keep their pure red, and a change in a pixel comes from the fog
    // alone.
    desc.Lighting = false;
    Material red(desc);
    MeshEntity entity(AddMesh(L"Planes", file), &red);
    FOG_DESC fog;
    fog.Mode = D3DFOG_LINEAR;
    fog.Color = 0xFF0000FF;
    fog.Start = 2.0f;
    fog.End = 10.0f;
    BeginFrame(0xFF000000);
    fog.Apply();
    entity.Draw(nullptr);
    EndFrame();
    // Nearer than the start: no fog; at depth 6: half way to the end.
    EXPECT_EQ(Pixel(16, 24) & 0xFFFFFF, 0xFF0000u);
    const D3DCOLOR far = Pixel(48, 24);
    // The fog factor is (10 - 6) / (10 - 2) = 0.5, which mixes half of the red 255 with half of
    // the blue 255: about 128 in both channels, with 4 steps left for rounding.
    EXPECT_NEAR(static_cast<int>((far >> 16) & 0xFF), 128, 4);
    EXPECT_NEAR(static_cast<int>(far & 0xFF), 128, 4);
}

} // namespace
