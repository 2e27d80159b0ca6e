// A Direct3D resource whose one object lives in the pool its creator chose: in
// the default pool the object is the default part, released before every
// device reset; in any other pool it is the managed part.
#pragma once

#include <d3d9.h>

#include "game/res/D3dResource.hpp"

namespace res {

class D3dPoolResource : public D3dResource {
public:
    D3dPoolResource(const std::wstring& name, const std::wstring& context, D3DPOOL pool);

    D3DPOOL GetPool() const { return m_Pool; }

protected:
    virtual void CreateObject() = 0;
    virtual void ReleaseObject() = 0;

    void OnDeviceCreate() override;
    void OnDeviceDestroy() override;
    void OnResetDevice() override;
    // A Loaded resource released here is marked Unloaded: it is made again on
    // its next load, a Locked one by the device-reset event.
    void OnLostDevice() override;

    D3DPOOL m_Pool;
};

} // namespace res
