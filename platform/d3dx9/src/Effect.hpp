// ID3DXEffect as the fixed-function game needs it: the declared parameters,
// answered by name, and the device-loss calls, which have nothing to do.
#pragma once

#include <string>
#include <vector>

#include <d3dx9.h>

#include "DeviceObject.hpp"

namespace d3dx {

class Effect final : public DeviceObject<ID3DXEffect> {
public:
    Effect(IDirect3DDevice9* device, std::vector<std::string> parameters);

    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObj) override;
    STDMETHOD_(D3DXHANDLE, GetParameterByName)(D3DXHANDLE hParameter, LPCSTR pName) override;
    STDMETHOD(OnLostDevice)() override { return D3D_OK; }
    STDMETHOD(OnResetDevice)() override { return D3D_OK; }

private:
    // A parameter's handle is its name's text here, stable for the effect's life.
    std::vector<std::string> m_Parameters;
};

} // namespace d3dx
