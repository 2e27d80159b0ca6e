// The game's enemy types by name, read once at start-up from the file the game
// constants name.
#pragma once

#include "game/app/UniversalCollection.hpp"
#include "game/gameplay/ENEMY_TYPE_DEF.hpp"

class EnemyTypeDefCollection : public UniversalCollection<ENEMY_TYPE_DEF> {
protected:
    void OnLoadBegin() override;
    void OnLoadEnd() override;
    // An error in a body names the enemy type it was found in.
    std::unique_ptr<ENEMY_TYPE_DEF> ParseItem(const std::wstring& name, common::Tokenizer& tokenizer) override;
};

// From the application's OnCreate to its OnDestroy.
extern EnemyTypeDefCollection* g_EnemyTypeDefs;
