/*
 * Drives the two parts of a resource through loading, unloading and device events. The managed
 * part is made first and released last, and a flag for each part keeps it from being made or
 * released twice.
 */
#include "game/res/D3dResource.hpp"

#include "game/frame/Device.hpp"

namespace res {

void D3dResource::OnLoad()
{
    if (frame::g_DeviceLost)
        return;
    OnDeviceCreate();
    m_ManagedCreated = true;
    try {
        OnResetDevice();
    } catch (...) {
        // The load fails as a whole: a later load makes the managed part again.
        m_ManagedCreated = false;
        OnDeviceDestroy();
        throw;
    }
    m_DefaultCreated = true;
}

void D3dResource::OnUnload()
{
    if (m_DefaultCreated) {
        m_DefaultCreated = false;
        OnLostDevice();
    }
    if (m_ManagedCreated) {
        m_ManagedCreated = false;
        OnDeviceDestroy();
    }
}

void D3dResource::OnEvent(int type, void*)
{
    if (GetState() == Unloaded)
        return;
    if (type == EVENT_DEVICE_LOST) {
        if (m_DefaultCreated) {
            m_DefaultCreated = false;
            OnLostDevice();
        }
    } else if (type == EVENT_DEVICE_RESET) {
        // The managed part is missing here when the resource was loaded while the device was lost.
        if (!m_ManagedCreated) {
            OnDeviceCreate();
            m_ManagedCreated = true;
        }
        if (!m_DefaultCreated) {
            OnResetDevice();
            m_DefaultCreated = true;
        }
    }
}

} // namespace res
