// The model viewer of the tool mode: one mesh and one texture of the game data,
// given by path on the command line, on a dark blue background with a
// turntable camera. Keys switch the material's states and pick and play the
// mesh's animations; a grid with the axes and the bounding box can be shown.
// Esc closes the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/engine/Scene.hpp"
#include "game/frame/BaseScreen.hpp"

class Material;
class MeshEntity;

namespace res {
class D3dFont;
class D3dTexture;
class QMesh;
} // namespace res

class ModelViewerScreen : public BaseScreen {
public:
    enum Direction : std::uint32_t { DIRECTION_NORMAL = 0, DIRECTION_BACKWARDS = 1, DIRECTION_BIDIRECTIONAL = 2 };

    // Loads both files at once; a file that cannot be loaded throws the
    // resource's error, and nothing the screen made stays behind.
    ModelViewerScreen(const std::wstring& meshPath, const std::wstring& texturePath);
    ~ModelViewerScreen() override;
    ModelViewerScreen(const ModelViewerScreen&) = delete;
    ModelViewerScreen& operator=(const ModelViewerScreen&) = delete;

    // Every key is taken.
    bool OnKeyDown(std::uint32_t key) override;
    // While the left button is held, the move turns the camera.
    bool OnMouseMove(const common::VEC2& pos) override;
    bool OnMouseButton(const common::VEC2& pos, frame::MouseButton button, frame::MouseAction action) override;
    // Toward the model; the distance stops at 0.
    bool OnMouseWheel(const common::VEC2& pos, float lines) override;

    std::uint32_t GetClearColor() override { return 0xFF000040; }
    void Draw3D() override;
    void Draw2D() override;
    ScreenCommand Update(bool active) override;

    const std::wstring& GetInfoText() const { return m_InfoText; }
    const std::wstring& GetGridText() const { return m_GridText; }
    const std::wstring& GetMaterialText() const { return m_MaterialText; }
    const std::wstring& GetAnimationText() const { return m_AnimationText; }
    Scene& GetScene() { return *m_Scene; }
    const Material& GetMaterial() const { return *m_Material; }
    MeshEntity& GetEntity() const { return *m_Entity; }
    res::QMesh* GetMesh() const { return m_Mesh; }
    res::D3dTexture* GetTexture() const { return m_Texture; }
    bool IsRotating() const { return m_Rotating; }
    bool IsGridShown() const { return m_GridShown; }
    // ANIM_NONE when none is selected.
    std::uint32_t GetAnimationIndex() const { return m_AnimationIndex; }
    Direction GetDirection() const { return m_Direction; }
    bool IsRepeating() const { return m_Repeat; }
    float GetSpeed() const { return m_Speed; }

private:
    // The selected animation from its start, with the current flags and speed.
    void ApplyAnimation();
    // The entity made anew over the new material, which the screen now owns.
    void RebuildEntity(Material* material);
    // The form the blend mode and threshold ask for: blended, else
    // alpha-tested, else plain.
    Material* MakeMaterial(bool lighting, bool twoSided, std::uint8_t threshold, std::uint32_t blendMode) const;
    void BuildGridText();
    void BuildMaterialText();
    void BuildAnimationText();
    void AddGrid() const;
    void ReleaseAll();

    std::wstring m_MeshPath;
    std::wstring m_TexturePath;
    std::wstring m_InfoText;
    std::wstring m_GridText;
    std::wstring m_MaterialText;
    std::wstring m_AnimationText;
    res::D3dFont* m_Font = nullptr;
    res::D3dTexture* m_Texture = nullptr;
    res::QMesh* m_Mesh = nullptr;
    std::unique_ptr<Scene> m_Scene;
    std::unique_ptr<Material> m_Material;
    std::unique_ptr<MeshEntity> m_Entity;
    bool m_Rotating = false;
    bool m_GridShown = true;
    std::uint32_t m_AnimationIndex = 0xFFFFFFFF;
    Direction m_Direction = DIRECTION_NORMAL;
    bool m_Repeat = true;
    float m_Speed = 1.0f;
};
