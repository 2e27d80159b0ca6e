// Entities that record when the scene draws and updates them, with the states
// the scene left for them, and a fixture holding the scene's textures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <d3d9.h>

#include "game/engine/Material.hpp"
#include "game/engine/MaterialEntity.hpp"
#include "game/engine/TextEntity.hpp"
#include "game/frame/Device.hpp"
#include "tests/game/engine/GroundFixture.hpp"

namespace enginetest {

// Test entities whose Update and Draw do nothing but report to a RECORDER. An update raises a
// counter; a draw reads the fog switch and light 0 back from the device and appends them to a
// vector that the test supplies. Entities given the same vector thus leave their drawing order in
// it. The fixture builds on the ground's: it adds and locks its textures after the base is set up,
// and lets go of them before the base is taken down.
struct DRAW_RECORD {
    const Entity* Drawn;
    DWORD FogEnabled;
    D3DLIGHT9 Light;
};

// What one entity does when drawn or updated.
struct RECORDER {
    // Not owned and not checked for null: the vector must outlive the last draw.
    std::vector<DRAW_RECORD>* Draws;
    int Updates = 0;

    void Drawn(const Entity* entity) const
    {
        // Zeroed first, so a query that fails without writing leaves fog off and a blank light
        // instead of stray values.
        DRAW_RECORD record{entity, 0, {}};
        frame::Dev->GetRenderState(D3DRS_FOGENABLE, &record.FogEnabled);
        frame::Dev->GetLight(0, &record.Light);
        Draws->push_back(record);
    }
};

class RecordingMaterialEntity : public MaterialEntity {
public:
    RecordingMaterialEntity(Material* const* materials, std::uint32_t count, std::vector<DRAW_RECORD>* draws)
        : MaterialEntity(materials, count), Record{draws}
    {
    }
    void Update() override { ++Record.Updates; }
    void Draw(Scene*) override { Record.Drawn(this); }
    std::uint32_t GetPartCount() override { return 1; }
    // Left empty, like DrawPart: drawing this entity part by part leaves no record, only Draw
    // does.
    void BeginDraw() override {}
    void DrawPart(std::uint32_t, Scene*) override {}
    RECORDER Record;
};

class RecordingEntity : public Entity {
public:
    explicit RecordingEntity(std::vector<DRAW_RECORD>* draws) : Record{draws} {}
    void Update() override { ++Record.Updates; }
    void Draw(Scene*) override { Record.Drawn(this); }
    RECORDER Record;
};

class RecordingTextEntity : public TextEntity {
public:
    explicit RecordingTextEntity(std::vector<DRAW_RECORD>* draws) : Record{draws} {}
    void Update() override { ++Record.Updates; }
    void Draw(Scene*) override { Record.Drawn(this); }
    RECORDER Record;
};

// The ground's textures, and "Fog", "Caustics" and "Shadow" held loaded as the
// resource file's lock option holds them.
class SceneTestFixture : public GroundFixture {
protected:
    void SetUp() override
    {
        GroundFixture::SetUp();
        m_FogTexture = AddTexture(L"Fog", {1, 1, {0xFF00FF00}});
        m_CausticsTexture = AddTexture(L"Caustics", {1, 1, {0xFF0000FF}});
        m_ShadowTexture = AddTexture(L"Shadow", {1, 1, {0xFF000000}});
        for (res::D3dTexture* t : {m_FogTexture, m_CausticsTexture, m_ShadowTexture})
            t->Lock();
    }

    void TearDown() override
    {
        for (res::D3dTexture* t : {m_FogTexture, m_CausticsTexture, m_ShadowTexture})
            if (t != nullptr)
                t->Unlock();
        m_Materials.clear();
        GroundFixture::TearDown();
    }

    // Takes ownership, so the material must come from new and have no other owner. The returned
    // pointer holds until TearDown clears the list.
    Material* AddMaterial(Material* material)
    {
        m_Materials.emplace_back(material);
        return material;
    }

    res::D3dTexture* m_FogTexture = nullptr;
    res::D3dTexture* m_CausticsTexture = nullptr;
    res::D3dTexture* m_ShadowTexture = nullptr;
    std::vector<std::unique_ptr<Material>> m_Materials;
};

} // namespace enginetest
