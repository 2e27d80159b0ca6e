// A cube texture from a cube-map DDS file, in the managed pool: made once per
// load, kept across device resets.
#pragma once

#include <d3d9.h>

#include "game/res/D3dBaseTexture.hpp"

namespace res {

class D3dCubeTexture : public D3dBaseTexture {
public:
    // Always with mip-mapping.
    D3dCubeTexture(const std::wstring& name, const std::wstring& context, const std::wstring& fileName);
    ~D3dCubeTexture() override;

    IDirect3DCubeTexture9* GetCubeTexture() const { return m_CubeTexture; }
    // Of level 0, once the texture has been made.
    UINT GetEdgeLength() const { return m_EdgeLength; }

protected:
    void OnDeviceCreate() override;
    void OnDeviceDestroy() override;

private:
    void ReleaseTexture();

    IDirect3DCubeTexture9* m_CubeTexture = nullptr;
    UINT m_EdgeLength = 0;
};

} // namespace res
