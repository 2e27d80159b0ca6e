#include "StateBlock.hpp"

#include "Device.hpp"

namespace d3d9 {

// State blocks count as default-pool objects: Direct3D 9 wants them released before a Reset.
StateBlock::StateBlock(Device& device) : DeviceChild(device, true), m_State(device.State())
{
}

HRESULT StateBlock::Capture()
{
    m_State = OwnerDevice().State();
    return D3D_OK;
}

HRESULT StateBlock::Apply()
{
    OwnerDevice().ApplyState(m_State);
    return D3D_OK;
}

} // namespace d3d9
