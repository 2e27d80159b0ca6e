// The engine's device fixture with the resources the gameplay readers take by
// name: two meshes, two textures and the particle texture "Dot".
#pragma once

#include <vector>

#include "game/res/D3dTexture.hpp"
#include "game/res/QMesh.hpp"
#include "tests/game/engine/ParticleDeviceFixture.hpp"

namespace gameplaytest {

class GameplayFixture : public enginetest::ParticleDeviceFixture {
protected:
    void SetUp() override
    {
        ParticleDeviceFixture::SetUp();
        if (HasFatalFailure())
            return;
        enginetest::MeshFile quad;
        enginetest::AddQuad(quad, -0.5f, -0.5f, 0.5f, 0.5f, 0.0f);
        m_MeshA = AddMesh(L"Msh_A", quad);
        m_MeshB = AddMesh(L"Msh_B", quad);
        m_TexA = AddTexture(L"Tex_A", {1, 1, {0xFF00FF00}});
        m_TexB = AddTexture(L"Tex_B", {1, 1, {0xFFFF0000}});
    }

    // Every resource of the fixture back to no lock.
    void ExpectUnlocked() const
    {
        for (const res::IResource* r : std::vector<const res::IResource*>{m_MeshA, m_MeshB, m_TexA, m_TexB})
            EXPECT_EQ(r->GetLockCount(), 0) << std::string(r->GetName().begin(), r->GetName().end());
    }

    res::QMesh* m_MeshA = nullptr;
    res::QMesh* m_MeshB = nullptr;
    res::D3dTexture* m_TexA = nullptr;
    res::D3dTexture* m_TexB = nullptr;
};

} // namespace gameplaytest
