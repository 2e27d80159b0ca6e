// Sets the device states the font draws with and puts back, when it goes, what
// it found. A state the device cannot report, or one beyond the first CAPACITY
// that differ, is set and left as set.
#pragma once

#include <array>
#include <cstddef>

#include <d3d9.h>

namespace d3dx {

class DrawStateSaver {
public:
    static constexpr std::size_t CAPACITY = 32;

    explicit DrawStateSaver(IDirect3DDevice9* device);
    DrawStateSaver(const DrawStateSaver&) = delete;
    DrawStateSaver& operator=(const DrawStateSaver&) = delete;
    ~DrawStateSaver();

    void SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    void SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    void SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    // Texture of stage 0, the vertex format in place of any declaration, and no
    // shaders.
    void SetTextureAndFvf(IDirect3DBaseTexture9* texture, DWORD fvf);
    // Stream 0, which drawing from memory leaves unset.
    void KeepStream();

private:
    struct SAVED {
        int kind;
        DWORD index;
        DWORD type;
        DWORD value;
    };

    // Keeps the old value when the device gave one that differs; false when
    // the state already has the value.
    bool Remember(HRESULT got, int kind, DWORD index, DWORD type, DWORD old, DWORD value);

    IDirect3DDevice9* m_Device;
    // Kept in place: the font makes one saver a draw.
    std::array<SAVED, CAPACITY> m_Saved;
    std::size_t m_SavedCount = 0;
    bool m_SavedTexture = false;
    IDirect3DBaseTexture9* m_Texture = nullptr;
    bool m_SavedFvf = false;
    DWORD m_Fvf = 0;
    IDirect3DVertexDeclaration9* m_Declaration = nullptr;
    IDirect3DVertexShader9* m_VertexShader = nullptr;
    IDirect3DPixelShader9* m_PixelShader = nullptr;
    bool m_SavedStream = false;
    IDirect3DVertexBuffer9* m_Stream = nullptr;
    UINT m_StreamOffset = 0;
    UINT m_StreamStride = 0;
};

} // namespace d3dx
