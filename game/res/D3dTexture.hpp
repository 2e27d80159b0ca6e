// A 2D texture from an image file, in the managed pool: made once per load,
// kept across device resets.
#pragma once

#include <d3d9.h>

#include "game/res/D3dBaseTexture.hpp"

namespace res {

class D3dTexture : public D3dBaseTexture {
public:
    // A key colour of 0 keys out nothing; a format of 0 keeps the file's own.
    D3dTexture(const std::wstring& name, const std::wstring& context, const std::wstring& fileName,
               bool disableMipMapping, D3DCOLOR keyColor, D3DFORMAT format);
    ~D3dTexture() override;

    IDirect3DTexture9* GetTexture() const { return m_Texture; }
    // Of level 0, in texels, once the texture has been made.
    UINT GetWidth() const { return m_Width; }
    UINT GetHeight() const { return m_Height; }
    D3DCOLOR GetKeyColor() const { return m_KeyColor; }
    D3DFORMAT GetFormat() const { return m_Format; }

protected:
    void OnDeviceCreate() override;
    void OnDeviceDestroy() override;

private:
    void ReleaseTexture();

    IDirect3DTexture9* m_Texture = nullptr;
    UINT m_Width = 0;
    UINT m_Height = 0;
    D3DCOLOR m_KeyColor;
    D3DFORMAT m_Format;
};

} // namespace res
