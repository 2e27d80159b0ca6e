// The game's state particle descriptions by name, read once at start-up from the file the
// game constants name.
#pragma once

#include "game/app/UniversalCollection.hpp"
#include "game/engine/STATE_PARTICLE_DESC.hpp"

class StateParticleDescCollection : public UniversalCollection<STATE_PARTICLE_DESC> {
protected:
    void OnLoadBegin() override;
    void OnLoadEnd() override;
    // An error in a body names the description it was found in.
    std::unique_ptr<STATE_PARTICLE_DESC> ParseItem(const std::wstring& name, common::Tokenizer& tokenizer) override;
};

// From the application's OnCreate to its OnDestroy.
extern StateParticleDescCollection* g_StateParticleDescs;
