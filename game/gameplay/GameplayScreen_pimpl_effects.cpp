// Short-lived particle effects and the level sounds.
#include "game/gameplay/GameplayScreen_pimpl.hpp"

#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/ParticleEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/sound/Sound.hpp"

void GameplayScreen_pimpl::PlayLevelSound(LevelSound which)
{
    // An entry without a sound is null and stays silent.
    if (sound::Sound* s = Sounds[which])
        s->Play();
}

void GameplayScreen_pimpl::SpawnTimedEffect(const std::wstring& name, const common::VEC3& position, float radius)
{
    const PARTICLE_DESC& desc = *g_ParticleDescs->MustGet(name);
    auto effect = std::make_shared<ParticleEntity>(desc, radius);
    effect->Position = position;
    effect->WorldValid = false;
    // The effect lives for nine tenths of its period, so a period of 2 gives 1.8 on the countdown
    // in UpdateTimedEffects.
    TimedEffects.push_back({effect, 0.9f * desc.Period});
    // The scene is handed a raw pointer while TimedEffects keeps the effect alive, so it must be
    // unregistered before its entry is erased.
    Scene->RegisterEntity(effect.get());
}

void GameplayScreen_pimpl::SpawnCellEffect(std::uint32_t x, std::uint32_t y, const std::wstring& name, float yOffset,
                                           float radius)
{
    // The half moves from the cell's corner to its centre: cell 3 gives 3.5.
    const float wx = static_cast<float>(x) + 0.5f;
    const float wz = static_cast<float>(y) + 0.5f;
    SpawnTimedEffect(name, {wx, Scene->GetGroundHeight(wx, wz) + yOffset, wz}, radius);
}
