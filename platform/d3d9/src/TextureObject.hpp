// The COM side that 2D and cube textures share: IDirect3DResource9 and
// IDirect3DBaseTexture9 over a Texture.
#pragma once

#include <algorithm>

#include "ResourceObject.hpp"
#include "Texture.hpp"

namespace d3d9 {

// ComInterface must derive from IDirect3DBaseTexture9, because Interface() converts to it and the
// overrides below implement its methods.
template <class ComInterface>
class TextureObject : public ResourceObject<ComInterface>, public Texture {
public:
    TextureObject(Device& device, GLenum target, UINT faces, const FORMAT_INFO& format, UINT width, UINT height,
                  UINT levels, DWORD usage, D3DPOOL pool)
        : ResourceObject<ComInterface>(device, pool == D3DPOOL_DEFAULT),
          Texture(device, target, faces, format, width, height, levels, usage, pool)
    {
    }

    // Device::GetTexture holds only a Texture and gets through this the COM pointer it hands out.
    IDirect3DBaseTexture9* Interface() override { return this; }

    // Only managed textures have a level of detail: the most detailed level sampled.
    STDMETHOD_(DWORD, SetLOD)(DWORD LODNew) override
    {
        if (Pool() != D3DPOOL_MANAGED)
            return 0;
        const DWORD previous = m_Lod;
        // A request past the last level stops there: with 4 levels, 9 becomes 3. GetLOD then
        // reports the clamped value, the same one the texture was given.
        m_Lod = std::min<DWORD>(LODNew, LevelCount() - 1);
        SetBaseLevel(m_Lod);
        return previous;
    }
    STDMETHOD_(DWORD, GetLOD)() override { return m_Lod; }
    STDMETHOD_(DWORD, GetLevelCount)() override { return LevelCount(); }
    STDMETHOD(SetAutoGenFilterType)(D3DTEXTUREFILTERTYPE FilterType) override
    {
        if (FilterType == D3DTEXF_NONE)
            return D3DERR_INVALIDCALL;
        m_AutoGenFilter = FilterType;
        return D3D_OK;
    }
    STDMETHOD_(D3DTEXTUREFILTERTYPE, GetAutoGenFilterType)() override { return m_AutoGenFilter; }
    // The Texture:: prefix is needed: without it the call would find this override again and
    // recurse without end.
    STDMETHOD_(void, GenerateMipSubLevels)() override { Texture::GenerateMipSubLevels(); }

private:
    DWORD m_Lod = 0;
    D3DTEXTUREFILTERTYPE m_AutoGenFilter = D3DTEXF_LINEAR;
};

} // namespace d3d9
