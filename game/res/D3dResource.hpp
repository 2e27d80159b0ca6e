// A resource holding Direct3D objects, in two parts: the managed part survives
// a device reset (managed-pool textures and buffers, effects); the default
// part is released before every reset and made again after it (default-pool
// surfaces and buffers, fonts, the cursor surface).
#pragma once

#include "game/res/IResource.hpp"

namespace res {

class D3dResource : public IResource {
public:
    using IResource::IResource;

    bool IsManagedCreated() const { return m_ManagedCreated; }
    bool IsDefaultCreated() const { return m_DefaultCreated; }

protected:
    // While the device is lost nothing is made: the device-reset event makes both parts.
    void OnLoad() override;
    void OnUnload() override;

public:
    void OnEvent(int type, void* data) override;
    ~D3dResource() override = default;

protected:
    virtual void OnDeviceCreate() = 0;
    virtual void OnDeviceDestroy() = 0;
    virtual void OnResetDevice() = 0;
    virtual void OnLostDevice() = 0;

private:
    // Set only after the creating call has returned, cleared before the releasing call.
    bool m_ManagedCreated = false;
    bool m_DefaultCreated = false;
};

} // namespace res
