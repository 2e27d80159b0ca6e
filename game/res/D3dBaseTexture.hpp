// What the two texture resources share: the created object as the base
// texture that users bind to the texture stages, and the file it comes from.
#pragma once

#include <string>

#include <d3d9.h>

#include "game/res/D3dResource.hpp"

namespace res {

class D3dBaseTexture : public D3dResource {
public:
    D3dBaseTexture(const std::wstring& name, const std::wstring& context, const std::wstring& fileName,
                   bool disableMipMapping);

    // Null while the texture does not exist (not loaded, unloaded, or made
    // while the device was lost): binding null draws without texture.
    IDirect3DBaseTexture9* GetBaseTexture() const { return m_BaseTexture; }
    const std::wstring& GetFileName() const { return m_FileName; }
    bool IsMipMappingDisabled() const { return m_DisableMipMapping; }

protected:
    // Both kinds are made in the managed pool, which keeps them across device resets.
    void OnResetDevice() override {}
    void OnLostDevice() override {}

    IDirect3DBaseTexture9* m_BaseTexture = nullptr;
    std::wstring m_FileName;
    bool m_DisableMipMapping;
};

} // namespace res
