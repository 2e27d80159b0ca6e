/*
 * Answers name lookups on an effect from a list of parameter names, and builds that effect from
 * source text. D3DXCreateEffect runs the text through ParseEffectParameters, then either hands the
 * message back in a Buffer or moves the names into a new Effect.
 */
#include "Effect.hpp"

#include <cstring>
#include <new>

#include "Buffer.hpp"
#include "EffectParser.hpp"

namespace d3dx {

Effect::Effect(IDirect3DDevice9* device, std::vector<std::string> parameters)
    : DeviceObject(device), m_Parameters(std::move(parameters))
{
}

HRESULT Effect::QueryInterface(REFIID riid, void** ppvObj)
{
    return QueryAmong(riid, ppvObj, {&IID_IUnknown, &IID_ID3DXBaseEffect, &IID_ID3DXEffect});
}

D3DXHANDLE Effect::GetParameterByName(D3DXHANDLE hParameter, LPCSTR pName)
{
    // Structure members are not read, so only the top level has parameters.
    if (hParameter || !pName)
        return nullptr;
    // The match is exact, case included, and the handle points into the stored string, so it must
    // not be used after the effect is gone.
    for (const std::string& parameter : m_Parameters)
        if (parameter == pName)
            return parameter.c_str();
    return nullptr;
}

} // namespace d3dx

HRESULT WINAPI D3DXCreateEffect(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataLen, CONST D3DXMACRO*,
                                LPD3DXINCLUDE, DWORD, LPD3DXEFFECTPOOL, LPD3DXEFFECT* ppEffect,
                                LPD3DXBUFFER* ppCompilationErrors)
{
    // Both outputs are cleared before the arguments are checked, so a failed call leaves no stale
    // pointer.
    if (ppEffect)
        *ppEffect = nullptr;
    if (ppCompilationErrors)
        *ppCompilationErrors = nullptr;
    if (!pDevice || !pSrcData || SrcDataLen == 0 || !ppEffect)
        return D3DERR_INVALIDCALL;
    try {
        d3dx::EFFECT_PARSE parse =
            d3dx::ParseEffectParameters(std::string_view(static_cast<const char*>(pSrcData), SrcDataLen));
        if (!parse.error.empty()) {
            if (ppCompilationErrors) {
                // Two extra bytes hold the newline and the terminating zero: a 40-character
                // message takes 42 bytes.
                std::vector<BYTE> text(parse.error.size() + 2);
                std::memcpy(text.data(), parse.error.data(), parse.error.size());
                text[parse.error.size()] = '\n';
                *ppCompilationErrors = new d3dx::Buffer(std::move(text));
            }
            return E_FAIL;
        }
        *ppEffect = new d3dx::Effect(pDevice, std::move(parse.parameters));
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
