// D3DX 9 effects. The game draws with the fixed-function pipeline, so an effect
// here is the set of parameters its file declares: it answers their handles and
// the device-loss calls; it compiles and runs no shader.
#pragma once

#include <d3d9.h>

#include "d3dx9core.h"
#include "d3dx9shader.h"

struct ID3DXEffectPool;
typedef ID3DXEffectPool* LPD3DXEFFECTPOOL;

inline const IID IID_ID3DXBaseEffect = {0x017C18AC, 0x103F, 0x4417, {0x8C, 0x51, 0x6B, 0xF6, 0xEF, 0x1E, 0x56, 0xBE}};
inline const IID IID_ID3DXEffect = {0xF6CEB4B3, 0x4E4C, 0x40DD, {0xB8, 0x83, 0x8D, 0x8D, 0xE5, 0xEA, 0x0C, 0xD5}};

struct ID3DXBaseEffect : public IUnknown {
    // hParameter null looks among the top-level parameters; the result is null
    // for a name the effect does not declare.
    STDMETHOD_(D3DXHANDLE, GetParameterByName)(D3DXHANDLE hParameter, LPCSTR pName) PURE;
};
typedef ID3DXBaseEffect* LPD3DXBASEEFFECT;

struct ID3DXEffect : public ID3DXBaseEffect {
    STDMETHOD(GetDevice)(LPDIRECT3DDEVICE9* ppDevice) PURE;
    STDMETHOD(OnLostDevice)() PURE;
    STDMETHOD(OnResetDevice)() PURE;
};
typedef ID3DXEffect* LPD3DXEFFECT;

// Reads the parameters declared at the top level of an effect's source text
// (type, name, optional array size, semantic, annotations and initialiser).
// Text that does not read as an effect fails with E_FAIL and a compiler-style
// message in *ppCompilationErrors ("memory(line,column): error: ...").
HRESULT WINAPI D3DXCreateEffect(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataLen,
                                CONST D3DXMACRO* pDefines, LPD3DXINCLUDE pInclude, DWORD Flags,
                                LPD3DXEFFECTPOOL pPool, LPD3DXEFFECT* ppEffect,
                                LPD3DXBUFFER* ppCompilationErrors);
