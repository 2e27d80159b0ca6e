// What every Direct3D resource answers alike: private data, priority and
// PreLoad (which has nothing to do: OpenGL keeps every resource resident).
#pragma once

#include "Resource.hpp"

namespace d3d9 {

template <class Interface>
class ResourceObject : public DeviceChild<Interface> {
public:
    using DeviceChild<Interface>::DeviceChild;

    STDMETHOD(SetPrivateData)(REFGUID refguid, CONST void* pData, DWORD SizeOfData, DWORD Flags) override
    {
        return m_PrivateData.Set(refguid, pData, SizeOfData, Flags);
    }
    STDMETHOD(GetPrivateData)(REFGUID refguid, void* pData, DWORD* pSizeOfData) override
    {
        return m_PrivateData.Get(refguid, pData, pSizeOfData);
    }
    STDMETHOD(FreePrivateData)(REFGUID refguid) override { return m_PrivateData.Free(refguid); }
    STDMETHOD_(DWORD, SetPriority)(DWORD PriorityNew) override
    {
        const DWORD previous = m_Priority;
        m_Priority = PriorityNew;
        return previous;
    }
    STDMETHOD_(DWORD, GetPriority)() override { return m_Priority; }
    STDMETHOD_(void, PreLoad)() override {}

private:
    PrivateData m_PrivateData;
    DWORD m_Priority = 0;
};

} // namespace d3d9
