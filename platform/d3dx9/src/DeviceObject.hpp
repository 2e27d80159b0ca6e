// A D3DX object made for a device: it holds a reference on the device for its
// whole life and hands it out through GetDevice.
#pragma once

#include <d3d9.h>

#include "ComObject.hpp"

namespace d3dx {

template <class Interface>
class DeviceObject : public ComObject<Interface> {
public:
    STDMETHOD(GetDevice)(LPDIRECT3DDEVICE9* ppDevice) override
    {
        if (!ppDevice)
            return D3DERR_INVALIDCALL;
        m_Device->AddRef();
        *ppDevice = m_Device;
        return D3D_OK;
    }

protected:
    explicit DeviceObject(IDirect3DDevice9* device) : m_Device(device) { m_Device->AddRef(); }
    ~DeviceObject() override { m_Device->Release(); }

    IDirect3DDevice9* const m_Device;
};

} // namespace d3dx
