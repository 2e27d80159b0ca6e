// An event query over an OpenGL fence: Issue(D3DISSUE_END) sets the fence,
// GetData answers whether the GPU has passed it.
#pragma once

#include "GlApi.hpp"
#include "Resource.hpp"

namespace d3d9 {

class Query final : public DeviceChild<IDirect3DQuery9> {
public:
    Query(Device& device, D3DQUERYTYPE type);
    ~Query() override;

    STDMETHOD_(D3DQUERYTYPE, GetType)() override;
    STDMETHOD_(DWORD, GetDataSize)() override;
    STDMETHOD(Issue)(DWORD dwIssueFlags) override;
    STDMETHOD(GetData)(void* pData, DWORD dwSize, DWORD dwGetDataFlags) override;

protected:
    bool IsInterface(REFIID riid) const override { return riid == IID_IDirect3DQuery9; }

private:
    D3DQUERYTYPE m_Type;
    GLsync m_Fence = nullptr;
};

} // namespace d3d9
