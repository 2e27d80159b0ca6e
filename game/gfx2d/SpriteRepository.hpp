// Every sprite of the game under its name: those of the sprite definition
// file and those screens register over textures they hold.
#pragma once

#include <map>
#include <string>

#include "Common/SharedPtr.hpp"
#include "game/gfx2d/Sprite.hpp"

namespace gfx2d {

class SpriteRepository {
public:
    SpriteRepository() = default;
    SpriteRepository(const SpriteRepository&) = delete;
    SpriteRepository& operator=(const SpriteRepository&) = delete;

    // Takes ownership, also when the name is taken: that sprite is destroyed and the call throws.
    void AddSprite(const std::wstring& name, Sprite* sprite);
    // False when no entry holds the sprite.
    bool RemoveSprite(Sprite* sprite);
    // Null for an unknown name.
    Sprite* GetSprite(const std::wstring& name) const;
    Sprite* MustGetSprite(const std::wstring& name) const;

    // Adds every sprite the text defines; stops at the first error, keeping those added before it.
    void LoadFromString(const std::wstring& text);

    std::size_t GetCount() const { return m_Sprites.size(); }

private:
    std::map<std::wstring, SharedPtr<Sprite>> m_Sprites;
};

extern SpriteRepository* g_SpriteRepository;

} // namespace gfx2d
