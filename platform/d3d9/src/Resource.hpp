// What every object a device hands out has in common: COM reference counting,
// the reference it holds on its device (so the device and its OpenGL context
// outlive it), private data and priority.
#pragma once

#include <atomic>
#include <cstring>
#include <map>
#include <vector>

#include <d3d9.h>

namespace d3d9 {

class Device;

// Counts a device's objects that a Reset requires to be released.
void TrackDefaultPoolObject(Device& device, int change);
// Tells the device an object of its is going, so that no binding keeps it.
void ForgetDeviceObject(Device& device, const void* object);
// The device as its interface, for AddRef and Release without the full class.
IDirect3DDevice9* DeviceInterface(Device& device);

struct GUID_LESS {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

// Who owns an object: the application (made by a Create call, deleted by its
// last Release) or the device (the back buffer and the automatic depth
// buffer, which live as long as the device and only pass references through).
enum class Ownership { Application, Device };

template <class Interface>
class DeviceChild : public Interface {
public:
    // defaultPool: the object must be released before the device can be reset.
    DeviceChild(Device& device, bool defaultPool, Ownership ownership = Ownership::Application)
        : m_Device(device), m_DefaultPool(defaultPool), m_Ownership(ownership),
          m_Refs(ownership == Ownership::Application ? 1 : 0)
    {
        if (m_Ownership == Ownership::Application)
            Hold();
    }
    virtual ~DeviceChild()
    {
        if (m_Ownership == Ownership::Application) {
            ForgetDeviceObject(m_Device, static_cast<const Interface*>(this));
            Unhold();
        }
    }
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;

    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObj) override
    {
        if (!ppvObj)
            return E_POINTER;
        if (riid == IID_IUnknown || IsInterface(riid)) {
            this->AddRef();
            *ppvObj = this;
            return S_OK;
        }
        *ppvObj = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override
    {
        const ULONG refs = ++m_Refs;
        if (refs == 1 && m_Ownership == Ownership::Device)
            Hold();
        return refs;
    }
    STDMETHOD_(ULONG, Release)() override
    {
        const ULONG refs = --m_Refs;
        if (refs == 0) {
            if (m_Ownership == Ownership::Application)
                delete this;
            else
                Unhold();
        }
        return refs;
    }
    STDMETHOD(GetDevice)(IDirect3DDevice9** ppDevice) override
    {
        if (!ppDevice)
            return D3DERR_INVALIDCALL;
        *ppDevice = DeviceInterface(m_Device);
        (*ppDevice)->AddRef();
        return D3D_OK;
    }

    Device& OwnerDevice() const { return m_Device; }

protected:
    virtual bool IsInterface(REFIID riid) const = 0;

private:
    // While the application holds the object it holds the device too, and
    // counts against a Reset when in the default pool.
    void Hold()
    {
        DeviceInterface(m_Device)->AddRef();
        if (m_DefaultPool)
            TrackDefaultPoolObject(m_Device, +1);
    }
    void Unhold()
    {
        if (m_DefaultPool)
            TrackDefaultPoolObject(m_Device, -1);
        DeviceInterface(m_Device)->Release();
    }

    Device& m_Device;
    bool m_DefaultPool;
    Ownership m_Ownership;
    std::atomic<ULONG> m_Refs;
};

// Private data and priority of IDirect3DResource9 (and IDirect3DVolume9).
class PrivateData {
public:
    PrivateData() = default;
    PrivateData(const PrivateData&) = delete;
    PrivateData& operator=(const PrivateData&) = delete;
    ~PrivateData();

    HRESULT Set(REFGUID guid, const void* data, DWORD size, DWORD flags);
    HRESULT Get(REFGUID guid, void* data, DWORD* size) const;
    HRESULT Free(REFGUID guid);

private:
    struct ENTRY {
        std::vector<BYTE> bytes;
        IUnknown* object = nullptr;
    };
    std::map<GUID, ENTRY, GUID_LESS> m_Entries;
};

} // namespace d3d9
