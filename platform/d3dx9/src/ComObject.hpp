// Reference counting for the layer's COM objects: made with one reference,
// deleted by the Release that drops the last.
#pragma once

#include <atomic>
#include <initializer_list>

#include <d3d9.h>

namespace d3dx {

template <class Interface>
class ComObject : public Interface {
public:
    STDMETHOD_(ULONG, AddRef)() override { return ++m_References; }
    STDMETHOD_(ULONG, Release)() override
    {
        const ULONG left = --m_References;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

    // QueryInterface for the interfaces the object implements.
    HRESULT QueryAmong(REFIID riid, void** object, std::initializer_list<const IID*> implemented)
    {
        if (!object)
            return E_POINTER;
        for (const IID* iid : implemented) {
            if (riid == *iid) {
                AddRef();
                *object = static_cast<Interface*>(this);
                return S_OK;
            }
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

private:
    std::atomic<ULONG> m_References{1};
};

} // namespace d3dx
