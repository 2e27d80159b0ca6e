// Evaluates and draws one parametric particle system: a fixed number of point
// sprites whose position, colour and size are closed-form functions of the
// game clock, varied per particle by four random numbers drawn once.
#pragma once

#include <vector>

#include "Common/MathTypes.hpp"
#include "game/engine/PARTICLE_DESC.hpp"
#include "game/engine/ParticleDrawing.hpp"

class Scene;

namespace common {
class Tokenizer;
} // namespace common

namespace res {
class D3dTexture;
} // namespace res

// Drawn once per particle, each in [0, 1).
struct PARTICLE_RANDOM_TERMS {
    float r0, r1, r2, r3;
};

class ParticleRenderer {
public:
    // Depth-tested particles of the description; throws when its texture is
    // missing or no 2D texture, or the description cannot be drawn.
    explicit ParticleRenderer(const PARTICLE_DESC& desc);
    // Particles over everything drawn before, described by the block the
    // tokenizer stands on (the level's screen particles).
    explicit ParticleRenderer(common::Tokenizer& tokenizer);
    virtual ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // All particles at the game clock's time, as one point list.
    virtual void Draw(Scene* scene, const common::MATRIX& world);

    // The count vertices of the particles at that game-clock time, in order.
    void Evaluate(float time, PARTICLE_VERTEX* vertices) const;

    const PARTICLE_DESC& GetDesc() const { return m_Desc; }
    const std::vector<PARTICLE_RANDOM_TERMS>& GetRandomTerms() const { return m_RandomTerms; }
    float GetStartTime() const { return m_StartTime; }
    float GetMeanSize() const { return m_MeanSize; }
    bool IsWithoutDepthTest() const { return m_WithoutDepthTest; }

private:
    void Init();
    // Four values of the shared generator per particle, in the order r0 to r3.
    void InitRandomTerms();

    PARTICLE_DESC m_Desc;
    std::vector<PARTICLE_RANDOM_TERMS> m_RandomTerms;
    res::D3dTexture* m_Texture = nullptr;
    bool m_WithoutDepthTest = false;
    float m_StartTime = 0.0f;
    float m_MeanSize = 0.0f;
};
