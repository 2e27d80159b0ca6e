// A material entity showing a mesh resource, one part per subset. Skinned
// meshes are posed on the processor with up to two animations cross-faded and
// written into the engine's shared skinning buffer each frame; the entity can
// also turn smoothly to a new orientation over time.
#pragma once

#include <cstdint>

#include "Common/MathTypes.hpp"
#include "game/engine/MaterialEntity.hpp"

namespace res {
class QMesh;
} // namespace res

// Animation slot flags.
constexpr std::uint32_t ANIM_REVERSED = 0x01;
// One cycle is twice the length, the second half played backwards.
constexpr std::uint32_t ANIM_PING_PONG = 0x02;
constexpr std::uint32_t ANIM_LOOPED = 0x10;
constexpr std::uint32_t ANIM_NONE = 0xFFFFFFFF;

struct ANIMATION_SLOT {
    // The animation's number in the mesh; ANIM_NONE for none.
    std::uint32_t Index = ANIM_NONE;
    // Seconds played, already multiplied by the speed.
    float Time = 0.0f;
    float Speed = 1.0f;
    std::uint32_t Flags = 0;
};

class MeshEntity : public MaterialEntity {
public:
    // Lock the mesh for the entity's life. A skinned mesh with more vertices
    // than the skinning buffer holds is refused.
    MeshEntity(res::QMesh* mesh, Material* material);
    MeshEntity(res::QMesh* mesh, Material* const* materials, std::uint32_t count);
    ~MeshEntity() override;

    void Update() override;
    std::uint32_t GetPartCount() override;
    void BeginDraw() override;
    void DrawPart(std::uint32_t part, Scene* scene) override;

    // Plays an animation from its start at once, dropping any fade and queued
    // one; ANIM_NONE shows the rest pose.
    void SetAnimation(std::uint32_t index, std::uint32_t flags, float speed);
    // The current animation's speed, from now on.
    void SetAnimationSpeed(float speed) { m_Current.Speed = speed; }
    // The animation that takes over once the current one has completed its
    // first cycle, starting at the given time.
    void QueueAnimation(std::uint32_t index, std::uint32_t flags, float speed, float time = 0.0f);
    // Whether a queued animation fades in over the given seconds.
    void SetCrossFade(bool on, float duration);
    // A smooth turn over the given seconds of the game clock; a duration of 0
    // or less stops a running turn where it is.
    void RotateTo(const common::QUATERNION& target, float duration);

    // The pose time of a slot's time.
    static float WrapAnimTime(float time, std::uint32_t flags, float length);

    res::QMesh* GetMesh() const { return m_Mesh; }
    const ANIMATION_SLOT& GetPreviousAnimation() const { return m_Previous; }
    const ANIMATION_SLOT& GetCurrentAnimation() const { return m_Current; }
    const ANIMATION_SLOT& GetQueuedAnimation() const { return m_Queued; }
    bool IsTurning() const { return m_Turning; }
    // Seconds the running fade has lasted, and its length.
    float GetCrossFadeElapsed() const { return m_CrossFadeElapsed; }
    float GetCrossFadeLength() const { return m_CrossFadeLength; }
    // Where this frame's skinned vertices start in the skinning buffer.
    std::uint32_t GetSkinnedFirstVertex() const { return m_SkinnedFirstVertex; }

private:
    void LockMesh();
    float GetLength(const ANIMATION_SLOT& slot) const;
    float GetPoseTime(const ANIMATION_SLOT& slot) const;
    void WriteSkinnedVertices();

    res::QMesh* m_Mesh;
    bool m_Turning = false;
    float m_TurnStartTime = 0.0f;
    float m_TurnEndTime = 0.0f;
    common::QUATERNION m_TurnStart{0.0f, 0.0f, 0.0f, 1.0f};
    common::QUATERNION m_TurnTarget{0.0f, 0.0f, 0.0f, 1.0f};
    ANIMATION_SLOT m_Previous;
    ANIMATION_SLOT m_Current;
    ANIMATION_SLOT m_Queued;
    bool m_CrossFade = false;
    float m_CrossFadeDuration = 0.0f;
    float m_CrossFadeElapsed = 0.0f;
    float m_CrossFadeLength = 0.0f;
    std::uint32_t m_SkinnedFirstVertex = 0;
};
