// A state block of all device state (D3DSBT_ALL): made with the device's
// current state, Capture takes it again, Apply gives it back to the device.
#pragma once

#include "DeviceState.hpp"
#include "Resource.hpp"

namespace d3d9 {

class StateBlock final : public DeviceChild<IDirect3DStateBlock9> {
public:
    explicit StateBlock(Device& device);

    STDMETHOD(Capture)() override;
    STDMETHOD(Apply)() override;

protected:
    bool IsInterface(REFIID riid) const override { return riid == IID_IDirect3DStateBlock9; }

private:
    D3D9_STATE m_State;
};

} // namespace d3d9
